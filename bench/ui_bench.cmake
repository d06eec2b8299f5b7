target_link_libraries(ui_bench PRIVATE engine)
