# Installs the build into a fresh prefix and uses it as a program would:
#   cmake -DBUILD=<build dir> -DWORK=<scratch folder> -DSOURCE=<source root>
#         -DCXX=<compiler> -DGENERATOR=<generator> [-DCXX_FLAGS=<flags>]
#         [-DPKG_CONFIG=<pkg-config>] -DLIBRARIES="<lowest> ... <highest>" -DPYTHON=<python>
#         -P InstalledPackageTest.cmake
# Every installed header compiles with the prefix as the only include folder
# and completes each type an exported class's public members name (also
# failing with the SNMP error records left out);
# the pkg-config files give the prefix's folders and the libraries beneath;
# the examples build through find_package(kq) and run on a seeded machine,
# README.md's by-hand steps too, and fail as they should (damaged product
# cabinets among the causes: ExampleFailures.cmake).
cmake_minimum_required(VERSION 3.20)
foreach(required BUILD WORK SOURCE CXX GENERATOR LIBRARIES PYTHON)
  if(NOT ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()
string(REPLACE " " ";" LIBRARIES "${LIBRARIES}")
set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

run("install" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}")
# Each controller family's product cabinet too.
foreach(file lib/cmake/kq/kqConfig.cmake lib/cmake/kq/kqConfigVersion.cmake lib/cmake/kq/kqTargets.cmake
             include/platform/spooler/WinSpool.h "lib/Zelor/Product Data/kqOBYCQD.cab" "lib/Zelor/Product Data/kqDG48QD.cab"
             "lib/Zelor/Product Data/kqXALUQD.cab" "lib/Zelor/Product Data/kqPUKLQD.cab"
             "lib/Zelor/Product Data/kqVSJGQD.cab")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
# And each product line's (resources/products/lines/lines.tsv).
file(STRINGS "${SOURCE}/resources/products/lines/lines.tsv" line_rows REGEX "^[A-Z0-9]+\t")
if(NOT line_rows)
  message(FATAL_ERROR "resources/products/lines/lines.tsv lists no product line")
endif()
foreach(row IN LISTS line_rows)
  string(REGEX REPLACE "\t.*" "" line_id "${row}")
  if(NOT EXISTS "${prefix}/lib/Zelor/Product Data/kq${line_id}QD.cab")
    message(FATAL_ERROR "lib/Zelor/Product Data/kq${line_id}QD.cab, the ${line_id} line's cabinet, is not installed")
  endif()
endforeach()
# run.sh --help names each .pc file installed.
run("run.sh --help" bash "${SOURCE}/run.sh" --help)
foreach(library IN LISTS LIBRARIES)
  foreach(file lib/lib${library}.so lib/pkgconfig/${library}.pc)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "${file} is not installed")
    endif()
  endforeach()
  if(NOT run_output MATCHES "[ ,]${library}\\.pc[,\n]")
    message(FATAL_ERROR "run.sh --help does not name ${library}.pc, which dist/lib/pkgconfig/ holds:\n${run_output}")
  endif()
endforeach()

# One path per header: none kept at a former path, forwarding to another.
include("${SOURCE}/cmake/KqPublicHeaders.cmake")
kq_forwarding_headers(forwarders "${prefix}/include")
if(forwarders)
  message(FATAL_ERROR "installed headers that only include another: ${forwarders}")
endif()

# The installed headers alone, in one translation unit.
file(GLOB_RECURSE headers RELATIVE "${prefix}/include" "${prefix}/include/*.h")
list(SORT headers)
set(unit "")
foreach(header IN LISTS headers)
  string(APPEND unit "#include \"${header}\"\n")
endforeach()
file(WRITE "${WORK}/unit/AllHeaders.cpp" "${unit}")
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
run("compiling the installed headers" ${CXX} ${flags} -std=c++17 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror
    -I "${prefix}/include" "${WORK}/unit/AllHeaders.cpp")

# Every exported class and function usable from the headers alone; the
# check fails when the header completing a named type is not installed.
run("checking the exports' public members" ${PYTHON} "${SOURCE}/scripts/public_surface.py" "${prefix}/include"
    "${SOURCE}")
message(STATUS "${run_output}")
execute_process(COMMAND ${PYTHON} "${SOURCE}/scripts/public_surface.py" "${prefix}/include" "${SOURCE}"
                        --without communications/commdll/CErrorMap.h
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "CSNMPTransaction: a public member names SXError, which no installed header")
  message(FATAL_ERROR "the installed headers without CErrorMap.h pass the check (${result}):\n${output}")
endif()

