# The autoplay bot with the side modes taken: the between-levels drag offer
# and the bonus offer switched on, it must win a drag race and a bonus level
# with coins picked up, and every record it leaves must be in docs/analytics.md.
#   cmake -DREVLINE=<binary> -DCHECKER=<e2e_career> -DCATALOGUE=<analytics.md> -DWORK=<folder>
#         -P autoplay_modes.cmake
foreach(var REVLINE CHECKER CATALOGUE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_modes: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/profile)
file(WRITE ${WORK}/remote.json
     "{\"bonus_level_on\": true, \"new_drag_mode_on\": true, \"Drag_mode_speedOfGear\": 1.3, \"ontherun_open_level_two\": false, \"ontherun_start_level\": 1000}")
execute_process(
  COMMAND ${REVLINE} --headless --autoplay --levels 1-9 --strategy green --seed 3 --modes on
          --remote ${WORK}/remote.json --profile ${WORK}/profile
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "level +4 +drag +gearbox +won [^\n]* drag level 1")
  message(FATAL_ERROR "the between-levels drag race of level 4 was not taken and won:\n${out}")
endif()
if(NOT out MATCHES "level +8 +drag +gearbox +won [^\n]* drag level 2")
  message(FATAL_ERROR "the start screen's drag race was not taken and won on level 8:\n${out}")
endif()
if(NOT out MATCHES " bonus +gearbox +won [^\n]* bonus level 1  picked [1-9][0-9]* coins")
  message(FATAL_ERROR "no bonus level was taken and won with coins picked up:\n${out}")
endif()
message(STATUS "${out}")
# The run must have shown what the catalogue check is about, or it proves little.
include(${CMAKE_CURRENT_LIST_DIR}/outbox_catalogue.cmake)
check_outbox_against_catalogue(drag_popped rw_new_drag_mode_completed Drag_mode_tapped bonus_level_popped rw_bonus_level_completed)
