#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPOLYCHORIC_BUILD_BENCH=OFF
cmake --build build --target polychoric-bayes -j "$(nproc)"
exec build/polychoric-bayes
