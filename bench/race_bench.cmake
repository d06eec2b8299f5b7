target_link_libraries(race_bench PRIVATE scenes race core publisher content engine)
