#!/usr/bin/env bash
# The browser build, tested the way a player's browser runs it: builds it (scripts/build-web.sh), serves it on
# 127.0.0.1 and drives headless Chromium through tests/web/PageTest.mjs with node's test runner (puppeteer-core
# from npm, installed into build/web-test). scripts/test.sh runs this after the native suite.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/build-web.sh
built=$SECONDS

# Node.js comes with emscripten; a machine whose Node.js has no npm of its own gets Debian's.
if ! command -v npm >/dev/null; then
  echo "test-web: installing npm"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
fi
tests=build/web-test
mkdir -p "$tests"
cp tests/web/package.json tests/web/*.mjs "$tests/"
wanted=$(node -p "require('./tests/web/package.json').dependencies['puppeteer-core']")
have=$(node -p "try { require('./$tests/node_modules/puppeteer-core/package.json').version } catch { '' }")
if [[ $have != "$wanted" ]]; then
  (cd "$tests" && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi

log="$tests/serve.log"
PEDALWING_SERVE_QUIET=1 python3 scripts/web/serve.py build/web --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^serving .* at \(http:[^ ]*\)$/\1/p' "$log")
  [[ -n $url ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[[ -n $url ]] || { echo "test-web: the page server did not start" >&2; cat "$log" >&2; exit 1; }

mkdir -p "$tests/shots"
echo "test-web: built in $((built - started)) s; testing $url in headless Chromium"
PEDALWING_WEB_URL=$url PEDALWING_WEB_SHOTS="$PWD/$tests/shots" node --test --test-reporter=spec "$tests/PageTest.mjs"
