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

# tavix_generated_data(<target> COMMAND <tool> [<argument>...] [SOURCES <file>...]
#                      [STREAM_BLOCKS <block>...] [PROGRAM_FILES <file>...] [OUTPUTS <file>...]
#                      [COMMENT <text>])
# Runs the tool at build time to make the stream blocks (${TAVIX_STREAM_DIR}/<block>.items), the
# program files and any other outputs, under a target of its own that the build always makes, and
# registers the blocks and the program files. The command runs again when the tool or a source
# changes; a source that does not exist is left out of the dependencies, for the tool to report by
# name.
function(tavix_generated_data target)
  cmake_parse_arguments(G "" "COMMENT" "COMMAND;SOURCES;STREAM_BLOCKS;PROGRAM_FILES;OUTPUTS"
                        ${ARGN})
  set(outputs)
  foreach(block ${G_STREAM_BLOCKS})
    list(APPEND outputs "${TAVIX_STREAM_DIR}/${block}.items")
  endforeach()
  list(APPEND outputs ${G_PROGRAM_FILES} ${G_OUTPUTS})
  set(depends)
  foreach(source ${G_SOURCES})
    if(EXISTS "${source}")
      list(APPEND depends "${source}")
    endif()
  endforeach()
  list(GET G_COMMAND 0 tool)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${G_COMMAND}
    DEPENDS ${tool} ${depends}
    COMMENT "${G_COMMENT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
  foreach(block ${G_STREAM_BLOCKS})
    tavix_stream_block(NAME ${block} FILE "${TAVIX_STREAM_DIR}/${block}.items" TARGET ${target})
  endforeach()
  foreach(file ${G_PROGRAM_FILES})
    tavix_program_file("${file}" ${target})
  endforeach()
endfunction()

set(TAVIX_STREAM_DIR "${CMAKE_BINARY_DIR}/stream")
file(MAKE_DIRECTORY "${TAVIX_STREAM_DIR}")
