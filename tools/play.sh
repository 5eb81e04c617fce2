#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build >/dev/null
# Only the game and its data: the tests and benchmarks wait for tools/test.sh.
cmake --build build --target zarn -j"$(nproc)"
exec build/zarn "$@"
