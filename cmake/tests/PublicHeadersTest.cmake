# Checks the public header selection on a small tree:
#   cmake -DWORK=<empty folder> -P PublicHeadersTest.cmake
# A library's header that a program includes, a host's header (SEEDS), and
# what they include (through a nested include root and a .def table), are
# chosen and installed at their include paths; headers only libraries
# include (their own or another), headers of a folder another deliverable
# owns and the programs' own headers are not; an include or a host
# header no root holds fails the install; a header that only includes
# another (kept at a former path) is found.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../KqPublicHeaders.cmake)

if(NOT WORK)
  message(FATAL_ERROR "WORK is not set")
endif()
set(tree "${WORK}/source tree")
file(REMOVE_RECURSE "${WORK}")

function(write name)
  list(JOIN ARGN "\n" text)
  file(WRITE "${tree}/${name}" "${text}\n")
endfunction()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n  got      ${actual}\n  expected ${expected}")
  endif()
endfunction()

set(owners "liba|a" "libp|p" "tool|a/tool" "program|c")
if(CASE STREQUAL "missing")
  write(a/Broken.h "#pragma once" "#include \"a/Missing.h\"")
  write(c/Main.cpp "#include \"a/Broken.h\"")
  kq_public_headers(headers ROOTS "${tree}" SOURCE "${tree}" OWNERS ${owners} LIBRARIES liba)
  return()
elseif(CASE STREQUAL "missing seed")
  write(c/Main.cpp "int main() {}")
  kq_public_headers(headers ROOTS "${tree}" SOURCE "${tree}" OWNERS ${owners} LIBRARIES liba SEEDS a/Gone.h)
  return()
endif()

write(a/Exported.h "#pragma once" "#include <vector>" "  #  include \"a/Helper.h\" // inline"
      "#include \"p/Types.h\"" "class Exported {};")
write(a/Helper.h "#pragma once" "#include \"a/Table.def\"" "#include \"a/Helper.h\"")
write(a/Table.def "ROW(1)")
write(a/Private.h "#pragma once" "class Private {};")
write(a/Source.cpp "#include \"a/Private.h\"" "#include \"p/Used.h\"" "#include \"a/tool/Tool.h\""
      "#include \"Beside.h\"")
write(a/Beside.h "#pragma once")
write(a/tool/Tool.h "#pragma once")
write(a/tool/Tool.cpp "#include \"a/deep/Free.h\"")
write(a/deep/Free.h "#pragma once" "int Free();")
write(p/include/p/Types.h "#pragma once" "typedef unsigned DWORD;")
write(p/include/p/Used.h "#pragma once")
write(p/include/p/Unused.h "#pragma once")
write(p/Source.cpp "#include \"p/Unused.h\"")
# Another library's header that only a library includes stays in the tree.
write(p/include/p/Internal.h "#pragma once")
write(a/Other.cpp "#include \"p/Internal.h\"")
# What a host implements: no program includes it.
write(p/include/p/Host.h "#pragma once" "#include \"p/HostTypes.h\"" "struct Host;")
write(p/include/p/HostTypes.h "#pragma once")
write(c/Main.cpp "#include \"a/Exported.h\"" "#include \"c/Local.h\"" "#include \"p/Used.h\"")
write(c/Local.h "#pragma once" "#include \"c/Other.h\"")
write(c/Other.h "#pragma once")

set(arguments ROOTS "${tree}" "${tree}/p/include" SOURCE "${tree}" OWNERS ${owners} LIBRARIES liba libp
    SEEDS p/Host.h)
kq_public_headers(headers ${arguments})
set(paths)
foreach(entry IN LISTS headers)
  string(REGEX REPLACE "\\|.*" "" relative "${entry}")
  list(APPEND paths "${relative}")
endforeach()
expect_equal("chosen headers" "${paths}"
  "a/Exported.h;a/Helper.h;a/Table.def;a/deep/Free.h;p/Host.h;p/HostTypes.h;p/Types.h;p/Used.h")

kq_install_public_headers("${WORK}/prefix/include" ${arguments})
file(GLOB_RECURSE installed RELATIVE "${WORK}/prefix/include" "${WORK}/prefix/include/*")
list(SORT installed)
expect_equal("installed headers" "${installed}" "${paths}")
kq_forwarding_headers(forwarders "${WORK}/prefix/include")
expect_equal("forwarding headers installed" "${forwarders}" "")
# A header kept at a former path is found, a short header of its own is not.
write(forward/a/old/Exported.h "#pragma once" "// The former path." "#include \"a/Exported.h\"")
write(forward/a/old/Table.def "/* a table */" "#include <a/Table.def>")
write(forward/a/Short.h "#ifndef A_SHORT_H" "#define A_SHORT_H" "#include \"a/Exported.h\"" "#define SHORT_WIDTH 2" "#endif")
kq_forwarding_headers(forwarders "${tree}/forward")
expect_equal("forwarding headers found" "${forwarders}" "a/old/Exported.h;a/old/Table.def")

execute_process(COMMAND ${CMAKE_COMMAND} -DWORK=${WORK}/missing -DCASE=missing -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
if(result EQUAL 0 OR NOT error MATCHES "Broken.h: include \"a/Missing.h\" is under no include root")
  message(FATAL_ERROR "an unresolved include was not refused (${result}):\n${error}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DWORK=${WORK}/missing-seed "-DCASE=missing seed" -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
if(result EQUAL 0 OR NOT error MATCHES "host header \"a/Gone.h\" is under no include root")
  message(FATAL_ERROR "a host header no root holds was not refused (${result}):\n${error}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "public header selection: ok")
