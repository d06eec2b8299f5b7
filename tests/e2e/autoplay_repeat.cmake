# Two autoplay runs with the same seed, each from its own fresh profile, must
# print the same race lines and write the same report: the bot and the game
# share one seeded clock and nothing else may leak into a race.
#   cmake -DREVLINE=<binary> -DWORK=<folder> -P autoplay_repeat.cmake
foreach(var REVLINE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_repeat: -D${var}= is required")
  endif()
endforeach()
set(levels 1-5)
set(strategy green)
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(
    COMMAND ${REVLINE} --headless --autoplay --levels ${levels} --strategy ${strategy} --seed 7
            --ads random --profile ${WORK}/${run} --report ${WORK}/${run}.json
    OUTPUT_VARIABLE out_${run}
    ERROR_VARIABLE err_${run}
    RESULT_VARIABLE rc_${run}
    TIMEOUT 120)
  if(NOT rc_${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc_${run}}:\n${out_${run}}\n${err_${run}}")
  endif()
endforeach()

# Every level of the range has its line, in order.
string(REGEX MATCHALL "level +[0-9]+ " starts "${out_a}")
list(REMOVE_DUPLICATES starts)
list(LENGTH starts count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "expected lines for 5 levels, got ${count}:\n${out_a}")
endif()
foreach(level 1 2 3 4 5)
  if(NOT out_a MATCHES "level +${level} +[a-z]+ +[a-z]+ +(won|lost|exploded) +time +[0-9.]+ s +place [0-9]+ +finish +[0-9]+ km/h +coins +[0-9]+ -> +[0-9]+")
    message(FATAL_ERROR "no full race line for level ${level}:\n${out_a}")
  endif()
endforeach()

if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "the same seed printed different lines:\n--- first\n${out_a}--- second\n${out_b}")
endif()
file(READ ${WORK}/a.json report_a)
file(READ ${WORK}/b.json report_b)
if(NOT report_a STREQUAL report_b)
  message(FATAL_ERROR "the same seed wrote different reports")
endif()
message(STATUS "two runs, same lines:\n${out_a}")
