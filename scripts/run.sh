#!/usr/bin/env bash
# Installs what is needed, builds the program and its data files (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target tavix
exec build/tavix "$@"
