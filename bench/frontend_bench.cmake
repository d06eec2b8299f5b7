target_link_libraries(frontend_bench PRIVATE app frontend engine)
