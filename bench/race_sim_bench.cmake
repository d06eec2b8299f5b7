target_link_libraries(race_sim_bench PRIVATE scenes race core publisher content engine)
# The bot that drives the race lives with the race tests.
target_include_directories(race_sim_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/race)
