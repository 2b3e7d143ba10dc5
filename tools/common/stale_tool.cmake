# stale_tool(TARGET DIR...): the tool refuses to run while a .cpp or .h under one of the DIRs
# (relative to the source tree; a folder or one file) is newer than it (tools/common/stale_check.h).
# Every such file is a dependency of the tool's link, so building the target always cures it,
# even where the file is no source any object is compiled from.
function(stale_tool target)
  set(globs "")
  foreach(dir ${ARGN})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    else()
      list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir})
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources-stamp)
  add_custom_command(OUTPUT ${stamp} COMMAND ${CMAKE_COMMAND} -E touch ${stamp} DEPENDS ${sources} VERBATIM)
  add_custom_target(${target}_sources DEPENDS ${stamp})
  add_dependencies(${target} ${target}_sources)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp})
  file(RELATIVE_PATH build ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  if(build MATCHES "^\\.\\.")
    set(build ${CMAKE_BINARY_DIR})
  endif()
  string(REPLACE ";" ":" dirs "${ARGN}")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE TOOL_SOURCE_ROOT="${CMAKE_SOURCE_DIR}" TOOL_SOURCE_DIRS="${dirs}"
                                               TOOL_BUILD_COMMAND="cmake --build ${build} --target ${target}")
endfunction()
