target_link_libraries(race_vs_bullet_bench PRIVATE scenes race core publisher content engine)
# The race bot lives with the race tests; the reference side is Bullet itself.
target_include_directories(race_vs_bullet_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/race)
pkg_check_modules(BENCH_BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(race_vs_bullet_bench PRIVATE PkgConfig::BENCH_BULLET)
