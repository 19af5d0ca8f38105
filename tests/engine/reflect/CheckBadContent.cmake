# Runs the game's content check on one bad folder: it must exit 1 and print exactly the expected messages.
execute_process(COMMAND ${APP} --check-content --content ${CASE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${CASE}/expected.txt expected)
string(FIND "${err}" "${expected}" at)
if(NOT status EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "pedalwing --check-content --content ${CASE}: exit ${status}\n"
                      "expected on stderr:\n${expected}\ngot:\n${err}${out}")
endif()
