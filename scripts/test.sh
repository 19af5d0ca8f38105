#!/usr/bin/env bash
# Installs what is missing, builds the AddressSanitizer + UndefinedBehaviorSanitizer preset and runs the whole
# suite, then the style checks (format, clang-tidy over the same build's compile database, spelling), then
# builds the browser version and tests it in headless Chromium (scripts/test-web.sh; set PEDALWING_TEST_WEB=0
# to leave that out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
bash scripts/check-style.sh build/asan
if [[ ${PEDALWING_TEST_WEB:-1} != 0 ]]; then
  bash scripts/test-web.sh
fi
