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
# The top speed is the car's own before the line: a race that reached the
# line reached it (at 2 % of it) within the race, and the speed at the line
# is no faster than it.
string(JSON races GET "${report_a}" races)
string(JSON count LENGTH "${races}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON race GET "${races}" ${i})
  string(JSON result GET "${race}" result)
  if(NOT result MATCHES "^(won|lost)$")
    continue()
  endif()
  string(JSON top GET "${race}" topKmh)
  string(JSON at GET "${race}" topSpeedSeconds)
  string(JSON seconds GET "${race}" raceSeconds)
  string(JSON finish GET "${race}" finishKmh)
  math(EXPR limit "${top} + 3")
  if(top LESS 30 OR at LESS_EQUAL 0 OR at GREATER seconds OR finish GREATER limit)
    message(FATAL_ERROR "race ${i}: top speed ${top} km/h at ${at} s of ${seconds} s, ${finish} km/h at the line:\n${race}")
  endif()
endforeach()
message(STATUS "two runs, same lines:\n${out_a}")
