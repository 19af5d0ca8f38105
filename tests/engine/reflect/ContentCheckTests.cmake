# The game's content check as tests: the repository's content passes, and each folder under fixtures/bad
# fails with exactly the messages in its expected.txt.
if(TARGET pedalwing)
  add_test(NAME content.check COMMAND pedalwing --check-content WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  file(GLOB bad_cases LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixtures/bad/*)
  foreach(case ${bad_cases})
    if(IS_DIRECTORY ${case})
      get_filename_component(name ${case} NAME)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${case})
      add_test(NAME content.check.bad.${name}
               COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:pedalwing> -DCASE=${relative}
                       -P ${CMAKE_CURRENT_LIST_DIR}/CheckBadContent.cmake
               WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    endif()
  endforeach()
  # The check covers the string tables beside the assets too (the asset registry alone never reads them).
  add_test(NAME content.check.bad.string-table
           COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:pedalwing> -DCASE=tests/apps/fixtures/bad-string-table
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckBadContent.cmake
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