if(PKG_CONFIG)
  # Each library's answer names it and every packaged library it requires,
  # followed through the Requires lines of the .pc files.
  set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
  file(REAL_PATH "${prefix}" real_prefix)
  foreach(top IN LISTS LIBRARIES)
    run("pkg-config" ${PKG_CONFIG} --cflags --libs ${top})
    string(STRIP "${run_output}" answer)
    if(NOT answer MATCHES "-I([^ ]+)")
      message(FATAL_ERROR "pkg-config gives no include folder: ${answer}")
    endif()
    file(REAL_PATH "${CMAKE_MATCH_1}" include_folder)
    if(NOT include_folder STREQUAL "${real_prefix}/include")
      message(FATAL_ERROR "pkg-config include folder ${include_folder}, expected ${real_prefix}/include")
    endif()
    set(wanted ${top})
    set(pending ${top})
    while(pending)
      list(POP_FRONT pending current)
      file(STRINGS "${prefix}/lib/pkgconfig/${current}.pc" requires REGEX "^Requires:")
      string(REGEX REPLACE "^Requires:" "" requires "${requires}")
      string(REPLACE "," " " requires "${requires}")
      separate_arguments(requires)
      foreach(required IN LISTS requires)
        if(required IN_LIST LIBRARIES AND NOT required IN_LIST wanted)
          list(APPEND wanted ${required})
          list(APPEND pending ${required})
        endif()
      endforeach()
    endwhile()
    foreach(library IN LISTS wanted)
      if(NOT answer MATCHES "(^| )-l${library}( |$)")
        message(FATAL_ERROR "pkg-config --libs ${top} lacks -l${library}: ${answer}")
      endif()
    endforeach()
  endforeach()
  # The deepest library reaches the whole chain below it.
  run("pkg-config" ${PKG_CONFIG} --libs kqcore)
  foreach(library kqplatform kqutil kqcore)
    if(NOT run_output MATCHES "(^| )-l${library}( |$)")
      message(FATAL_ERROR "pkg-config --libs kqcore lacks -l${library}: ${run_output}")
    endif()
  endforeach()

  # The interfaces exported classes' public members name, whose key function
  # lies in kqcore: a host's typeid, dynamic_cast or derived class links to
  # their type information.
  set(interfaces
    constraintengine/rules/conditions/IConditionMkII.h IConditionMkII
    constraintengine/rules/statements/IConstraint.h IConstraint
    datamodel/attributes/ListValue.h ListValue
    datamodel/attributes/SettingIdWithContextOperator.h SettingIdWithContextOperator
    datamodel/datamodeldll/settings/SettingsContext.h IDefaultValuesProvider
    datamodel/datamodeldll/settings/UpgradeServices.h UpgradeServices
    datamodel/specialpages/SpecialPageItem.h SpecialPageItem
    datamodel/specialpages/SpecialPageItemList.h SpecialPageItemList
    datamodel/datamodeldll/featureservices/AttributeFilter.h AttributeFilter
    datamodel/translators/AttributeTranslator.h AttributeTranslator
    datamodel/datamodeldll/featureservices/IAttributeFilterCreator.h IAttributeFilterCreator
    datamodel/translators/ImportState.h ImportState)
  set(unit "#include <cstdio>\n#include <typeinfo>\n")
  set(body "")
  while(interfaces)
    list(POP_FRONT interfaces header name)
    string(APPEND unit "#include \"${header}\"\n")
    string(APPEND body "    std::puts(typeid(${name}).name());\n")
  endwhile()
  string(APPEND unit "// A host's own operator.\n"
    "struct Visit : SettingIdWithContextOperator { using SettingIdWithContextOperator::operator(); };\n"
    "int main() {\n${body}    Visit visit;\n"
    "    SettingIdWithContextOperator* op = &visit;\n"
    "    return dynamic_cast<Visit*>(op) == &visit ? 0 : 1;\n}\n")
  file(WRITE "${WORK}/unit/TypeInformation.cpp" "${unit}")
  run("pkg-config" ${PKG_CONFIG} --cflags --libs kqcore)
  separate_arguments(kqcore_flags UNIX_COMMAND "${run_output}")
  run("linking a host to the interfaces' type information" ${CXX} ${flags} -std=c++17 -Wall -Wextra
      -Wno-unused-parameter -Werror
      "${WORK}/unit/TypeInformation.cpp" -o "${WORK}/unit/type-information" ${kqcore_flags}
      "-Wl,-rpath,${prefix}/lib")
  run("the interfaces' type information" "${WORK}/unit/type-information")
endif()

# find_package(kq COMPONENTS ...): the libraries are its components; one
# that is none of them fails, naming those there are.
file(WRITE "${WORK}/components/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(components LANGUAGES CXX)\n"
  "separate_arguments(WANTED)\nfind_package(kq REQUIRED COMPONENTS \${WANTED})\n")
