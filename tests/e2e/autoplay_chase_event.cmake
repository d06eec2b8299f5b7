# The autoplay bot with --modes on and the device clock inside the event
# window: it joins the event from its popup and wins a run of four stages,
# plays the level-2 chase, takes the chase offer on level 4 and wins the
# three chases of the ladder, claims the chase car and goes on with it. Every
# record the run leaves in the outbox must be in docs/analytics.md.
#   cmake -DREVLINE=<binary> -DCHECKER=<e2e_career> -DCATALOGUE=<analytics.md> -DWORK=<folder>
#         -P autoplay_modes.cmake
foreach(var REVLINE CHECKER CATALOGUE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_modes: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/profile)
execute_process(
  COMMAND ${REVLINE} --headless --autoplay --levels 1-4 --modes on --seed 1
          --clock 2021-03-01T12:00:00 --profile ${WORK}/profile
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exited with ${rc}:\n${out}\n${err}")
endif()
foreach(stage 1 2 3 4)
  if(NOT out MATCHES "level +${stage} +event +gearbox +won ")
    message(FATAL_ERROR "event stage ${stage} was not won:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "level +4 +chase +gearbox +won " chases "${out}")
list(LENGTH chases n)
if(NOT out MATCHES "level +2 +chase +gearbox +won " OR NOT n EQUAL 3)
  message(FATAL_ERROR "the level-2 chase and three chases on level 4 were expected:\n${out}")
endif()
# Each chase is named by its step on the ladder, with tries of its own.
foreach(step 1 2 3)
  if(NOT out MATCHES "level +4 +chase +gearbox +won [^\n]* chase level ${step}  margin")
    message(FATAL_ERROR "chase ${step} of the ladder was not won at its first try:\n${out}")
  endif()
endforeach()
# After the claim level 4 is an ordinary race again, in the chase car.
if(NOT out MATCHES "level +4 +normal +gearbox +won ")
  message(FATAL_ERROR "level 4 was not raced after the claim:\n${out}")
endif()
set(races "${out}")
message(STATUS "${races}")
# The run must have shown what the catalogue check is about, or it proves little.
include(${CMAKE_CURRENT_LIST_DIR}/outbox_catalogue.cmake)
check_outbox_against_catalogue(user_eventSceneJoin eventStart_joinWith_reward eventStart_race on_the_run_active On_the_run_finished)
