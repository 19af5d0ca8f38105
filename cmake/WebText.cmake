# cmake -DOUTPUT=FILE -DCONTENT_DIR=DIR -P WebText.cmake: every text the content holds (string tables and JSON),
# in one file, for cutting the fonts down to the characters the game shows.
file(GLOB_RECURSE sources "${CONTENT_DIR}/*.strings" "${CONTENT_DIR}/*.json")
list(SORT sources)
file(WRITE "${OUTPUT}" "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  file(APPEND "${OUTPUT}" "${text}\n")
endforeach()
