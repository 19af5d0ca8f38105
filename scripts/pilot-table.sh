#!/usr/bin/env bash
# The pilot table: both simulator pilots with each tier of parts fitted (propeller, chain wheel and wings of one
# tier), ATTEMPTS attempts each (default 200) from seed 1, as a Markdown table of mean and best distance and
# the mean greatest height, and how many landings reached the completion distance. Needs the release build:
# cmake --build --preset release --target pedalwing-sim.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${PEDALWING_SIM:-build/release/apps/simulator/pedalwing-sim}
attempts=${1:-200}
echo "| tier | pilot | landed | crashed | timed out | mean distance (m) | best distance (m) | mean greatest height (m) | completed |"
echo "|---|---|---|---|---|---|---|---|---|"
for tier in 1 2 3 4; do
  for pilot in benchmark hands-off; do
    line=$("$sim" --attempts "$attempts" --seed 1 --pilot "$pilot" \
      --propeller "PropellerT$tier" --chain "ChainT$tier" --wings "WingsT$tier" | tail -n 1)
    echo "$line" | sed -E "s/^summary: [0-9]+ attempts, ([0-9]+) landed, ([0-9]+) crashed, ([0-9]+) timed out; distance mean ([0-9.-]+) m, best ([0-9.-]+) m; greatest height mean ([0-9.-]+) m; ([0-9]+) completed.*/| T$tier | $pilot | \1 | \2 | \3 | \4 | \5 | \6 | \7 |/"
  done
done
