#!/usr/bin/env bash
# Serves the browser build on 127.0.0.1 (building it first when there is none) and prints the address to open.
# --port N picks another port than 8080. The page takes some of the game's options as its query string:
# ?autopilot, ?seed=4, ?locale=de, ?stage=landed.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f build/web/index.html ]] || bash scripts/build-web.sh
exec python3 scripts/web/serve.py build/web "$@"
