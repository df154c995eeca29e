# Helpers shared by the folders that make the program's data at build time.

# tavix_stream_block(NAME <block name> FILE <items file> [TARGET <target that makes it>])
function(tavix_stream_block)
  cmake_parse_arguments(B "" "NAME;FILE;TARGET" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TAVIX_STREAM_BLOCKS "${B_NAME}=${B_FILE}")
  if(B_TARGET)
    set_property(GLOBAL APPEND PROPERTY TAVIX_STREAM_TARGETS "${B_TARGET}")
  endif()
endfunction()

# tavix_program_file(<file in the program directory> <target that makes it>): files the
# program reads at run time, made by the build.
function(tavix_program_file file target)
  set_property(GLOBAL APPEND PROPERTY TAVIX_PROGRAM_FILES "${file}")
  set_property(GLOBAL APPEND PROPERTY TAVIX_PROGRAM_FILE_TARGETS "${target}")
endfunction()

set(TAVIX_STREAM_DIR "${CMAKE_BINARY_DIR}/stream")
file(MAKE_DIRECTORY "${TAVIX_STREAM_DIR}")
