#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the project is not as .clang-format lays it out.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps.sh)"; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench core device engine fuzz game tests tools ui -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u)
if [ -n "$bad" ]; then
  echo "$bad" | sed 's/^/not formatted: /'
  echo "$(echo "$bad" | wc -l) file(s) differ from .clang-format"
  exit 1
fi
echo "all ${#files[@]} source files are formatted"
