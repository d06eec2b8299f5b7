target_link_libraries(engine_bench PRIVATE app engine)
