#!/usr/bin/env bash
# Builds the game for a browser (WebAssembly + WebGL2) into build/web: index.html, pedalwing.js, .wasm and
# .data, each with gzip and brotli copies. Installs what is missing from Debian first (as play.sh does), then
# builds the dependencies into build/web-sysroot once (again only when their Debian versions, emscripten or
# the recipe change), then the game with the web preset. Also builds pedalwing-sim for node
# (build/web-cmake/apps/simulator/pedalwing-sim.js). bash scripts/play-web.sh serves the page.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/install-deps.sh
bash scripts/install-deps.sh deps/web-packages.txt
# Debian's emscripten finds its JS tools (acorn) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
bash scripts/web/sysroot.sh build/web-sysroot
# A new sysroot is configured against afresh: CMake keeps what it found in the old one.
fresh=()
if ! cmp -s build/web-sysroot/.key build/web-cmake/sysroot.key; then fresh=(--fresh); fi
cmake --preset web "${fresh[@]}" >build/web-configure.log 2>&1 || { cat build/web-configure.log >&2; exit 1; }
cp build/web-sysroot/.key build/web-cmake/sysroot.key
cmake --build --preset web
bytes() { stat -c %s "$1"; }
total=0 compressed=0
for file in index.html pedalwing.js pedalwing.wasm pedalwing.data; do
  total=$((total + $(bytes "build/web/$file")))
  compressed=$((compressed + $(bytes "build/web/$file.br")))
done
echo "build-web: build/web holds $((total / 1024)) KiB, $((compressed / 1024)) KiB brotli-compressed for a first load" \
  "($((SECONDS - started)) s)"
echo "build-web: bash scripts/play-web.sh serves it at http://127.0.0.1:8080/"
