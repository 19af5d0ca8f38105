# Shared compile settings and the helpers every library folder uses.

add_library(pedalwing_options INTERFACE)
target_compile_options(pedalwing_options INTERFACE
  -Wall -Wextra -Wpedantic
  # Same float results on every platform: no fused multiply-add contraction.
  -ffp-contract=off)
# CI builds with warnings as errors, so a new warning is seen when it is made.
option(PEDALWING_WERROR "Treat compiler warnings as errors" OFF)
if(PEDALWING_WERROR)
  target_compile_options(pedalwing_options INTERFACE -Werror)
endif()
target_compile_definitions(pedalwing_options INTERFACE
  GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
target_include_directories(pedalwing_options INTERFACE ${PROJECT_SOURCE_DIR})
if(PEDALWING_SANITIZE)
  target_compile_options(pedalwing_options INTERFACE
    -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(pedalwing_options INTERFACE -fsanitize=address,undefined)
endif()

# pedalwing_library(NAME DIR DEPS...): a static library from every .cpp in DIR (one class per file pair,
# so new files need no CMake edit).
function(pedalwing_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC pedalwing_options ${ARGN})
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE pedalwing_options ${ARGN})
  endif()
endfunction()
