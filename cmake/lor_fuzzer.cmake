# lor_add_fuzzer(NAME SOURCES... LIBS lib...): one libFuzzer target, built only with LOR_FUZZ
# (which instruments every library, see the top-level CMakeLists.txt). How to run them:
# docs/fuzzing.md.
function(lor_add_fuzzer name)
  if(NOT LOR_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # `fuzzers` builds every target and nothing else, as CI does before running them.
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()
