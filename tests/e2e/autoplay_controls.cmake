# The autoplay bot on the other two control sets: with the remote pedal
# switch, levels 2-4 are pedal levels and level 5 (a boss) keeps the gear
# gate; with the wheel transformation every level uses the wheel selector,
# level 1 included (started by a slot press). The bot must win each of them.
#   cmake -DREVLINE=<binary> -DWORK=<folder> -P autoplay_controls.cmake
foreach(var REVLINE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_controls: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/pedals.json "{\"gasBreakSystemActive\": true}")
file(WRITE ${WORK}/wheels.json "{\"gasBreakSystemActive\": true, \"wheelTransformSystem\": true}")

function(expect_races remote levels)
  set(expected ${ARGN})
  file(MAKE_DIRECTORY ${WORK}/${remote}-profile)
  execute_process(
    COMMAND ${REVLINE} --headless --autoplay --levels ${levels} --seed 3 --remote ${WORK}/${remote}.json
            --profile ${WORK}/${remote}-profile
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${remote}: exited with ${rc}:\n${out}\n${err}")
  endif()
  foreach(pair IN LISTS expected)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 level)
    list(GET pair 1 controls)
    if(NOT out MATCHES "level +${level} +[a-z]+ +${controls} +won ")
      message(FATAL_ERROR "${remote}: level ${level} was not won on ${controls}:\n${out}")
    endif()
  endforeach()
  message(STATUS "${remote}:\n${out}")
endfunction()

expect_races(pedals 1-5 1:gearbox 2:pedals 3:pedals 4:pedals 5:gearbox)
expect_races(wheels 1-3 1:wheels 2:wheels 3:wheels)
