# One input-tray change with the pictures a page shows refreshed after it
# (the printer picture, its two overlays and ten finishing pictures) beside
# the same change on the data model alone, the ratio printed.
if(TARGET kqgui)
  kq_add_benchmark(trays_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrayPicturesBench.cpp LIBS kqgui kqcore)
else()
  message(STATUS "kqgui not found: trays_bench not built")
endif()
