# The SDL platform against a bare SDL2 program drawing the same frame.
# Run by hand: bench/platform_compare.sh <build dir> [seconds]
add_executable(platform_bare ${CMAKE_CURRENT_SOURCE_DIR}/platform_bare.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/platform_measure.cpp)
target_link_libraries(platform_bare PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)

add_executable(platform_frame ${CMAKE_CURRENT_SOURCE_DIR}/platform_frame.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/platform_measure.cpp)
target_link_libraries(platform_frame PRIVATE vexmoor_platform_sdl_testing)
target_include_directories(platform_frame PRIVATE ${PROJECT_SOURCE_DIR}/src)

# Time and memory of loading given files (hostile ones included).
# Run by hand: build/bench/load_files FILE...
add_executable(load_files ${CMAKE_CURRENT_SOURCE_DIR}/load_files.cpp)
target_link_libraries(load_files PRIVATE vexmoor_platform_sdl)
target_include_directories(load_files PRIVATE ${PROJECT_SOURCE_DIR}/src)
