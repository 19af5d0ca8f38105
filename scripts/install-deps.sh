#!/usr/bin/env bash
# Installs the Debian packages named in deps/debian-packages.txt (or in the list given) that are not installed
# yet. A second run finds nothing missing and costs a second or two.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list="${1:-$here/deps/debian-packages.txt}"

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
  [[ -z $pkg ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done <"$list"

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all $(grep -cv '^\s*\(#\|$\)' "$list") packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
run_root=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    run_root=(sudo)
  else
    echo "install-deps: missing packages (${missing[*]}) and not root; install them as root, then run this again" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${run_root[@]}" apt-get update -q
"${run_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
