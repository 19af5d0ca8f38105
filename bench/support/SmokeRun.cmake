# A benchmark's smoke run: every benchmark once, briefly, and the run fails when one of them reports an error
# (Google Benchmark itself exits 0 after SkipWithError). A benchmark that cannot run on this machine (no GL
# context) says so with a message that begins "unavailable: "; that alone is not a failure.
# cmake -DBENCHMARK=path/to/executable -DOUTPUT=path/to/report.json -P SmokeRun.cmake
execute_process(COMMAND "${BENCHMARK}" --benchmark_min_time=0.001 "--benchmark_out=${OUTPUT}"
                        --benchmark_out_format=json
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${BENCHMARK} exited with ${code}")
endif()
file(READ "${OUTPUT}" report)
string(JSON count LENGTH "${report}" benchmarks)
set(failures "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON failed ERROR_VARIABLE absent GET "${report}" benchmarks ${index} error_occurred)
    if(failed STREQUAL "ON" OR failed STREQUAL "true" OR failed STREQUAL "TRUE")
      string(JSON name GET "${report}" benchmarks ${index} name)
      string(JSON why GET "${report}" benchmarks ${index} error_message)
      if(NOT why MATCHES "^unavailable: ")
        string(APPEND failures "\n  ${name}: ${why}")
      endif()
    endif()
  endforeach()
endif()
if(failures)
  message(FATAL_ERROR "benchmarks reported errors:${failures}")
endif()
