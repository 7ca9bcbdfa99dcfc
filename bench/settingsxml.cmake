# Settings XML export and import against a bare libxml2 parse and serialise
# of the same document.
find_package(LibXml2)
if(TARGET kqcore AND LibXml2_FOUND)
  kq_add_benchmark(settingsxml_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsXmlBench.cpp
                   LIBS kqcore LibXml2::LibXml2)
else()
  message(STATUS "kqcore or libxml2 not found: settingsxml_bench not built")
endif()
