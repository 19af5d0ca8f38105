#!/usr/bin/env bash
# Builds the fuzz preset and runs each content fuzzer: first over its regression inputs (every crash it ever
# found), then for SECONDS seconds (or RUNS executions with "runs N") from a seed corpus of content/ and the
# test fixtures. Exit 77 (skipped) when clang or its libFuzzer runtime is missing.
#   bash tests/fuzz/run.sh 60          # each target 60 s
#   bash tests/fuzz/run.sh runs 1000000
set -euo pipefail
cd "$(dirname "$0")/../.."
limit=(-max_total_time="${1:-60}")
[[ "${1:-}" == runs ]] && limit=(-runs="${2:?runs needs a count}")

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not installed; skipped"
  exit 77
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in data_asset prefab model string_table; do
  binary="build/fuzz/tests/fuzz/fuzz_$target"
  regressions="tests/fuzz/regressions/$target"
  corpus="build/fuzz/corpus/$target"
  dict=tests/fuzz/content.dict
  mkdir -p "$corpus" "build/fuzz/artifacts"
  if [[ $target == string_table ]]; then
    # Seeds: the shipped string tables.
    dict=tests/fuzz/strings.dict
    cp -n content/text/*.strings "$corpus/" 2>/dev/null || true
  else
    # Seeds: every content file and test fixture; inputs of another kind still reach the shared code.
    find content tests/engine/reflect/fixtures -name '*.json' -exec cp -n {} "$corpus/" \; 2>/dev/null || true
  fi
  if [[ -d "$regressions" ]] && compgen -G "$regressions/*" >/dev/null; then
    echo "fuzz_$target: regression inputs"
    "$binary" -runs=0 "$regressions"/* >/dev/null 2>&1 || { "$binary" -runs=0 "$regressions"/*; exit 1; }
  fi
  echo "fuzz_$target: ${limit[*]}"
  log="build/fuzz/fuzz_$target.log"
  status=0
  "$binary" "${limit[@]}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="build/fuzz/artifacts/${target}-" "$corpus" >"$log" 2>&1 || status=$?
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)" "$log" || true
  if [[ $status -ne 0 ]]; then
    grep -E -A30 "==[0-9]+==ERROR|fuzz property|runtime error" "$log" | head -60 || true
    echo "fuzz_$target: failed (exit $status); the input is in build/fuzz/artifacts/, the log in $log"
    exit 1
  fi
done
