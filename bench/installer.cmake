# The installer's configuration loaded into its data module against
# xmllint --noout of the same file (at 100 and 300 printer groups).
if(TARGET kqinstaller)
  kq_add_benchmark(installer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstallerConfigurationBench.cpp LIBS kqinstaller)
endif()
