# An installed tree runs wherever it is moved: the binary finds its assets
# relative to itself, not at the build's own path.
#   cmake -DBUILD=<build folder> -DWORK=<folder> -P installed_copy.cmake
foreach(var BUILD WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "installed_copy: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/staged
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()
file(RENAME ${WORK}/staged ${WORK}/moved)
set(bin ${WORK}/moved/bin/revline)
set(assets ${WORK}/moved/share/revline/assets)
foreach(f bin/revline share/revline/assets/Scriptables/LevelData.json
          share/applications/revline.desktop share/icons/hicolor/scalable/apps/revline.svg)
  if(NOT EXISTS ${WORK}/moved/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

function(run expect_rc)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT 120)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expect_rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(0 ${bin} --version)
if(NOT out MATCHES "^revline [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version printed: ${out}")
endif()
run(0 ${bin} --validate-content)
run(0 ${bin} --headless --autoplay --levels 6 --seed 1 --profile ${WORK}/profile)
if(NOT out MATCHES "level +6 .* won ")
  message(FATAL_ERROR "the moved copy did not win its race of level 6:\n${out}")
endif()

# Its own assets, not the source tree's: a level file damaged in the moved copy
# is what its content check reports, under the moved folder.
file(WRITE ${assets}/Scriptables/LevelData.json "{ not json")
run(1 ${bin} --validate-content)
if(NOT out MATCHES "violations? in ${assets}")
  message(FATAL_ERROR "the check did not read the moved copy's assets:\n${out}")
endif()
# A headless run on that content builds no race, and says so by its exit status.
run(1 ${bin} --headless --frames 10 --profile ${WORK}/profile)
if(NOT err MATCHES "no race was built")
  message(FATAL_ERROR "a headless run on broken content did not say so:\n${err}")
endif()
message(STATUS "the moved install ran from ${WORK}/moved")
