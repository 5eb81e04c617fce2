#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# A player's build: warnings show and the build goes on. Said here rather
# than left to the cache, so a build/ configured otherwise is set right.
cmake -S . -B build -DZARN_WERROR=OFF >/dev/null
# Only the game, its data and the headless replay beside it (a few files
# more, so build/zarn-replay is never left from an older tree): the tests and
# benchmarks wait for tools/test.sh.
cmake --build build --target zarn zarn-replay -j"$(nproc)"
exec build/zarn "$@"
