#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the project is not as .clang-format lays it out.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps.sh)"; exit 2; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find app bench core device engine game tests tools ui fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null)
bad=0
for f in $files; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "$bad file(s) differ from .clang-format"
  exit 1
fi
echo "every source file is formatted"
