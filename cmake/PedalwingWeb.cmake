# The browser build's programs (the "web" preset): the game as a page in PEDALWING_WEB_OUTPUT_DIR (index.html,
# pedalwing.js, .wasm, .data and their gzip and brotli copies), and the simulator for node.
set(PEDALWING_WEB_OUTPUT_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the browser build puts the page")
find_program(PYFTSUBSET pyftsubset REQUIRED)
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)

# --- interface fonts --------------------------------------------------------------------------------------------
# The faces the interface loads (engine::Font: DejaVuSans and its bold and oblique faces, from the system's font
# folder), cut down to Latin with its European extensions, punctuation and every character the string tables
# and the content use, without hinting (glyphs are rasterised unhinted into a distance field).
set(font_source_dir /usr/share/fonts/truetype/dejavu)
set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
set(font_text "${CMAKE_BINARY_DIR}/web-fonts-text.txt")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*.strings" "${PROJECT_SOURCE_DIR}/content/*.json")
set(font_unicodes "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD")
add_custom_command(OUTPUT "${font_text}"
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${font_text} -DCONTENT_DIR=${PROJECT_SOURCE_DIR}/content
          -P ${CMAKE_CURRENT_LIST_DIR}/WebText.cmake
  DEPENDS ${text_sources} ${CMAKE_CURRENT_LIST_DIR}/WebText.cmake VERBATIM)
set(font_outputs "")
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
  if(NOT EXISTS "${font_source_dir}/${face}.ttf")
    message(WARNING "${font_source_dir}/${face}.ttf is missing (fonts-dejavu-extra): the page goes without it")
    continue()
  endif()
  add_custom_command(OUTPUT "${font_dir}/${face}.ttf"
    COMMAND ${PYFTSUBSET} "${font_source_dir}/${face}.ttf" "--output-file=${font_dir}/${face}.ttf"
            "--text-file=${font_text}" "--unicodes=${font_unicodes}" --no-hinting "--layout-features=" "--name-IDs=1,2"
    DEPENDS "${font_source_dir}/${face}.ttf" "${font_text}"
    COMMENT "Cutting ${face} down to the game's characters" VERBATIM)
  list(APPEND font_outputs "${font_dir}/${face}.ttf")
endforeach()
add_custom_target(pedalwing_web_fonts DEPENDS ${font_outputs})

# --- the game's page --------------------------------------------------------------------------------------------
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
add_dependencies(pedalwing pedalwing_web_fonts)
set_target_properties(pedalwing PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${PEDALWING_WEB_OUTPUT_DIR}"
  LINK_DEPENDS "${content_files};${font_outputs}")
target_link_options(pedalwing PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${font_dir}@${font_source_dir}")
set(page_template "${PROJECT_SOURCE_DIR}/apps/pedalwing/web/index.html.in")
file(GLOB string_tables CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/text/*.strings")
set(page_files "")
foreach(file index.html pedalwing.js pedalwing.wasm pedalwing.data)
  list(APPEND page_files "${PEDALWING_WEB_OUTPUT_DIR}/${file}.gz" "${PEDALWING_WEB_OUTPUT_DIR}/${file}.br")
endforeach()
add_custom_command(OUTPUT "${PEDALWING_WEB_OUTPUT_DIR}/index.html" ${page_files}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_template} -DOUTPUT_DIR=${PEDALWING_WEB_OUTPUT_DIR}
          -DTEXT_DIR=${PROJECT_SOURCE_DIR}/content/text -DGZIP=${GZIP} -DBROTLI=${BROTLI}
          -P ${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake
  DEPENDS pedalwing "$<TARGET_FILE:pedalwing>" "${page_template}" ${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake
          ${string_tables}
  COMMENT "Writing the page and compressed copies of its files into ${PEDALWING_WEB_OUTPUT_DIR}" VERBATIM)
# The whole page: the game linked, then its page written.
add_custom_target(pedalwing_page ALL DEPENDS "${PEDALWING_WEB_OUTPUT_DIR}/index.html")

# --- the simulator, for node --------------------------------------------------------------------------------------
# Node's own file system (the content folder and --data-dir as they are on disk), a real exit code, and the
# WebAssembly compiled as it loads (node 18 and later would otherwise try to fetch it as a URL).
target_link_options(pedalwing-sim PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)
