# Installs the build in BUILD_DIR into a fresh PREFIX and shows that the installed game reads
# the installed assets, wherever the source tree is: with the installed title cut short the
# installed game ends naming the installed file; with it whole the game plays (here until a
# SIGTERM, which ends it with exit 0) without a file missing.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install: exit ${code}\n${out}${err}")
endif()
set(game ${PREFIX}/bin/skyrun)
set(title ${PREFIX}/share/skyrun/assets/documents/title.tmj)
foreach(f ${game} ${title} ${PREFIX}/share/skyrun/assets/sounds ${PREFIX}/share/skyrun/assets/images)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "cmake --install put no ${f}")
  endif()
endforeach()

function(run_game expect_code expect)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code EQUAL expect_code)
    message(FATAL_ERROR "${ARGN}: exit ${code}, expected ${expect_code}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "${ARGN}: output does not match ${expect}\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

file(READ ${title} whole)
string(LENGTH "${whole}" size)
math(EXPR third "${size} / 3")
string(SUBSTRING "${whole}" 0 ${third} cut)
file(WRITE ${title} "${cut}")
run_game(1 "cannot go on without ${title}, which did not load" ${game})
file(WRITE ${title} "${whole}")

run_game(0 "" timeout --preserve-status -s TERM 2 ${game})
if(output MATCHES "not found|did not load|refused|falls short")
  message(FATAL_ERROR "the installed game misses a file:\n${output}")
endif()
file(REMOVE_RECURSE ${PREFIX})
