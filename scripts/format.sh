#!/usr/bin/env bash
# Applies .clang-format to every tracked C++ file in place (the one command that formats the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style-tools.sh
style_tools_ready git "$CLANG_FORMAT"
tracked_cpp_files | xargs -0 -r -P "$(nproc)" -n 32 "$CLANG_FORMAT" -i --style=file
