#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh              build/ with the normal flags
#   tools/test.sh --sanitize   build-asan/ with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
# A warning is a failure here, though not in a user's or a packager's build.
flags=(-DZARN_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DZARN_SANITIZE=ON -DZARN_BUILD_BENCH=OFF)
fi

tools/install-deps.sh
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
