#!/usr/bin/env bash
# Installs what is missing, builds the AddressSanitizer + UndefinedBehaviorSanitizer preset and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
