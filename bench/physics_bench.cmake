target_link_libraries(physics_bench PRIVATE scenes race core publisher content engine)
