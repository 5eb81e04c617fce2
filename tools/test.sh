#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh              build-test/ with warnings as errors
#   tools/test.sh --sanitize   build-asan/ with AddressSanitizer and UBSan
# build/ stays the player's (tools/play.sh): a folder of its own for each
# setting, so neither script's flags leak into the other's build and
# switching between them recompiles nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-test
# A warning is a failure here, though not in a user's or a packager's build.
flags=(-DZARN_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DZARN_SANITIZE=ON -DZARN_BUILD_BENCH=OFF)
fi

# The league's tests start a PostgreSQL server of their own.
tools/install-deps.sh postgresql-15
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
