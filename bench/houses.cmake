# The house systems for one chart, beside the Swiss Ephemeris (include from bench/CMakeLists.txt).
find_package(benchmark REQUIRED)
add_executable(houses_benchmark ${CMAKE_CURRENT_LIST_DIR}/houses_benchmark.cpp)
target_link_libraries(houses_benchmark PRIVATE tavix_chart bench_support)
