# The network sweep and identification of DeviceDiscovery against net-snmp's
# snmpget and snmpbulkwalk asking the same hosts, in test namespaces with
# simulated printers (snmpd). Stops with a message when namespaces cannot be
# made.
if(TARGET kqcoms)
  kq_add_benchmark(discovery_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryBench.cpp ${PROJECT_SOURCE_DIR}/tests/support/NetNamespace.cpp
            ${PROJECT_SOURCE_DIR}/tests/kqcoms/SnmpPeers.cpp
    LIBS kqcoms)
  target_compile_definitions(discovery_bench PRIVATE
    KQ_SNMP_RESPONDER="${PROJECT_SOURCE_DIR}/tests/kqcoms/snmp_responder.py")
endif()
