# Writes one ctest test per test suite of a test program: the program runs
# the suite's tests, each in its own child with a fresh machine root
# (TestMain.cpp), so a suite pays for one process start.
# Run after each build of the program with -D TEST_EXECUTABLE=... -D TEST_PREFIX=...
# -D TEST_WORKING_DIR=... -D TEST_SUITE_TIMEOUT=... -D CTEST_FILE=...
# -D TEST_SCREENSHOTS=... (the folder every test's dialogs are captured into)
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

set(content "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with '.', perhaps followed
  # by "  # TypeParam = ..."; test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${TEST_PREFIX}.${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${TEST_PREFIX}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " TIMEOUT ${TEST_SUITE_TIMEOUT} LABELS [==[${TEST_PREFIX}]==]"
      " ENVIRONMENT [==[KQ_SCREENSHOTS=${TEST_SCREENSHOTS}]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}.new" "${content}")
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
