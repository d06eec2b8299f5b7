# Spawns the game binary and installs the build into a temporary folder.
add_dependencies(process_bench revline)
target_compile_definitions(process_bench PRIVATE REVLINE_BINARY="$<TARGET_FILE:revline>"
                                                 REVLINE_CMAKE="${CMAKE_COMMAND}"
                                                 REVLINE_BUILD_DIR="${CMAKE_BINARY_DIR}")
