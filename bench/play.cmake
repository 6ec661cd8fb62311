# One Play frame of game logic against the do-nothing platform.
add_executable(bench_play ${CMAKE_CURRENT_LIST_DIR}/play_frame.cpp)
target_link_libraries(bench_play PRIVATE vexmoor_core vexmoor_platform_null benchmark::benchmark)
