# The bot after an explosion whose continue it declines by skipping the ad:
# the game puts the level back at its start, and the bot starts it again as
# a player would, until its tries run out. Level 3 held late in each gear
# always blows its engine.
#   cmake -DREVLINE=<binary> -DWORK=<folder> -P autoplay_declined_continue.cmake
foreach(var REVLINE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "autoplay_declined_continue: -D${var}= is required")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/to-level-3.jsonl
     "{\"cmd\":\"setProfile\",\"key\":\"level\",\"type\":\"int\",\"value\":3}\n{\"cmd\":\"quit\"}\n")
execute_process(
  COMMAND ${REVLINE} --headless --automation --profile ${WORK}/profile --seed 1
  INPUT_FILE ${WORK}/to-level-3.jsonl
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "setting the level exited with ${rc}:\n${out}\n${err}")
endif()
execute_process(
  COMMAND ${REVLINE} --headless --autoplay --levels 3-3 --strategy late --ads skipped --attempts 2
          --seed 1 --profile ${WORK}/profile
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "level +3 +[a-z]+ +gearbox +exploded [^\n]*\nlevel +3 +[a-z]+ +gearbox +exploded [^\n]* attempt 2 ")
  message(FATAL_ERROR "level 3 was not exploded and started again:\n${out}")
endif()
if(NOT out MATCHES "stopped: level 3: exploded after 2 tries")
  message(FATAL_ERROR "the run did not end as a game outcome:\n${out}")
endif()
message(STATUS "${out}")
