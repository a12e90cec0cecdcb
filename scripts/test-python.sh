#!/usr/bin/env bash
# Installs the Python package (python/) into a fresh virtual environment made
# from Debian's own interpreter, as the README tells users to, and runs its
# tests; they compare its bits with the command-line program given.
#   scripts/test-python.sh [path/to/polychoric-bayes]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
program="$(realpath "${1:-build/polychoric-bayes}")"
venv="$root/build-python/venv"
rm -rf "$venv" python/build
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-build-isolation --no-index ./python
# From outside the tree, so that the installed package is the one imported.
cd "$root/build-python"
POLYCHORIC_PROGRAM="$program" "$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"
