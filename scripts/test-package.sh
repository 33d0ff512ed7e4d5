#!/usr/bin/env bash
# Builds the .deb from a finished build folder, installs it into a scratch root with dpkg, checks
# what it put where (and that the desktop entry and metainfo pass their validators), starts the
# installed game headless, then removes the package and checks nothing is left behind.
#   scripts/test-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vokarin-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/vokarin_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has none of the libraries installed; the game runs against the host's.
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
"${dpkg_root[@]}" -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }

id=org.vokarin.Vokarin
for f in usr/bin/vokarin usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png usr/share/vokarin/assets/Data \
         usr/share/vokarin/assets/Music; do
  [ -e "$root/$f" ] || fail "the package does not install /$f"
done
# The music is Ogg Vorbis where the build had the encoder, WAV otherwise: each piece in one of them.
for piece in MusicMenu MusicGame1 MusicGame2 MusicGame3; do
  [ -e "$root/usr/share/vokarin/assets/Music/$piece.ogg" ] || [ -e "$root/usr/share/vokarin/assets/Music/$piece.wav" ] ||
    fail "the package does not install the music piece $piece"
done
grep -q '^MimeType=x-scheme-handler/vokarinpromo;$' "$root/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not claim vokarinpromo links"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
    { cat "$scratch/as.log" >&2; fail "appstreamcli validate"; }
fi

# The installed game, started from its unpacked place, must find its own assets (not the sources).
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$root/usr/bin/vokarin" --version | grep -q '^vokarin ' || fail "the installed game does not start"
"$root/usr/bin/vokarin" --headless --frames 150 --data-dir "$scratch/data" --screenshot "$scratch/shot.png" \
  >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log" >&2; fail "the installed game failed headless"; }
[ -s "$scratch/shot.png" ] || fail "the installed game drew nothing"
"$root/usr/bin/vokarin" --data-dir "$scratch/data" --dump-state >"$scratch/state.json" || fail "--dump-state"
grep -q '"screen"' "$scratch/state.json" || fail "--dump-state printed no state"

"${dpkg_root[@]}" --purge vokarin >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg --purge failed"; }
left=$( (find "$root/usr" -mindepth 1 ! -type d 2>/dev/null || true) | head -n5)
[ -z "$left" ] || fail "files left after removal: $left"
echo "package test: $(basename "$deb") installs, runs headless and removes cleanly"
