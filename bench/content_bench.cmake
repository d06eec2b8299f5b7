target_link_libraries(content_bench PRIVATE content)
target_compile_definitions(content_bench PRIVATE REVLINE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
