# A seeded queue's settings file exported and imported through its data
# model's settings translator, against a bare libxml2 parse and serialise of
# the same document. The seeded queue is the tests' (kqtestuirules,
# kqtestdevicerules, kqtestrows, kqtestmachine: tests/support/), checked with gtest.
find_package(LibXml2)
if(TARGET kqcore AND LibXml2_FOUND AND TARGET kqgui AND TARGET kqtestuirules AND TARGET kqtestdevicerules)
  kq_add_benchmark(settingsxml_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsXmlBench.cpp
                   LIBS kqtestuirules kqtestdevicerules kqtestrows kqtestmachine kqgui kqcore LibXml2::LibXml2 GTest::gtest)
else()
  message(STATUS "kqcore, libxml2 or the test support not found: settingsxml_bench not built")
endif()
