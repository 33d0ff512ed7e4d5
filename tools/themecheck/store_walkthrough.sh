#!/usr/bin/env bash
# Plays a fresh player up to the first theme (earned through the celebration), then walks the
# theme store: buy, choose, play a level on the chosen theme, and restart to see it kept.
#   tools/themecheck/store_walkthrough.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-/tmp/vokarin_store_walkthrough}
data="$out/data"
rm -rf "$out" && mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
game=build/vokarin
"$game" --headless --data-dir "$data" --autoplay 9 | tail -1
echo "after the first theme's level: $("$game" --headless --data-dir "$data" --dump-state | python3 -c 'import json,sys; print(json.load(sys.stdin)["themes"])')"
sed "s#OUT#$out#g" tools/themecheck/store_walkthrough.txt > "$out/script.txt"
"$game" --headless --data-dir "$data" --script "$out/script.txt" vokarinpromo://coins/500
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
before, bought, play = (json.load(open("%s/%s.json" % (out, n))) for n in ("store_before", "store_bought", "play_on_theme"))
print("coins in the store %d, after buying %d" % (before["player"]["coins"], bought["player"]["coins"]))
print("owned after buying", bought["themes"]["availableThemeIds"], "- playing", play["screen"], "on theme", play["themes"]["currentThemeId"])
PY
echo "after a restart: $("$game" --headless --data-dir "$data" --dump-state | python3 -c 'import json,sys; print(json.load(sys.stdin)["themes"])')"
echo "screenshots in $out"