list(JOIN LIBRARIES " " all)
run("finding the package's components" ${CMAKE_COMMAND} -S "${WORK}/components" -B "${WORK}/components/ok"
    -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    "-DWANTED=${all}")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/components" -B "${WORK}/components/unknown" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix}
                        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "-DWANTED=kqcore kqnosuch"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "find_package(kq COMPONENTS kqnosuch) succeeded:\n${output}")
endif()
list(JOIN LIBRARIES ", " known)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(NOT flat MATCHES "kq has no component kqnosuch; its components are ${known}")
  message(FATAL_ERROR "find_package(kq COMPONENTS kqnosuch) does not name the components ${known}:\n${output}")
endif()

# The example, found through the prefix only.
run("configuring the example" ${CMAKE_COMMAND} -S "${SOURCE}/examples" -B "${WORK}/example" -G "${GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("building the example" ${CMAKE_COMMAND} --build "${WORK}/example")
# A fresh machine whose queue's driver carries its model's product cabinet.
file(REMOVE_RECURSE "${WORK}/machine")
file(MAKE_DIRECTORY "${WORK}/machine/drive_c/Windows/System32/spool/DRIVERS/x64/3")
file(COPY "${prefix}/lib/Zelor/Product Data/kqOBYCQD.cab"
     DESTINATION "${WORK}/machine/drive_c/Windows/System32/spool/DRIVERS/x64/3")
set(ENV{KQ_MACHINE_ROOT} "${WORK}/machine")
set(ENV{KQ_MACHINE_SEED} "${SOURCE}/examples/machine.txt")
set(ENV{KQ_IDENTITY} "operator,admin")
run("running the example" "${WORK}/example/device_settings" Example)
if(NOT run_output MATCHES "read device setting 257 back: \"192.0.2.10\"")
  message(FATAL_ERROR "unexpected example output:\n${run_output}")
endif()
run("running the print-settings example" "${WORK}/example/print_settings" "${WORK}/documents" Example)
if(NOT run_output MATCHES "hold personal-release \\(set by the secure-print rule\\)" OR
   NOT run_output MATCHES "model \"Zelor Velora 4500\" \\(product OBYC, family 8430\\)")
  message(FATAL_ERROR "unexpected print-settings output:\n${run_output}")
endif()
# The changed features reach the settings file and the ticket, whose lines
# all end in CR LF.
foreach(document settings.zpf job-ticket.pjl)
  file(READ "${WORK}/documents/${document}" text)
  foreach(written "<copies syntax=\"integer\">3</copies>" ">two-sided-long-edge</sides>" ">personal-release</job-hold-until>")
    string(FIND "${text}" "${written}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${document} lacks ${written}:\n${text}")
    endif()
  endforeach()
endforeach()
file(READ "${WORK}/documents/job-ticket.pjl" ticket HEX)
string(REGEX MATCHALL ".." bytes "${ticket}")
set(lines 0)
set(previous "")
foreach(byte IN LISTS bytes)
  if(byte STREQUAL "0a")
    math(EXPR lines "${lines} + 1")
    if(NOT previous STREQUAL "0d")
      message(FATAL_ERROR "job-ticket.pjl: line ${lines} ends in LF alone")
    endif()
  endif()
  set(previous "${byte}")
endforeach()
if(lines LESS 3 OR NOT previous STREQUAL "0a")
  message(FATAL_ERROR "job-ticket.pjl: ${lines} lines, the last not ending in CR LF")
endif()
file(READ "${WORK}/documents/capabilities.xml" capabilities)
foreach(feature zdrv-job-type job-hold-until copies sides)
  string(FIND "${capabilities}" "<${feature}-supported " at)
  if(at LESS 0)
    message(FATAL_ERROR "capabilities.xml lacks ${feature}-supported")
  endif()
endforeach()

# The sheet, captioned with the queue's name, and its pages, each a PNG
# beside the documents; the sides choice made on the first one is what the
# documents hold (above).
if(NOT run_output MATCHES "document property sheet \"Example\" \\(family 8430\\): ([0-9]+) pages")
  message(FATAL_ERROR "the print-settings example does not name the sheet's pages:\n${run_output}")
endif()
set(pages ${CMAKE_MATCH_1})
file(GLOB pictures "${WORK}/documents/page-*.png")
list(LENGTH pictures shown)
if(NOT shown EQUAL pages OR pages LESS 1)
  message(FATAL_ERROR "${shown} page pictures for ${pages} pages in ${WORK}/documents")
endif()
foreach(picture IN LISTS pictures)
  file(READ "${picture}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${picture} is not a PNG")
  endif()
endforeach()

# The print dialog's plug-in: the host of the data model and the sheet. OK
# keeps the sheet's change and the host stores, lists and deletes the saved
# set the sheet asks for; a new process finds the set, and Cancel there
# discards the change (exit status 3).
set(saved "${WORK}/saved-settings")
run("running the host example" "${WORK}/example/print_dialog" "${saved}" Example)
foreach(expected "saved settings in [^\n]*: none\n" "page sizes: na-letter 216 x 279 mm, " "trays: automatic -> bin 7, tray-1 -> bin 257, [^\n]*; disabled by the rules: "
                 "stored \"Duplex\" as [^\n]*/set-4475706c6578\\.zpf\nsaved settings: deleted \"Duplex\"\nsaved settings: stored \"Duplex\""
                 "menu: 1 item\\(s\\) more after the first store; its button shows \"Duplex\""
                 "OK: the sheet's changes are kept \\(sides two-sided-long-edge\\)"
                 # An observer registered with a priority is handed bundles (NotificationBundle.h).
                 "the host's observer \\(priority 1\\) read 1 change\\(s\\) of the sides in 1 bundle\\(s\\)")
  if(NOT run_output MATCHES "${expected}")
    message(FATAL_ERROR "the host example does not say \"${expected}\":\n${run_output}")
  endif()
endforeach()
file(READ "${saved}/set-4475706c6578.zpf" stored)
if(NOT stored MATCHES ">two-sided-long-edge</sides>")
  message(FATAL_ERROR "the saved set lacks the sheet's sides choice:\n${stored}")
endif()
execute_process(COMMAND "${WORK}/example/print_dialog" --cancel "${saved}" Example
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 3 OR NOT output MATCHES "saved settings in [^\n]*: Duplex\n" OR
   NOT output MATCHES "Cancel: the sheet's changes are discarded \\(sides one-sided\\)")
  message(FATAL_ERROR "the host example with Cancel (${result}):\n${output}")
endif()

# README.md's by-hand steps, as written (each indented block of the
# section, in order: the example's queue, then a queue of another product
# line), in a folder laid out as the source folder after ./run.sh (dist/,
# build-example/, examples/machine.txt) on fresh machine roots.
file(READ "${SOURCE}/README.md" readme)
string(FIND "${readme}" "\nBy hand" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md has no by-hand steps")
endif()
string(SUBSTRING "${readme}" ${at} -1 readme)
string(FIND "${readme}" "\n## " end)
string(SUBSTRING "${readme}" 0 ${end} readme)
string(REGEX MATCHALL "\n    [^\n]*" steps "${readme}")
if(NOT steps)
  message(FATAL_ERROR "README.md's by-hand steps are not an indented block")
endif()
list(JOIN steps "" steps)
string(REGEX REPLACE "\n    " "\n" steps "${steps}")
set(by_hand "${WORK}/by-hand")
file(MAKE_DIRECTORY "${by_hand}/examples" "${by_hand}/tmp")
file(CREATE_LINK "${prefix}" "${by_hand}/dist" SYMBOLIC)
file(CREATE_LINK "${WORK}/example" "${by_hand}/build-example" SYMBOLIC)
file(COPY "${SOURCE}/examples/machine.txt" DESTINATION "${by_hand}/examples")
file(WRITE "${by_hand}/steps.sh" "set -euo pipefail\n${steps}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KQ_MACHINE_ROOT --unset=KQ_MACHINE_SEED --unset=KQ_IDENTITY
                        "TMPDIR=${by_hand}/tmp" "HOME=${by_hand}" bash steps.sh
                WORKING_DIRECTORY "${by_hand}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "read device setting 257 back" OR
   NOT output MATCHES "hold personal-release" OR NOT output MATCHES "saved settings: stored \"Duplex\"" OR
   NOT output MATCHES "model \"Zelor Caldra 83\" \\(product DQ83, family 8434\\)")
  message(FATAL_ERROR "README.md's by-hand steps failed (${result}):\n${steps}\n${output}")
endif()
file(GLOB roots "${by_hand}/tmp/*")
file(GLOB settings "${by_hand}/tmp/*/output/settings.zpf")
list(LENGTH settings written)
if(NOT written EQUAL 2)
  message(FATAL_ERROR "README.md's by-hand steps wrote no settings file under ${roots}:\n${output}")
endif()
message(STATUS "README.md's by-hand steps: ok")

include(${CMAKE_CURRENT_LIST_DIR}/ExampleFailures.cmake)
kq_example_failures("${WORK}/example" "${SOURCE}" "${WORK}/failures" "${prefix}/lib/Zelor/Product Data/kqOBYCQD.cab")
# The prefix and the built examples stay for the I/O fault run (IOFaultRun).
file(GLOB scratch "${WORK}/*")
list(REMOVE_ITEM scratch "${prefix}" "${WORK}/example")
file(REMOVE_RECURSE ${scratch})
message(STATUS "installed package: ok")
