#!/usr/bin/env bash
# Installs what is missing, builds the AddressSanitizer + UndefinedBehaviorSanitizer preset, runs the whole suite,
# then the style checks (format, clang-tidy over the same build's compile database, spelling).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
bash scripts/check-style.sh build/asan
