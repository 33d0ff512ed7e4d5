#!/usr/bin/env bash
# Counts the durable writes (fsync, fdatasync, rename) the game makes for a one-frame headless
# run, from a fresh data folder and again from the folder that run left.
# Usage: scripts/count-durable-writes.sh [path/to/vokarin]
set -euo pipefail
exe=${1:-build/vokarin}
command -v strace >/dev/null || { echo "strace is not installed (apt-get install strace)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for run in fresh again; do
  echo "== $run start"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy strace -f -c -e trace=fsync,fdatasync,rename,renameat,renameat2 \
    "$exe" --headless --data-dir "$data/d" --frames 1 2>&1 >/dev/null | grep -E 'calls|fsync|fdatasync|rename|total'
done
