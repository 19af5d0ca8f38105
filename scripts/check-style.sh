#!/usr/bin/env bash
# The style checks CI runs, each printing its findings with file and line:
#   format    every tracked C++ file is as scripts/format.sh leaves it (.clang-format)
#   tidy      clang-tidy's checks of .clang-tidy over every file of the compile database
#   spelling  scripts/check-spelling.sh
# Exits non-zero if any check finds something (all three run either way).
#   scripts/check-style.sh [BUILD_DIR]
# BUILD_DIR holds compile_commands.json (default build/asan, configured with `cmake --preset asan` when it
# has none). Tidy runs one file per core: set STYLE_JOBS to use fewer. It costs ≈ 38 CPU minutes over the whole
# tree, too much for CI on a small machine: below 8 cores it checks the sources changed in the last 30 commits
# (STYLE_TIDY_SCOPE=all or recent chooses).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style-tools.sh
style_tools_ready git "$CLANG_FORMAT" "$CLANG_TIDY" "$RUN_CLANG_TIDY" codespell
build=${1:-build/asan}
jobs=${STYLE_JOBS:-$(nproc)}
failed=()

echo "check-style: format ($CLANG_FORMAT)"
if ! tracked_cpp_files | xargs -0 -r -P "$jobs" -n 32 "$CLANG_FORMAT" --dry-run --Werror --style=file; then
  echo "check-style: files differ from their formatted form; scripts/format.sh formats them" >&2
  failed+=(format)
fi

echo "check-style: tidy ($CLANG_TIDY, $jobs in parallel)"
if [[ ! -f $build/compile_commands.json ]]; then
  if [[ $build == build/asan ]]; then
    cmake --preset asan >/dev/null
  else
    echo "check-style: no compile_commands.json in $build" >&2
    exit 2
  fi
fi
scope=${STYLE_TIDY_SCOPE:-$( (($(nproc) >= 8)) && echo all || echo recent)}
tidy_files=()
if [[ $scope == recent ]]; then
  while IFS= read -r file; do
    [[ -f $file ]] && tidy_files+=("$PWD/$file")
  done < <(git log -n 30 --name-only --format= -- '*.cpp' | sort -u)
  echo "check-style: tidy over the ${#tidy_files[@]} sources changed in the last 30 commits (STYLE_TIDY_SCOPE=all: every file)"
fi
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
# run-clang-tidy keeps each file's output together; its exit status only reports tools that failed, so the
# findings are counted from the output.
status=0
if [[ $scope == all || ${#tidy_files[@]} -gt 0 ]]; then
  "$RUN_CLANG_TIDY" -p "$build" -j "$jobs" -quiet -clang-tidy-binary "$(command -v "$CLANG_TIDY")" \
    "${tidy_files[@]}" >"$tidy_log" 2>&1 || status=$?
fi
sed -e 's/\x1b\[[0-9;]*m//g' -e "s|$PWD/||g" "$tidy_log" |
  grep -v -E '^(Running|clang-tidy-[0-9]+ |[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter)' || true
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -c -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' || true)
if [[ $status -ne 0 || $findings -ne 0 ]]; then
  echo "check-style: clang-tidy reports $findings finding(s)" >&2
  failed+=(tidy)
fi

echo "check-style: spelling (codespell)"
bash scripts/check-spelling.sh || failed+=(spelling)

if [[ ${#failed[@]} -ne 0 ]]; then
  echo "check-style: failed: ${failed[*]}" >&2
  exit 1
fi
echo "check-style: clean"
