# Dictionary look-ups against std::unordered_map of the same keys.
kq_add_benchmark(dictionaries_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DictionariesBench.cpp LIBS kqcore)
# First use per thread, counted in instructions by bench/run.sh under callgrind.
add_executable(dictionaries_first_use ${CMAKE_CURRENT_LIST_DIR}/DictionariesFirstUse.cpp)
target_include_directories(dictionaries_first_use PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(dictionaries_first_use PRIVATE kqcore_objects)
