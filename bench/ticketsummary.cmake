# The job-ticket listing of a job with 250 page exceptions and 250 inserts
# beside exporting the same settings as settings XML, with the ratio printed:
# the listing is rebuilt on every watched change.
if(TARGET kqgui)
  kq_add_benchmark(ticketsummary_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TicketSummaryBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(ticketsummary_bench bench-pages)
else()
  message(STATUS "kqgui not found: ticketsummary_bench not built")
endif()
