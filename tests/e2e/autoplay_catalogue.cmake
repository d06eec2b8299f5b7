# Twelve levels by the bot with rewarded ads finished or closed at random:
# every record it leaves in the outbox must be in docs/analytics.md.
#   cmake -DREVLINE=<binary> -DCHECKER=<e2e_career> -DCATALOGUE=<analytics.md> -DWORK=<folder>
#         -P autoplay_catalogue.cmake
foreach(var REVLINE CHECKER CATALOGUE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_catalogue: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/profile)
execute_process(
  COMMAND ${REVLINE} --headless --autoplay --levels 1-12 --strategy green --seed 3 --ads random
          --profile ${WORK}/profile
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}:\n${out}\n${err}")
endif()
# The run must have shown what the catalogue check is about, or it proves little.
include(${CMAKE_CURRENT_LIST_DIR}/outbox_catalogue.cmake)
check_outbox_against_catalogue(rw_ad_completed rw_ad_skipped ad_impression Finished level_up)
