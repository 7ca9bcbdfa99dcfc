# The registration wizard's standard pages against the pause a user notices:
# the language change (every page destroyed and rebuilt with its
# attachments) and a country change on the personal data page.
if(TARGET kqregistration)
  kq_add_benchmark(registration_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistrationBench.cpp LIBS kqregistration)
endif()
