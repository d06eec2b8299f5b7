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
execute_process(
  COMMAND ${REVLINE} --events --profile ${WORK}/profile
  OUTPUT_FILE ${WORK}/events.jsonl ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "revline --events exited with ${rc}:\n${err}")
endif()
# The run must have shown ads both ways, or the check proves little.
file(READ ${WORK}/events.jsonl events)
foreach(needed "\"name\":\"rw_ad_completed\"" "\"name\":\"rw_ad_skipped\"" "\"name\":\"ad_impression\""
               "\"name\":\"Finished\"" "\"name\":\"level_up\"")
  string(FIND "${events}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the run sent no ${needed}; the catalogue check saw too little")
  endif()
endforeach()
execute_process(
  COMMAND ${CHECKER} --catalogue ${CATALOGUE} --check-events ${WORK}/events.jsonl
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}${out}")
endif()
message(STATUS "${out}")
