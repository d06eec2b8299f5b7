# Included by the autoplay scripts: the outbox a run left in ${WORK}/profile,
# printed by `revline --events`, must hold every event named in the
# arguments (or the check proves little) and nothing the analytics catalogue
# does not list. Needs REVLINE, CHECKER, CATALOGUE and WORK.
function(check_outbox_against_catalogue)
  execute_process(
    COMMAND ${REVLINE} --events --profile ${WORK}/profile
    OUTPUT_FILE ${WORK}/events.jsonl ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "revline --events exited with ${rc}:\n${err}")
  endif()
  file(READ ${WORK}/events.jsonl events)
  foreach(needed IN LISTS ARGN)
    string(FIND "${events}" "\"name\":\"${needed}\"" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the run sent no ${needed}; the catalogue check would see too little")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CHECKER} --catalogue ${CATALOGUE} --check-events ${WORK}/events.jsonl
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${err}${out}")
  endif()
  message(STATUS "${out}")
endfunction()
