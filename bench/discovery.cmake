# The network sweep and identification of DeviceDiscovery against net-snmp's
# snmpget and snmpbulkwalk asking the same hosts, in test namespaces with
# simulated printers (snmpd). Stops with a message when namespaces cannot be
# made.
# The namespaces and the simulated printers are the tests' (kqtestnet,
# tests/support/).
if(TARGET kqcoms AND TARGET kqtestnet)
  kq_add_benchmark(discovery_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryBench.cpp
                   LIBS kqtestnet kqcoms)
  # The /24 row in a process of its own (discovery reads the networks once).
  kq_add_benchmark(discovery_subnet24_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryBench.cpp
                   LIBS kqtestnet kqcoms)
  target_compile_definitions(discovery_subnet24_bench PRIVATE KQ_DISCOVERY_SUBNET_24)
endif()
