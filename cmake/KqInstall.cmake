# What `cmake --install` puts under the prefix: the shared libraries
# (lib/), their public headers (include/, at the paths the sources include
# them by), the CMake package "kq" with imported targets kq::<library>
# (lib/cmake/kq/) and a pkg-config file per library (lib/pkgconfig/).
include(CMakePackageConfigHelpers)

# The packaged libraries, lowest first. Each marks its exports with
# <NAME>_API (KQUTIL_API for kqutil); a library that has no target yet is
# left out.
set(KQ_PACKAGE_CANDIDATES kqplatform kqutil kqcore kqgui kqcoms)
set(KQ_PACKAGE_DESCRIPTION_kqplatform "The Windows facilities of the kq libraries, on Linux")
set(KQ_PACKAGE_DESCRIPTION_kqutil "The kq foundation library: utilities and the environment")
set(KQ_PACKAGE_DESCRIPTION_kqcore "The kq print-settings data model")
set(KQ_PACKAGE_DESCRIPTION_kqgui "The kq printer-properties user interface")
set(KQ_PACKAGE_DESCRIPTION_kqcoms "The kq network and USB communication library")

set(KQ_PACKAGE_LIBRARIES)
foreach(library IN LISTS KQ_PACKAGE_CANDIDATES)
  if(TARGET ${library})
    list(APPEND KQ_PACKAGE_LIBRARIES ${library})
  endif()
endforeach()

set(KQ_PACKAGE_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/kq")
set(KQ_PACKAGE_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# Where the public headers are looked for, from the targets themselves: the
# include roots are the libraries' build-tree include directories. A
# packaged library owns the top-level source folders of its sources; every
# other product target (cmake/KqProductTargets.cmake) owns the folders of its
# own sources that no packaged library compiles from, and examples/ is a
# deliverable of its own. Sources generated into the build tree are left out.
set(KQ_HEADER_ROOTS)
foreach(library IN LISTS KQ_PACKAGE_LIBRARIES)
  get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(entry IN LISTS includes)
    if(entry MATCHES "^\\$<BUILD_INTERFACE:(.+)>$")
      list(APPEND KQ_HEADER_ROOTS "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Headers are written for C++17 and found under include/ once installed.
  target_compile_features(${library} INTERFACE cxx_std_17)
endforeach()
list(REMOVE_DUPLICATES KQ_HEADER_ROOTS)
# kq_source_folders(<out> <target>): the folders, below the source root, of
# a target's sources, with those of the object libraries it is made of.
function(kq_source_folders out target)
  set(folders)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    set(sources)
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET ${link})
      get_target_property(link_type ${link} TYPE)
      if(link_type STREQUAL "OBJECT_LIBRARY")
        get_target_property(link_sources ${link} SOURCES)
        get_target_property(link_dir ${link} SOURCE_DIR)
        foreach(source IN LISTS link_sources)
          if(NOT source MATCHES "^\\$<")
            get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${link_dir}")
            list(APPEND sources "${source}")
          endif()
        endforeach()
      endif()
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    string(FIND "${source}" "${PROJECT_BINARY_DIR}/" in_build_tree)
    if(in_build_tree EQUAL 0)
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    get_filename_component(folder "${relative}" DIRECTORY)
    if(folder AND NOT folder MATCHES "^\\.")
      list(APPEND folders "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()
set(KQ_HEADER_OWNERS)
set(kq_library_folders)
foreach(library IN LISTS KQ_PACKAGE_LIBRARIES)
  kq_source_folders(folders ${library})
  list(APPEND kq_library_folders ${folders})
  list(TRANSFORM folders REPLACE "/.*" "")
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    list(APPEND KQ_HEADER_OWNERS "${library}|${folder}")
  endforeach()
endforeach()
kq_product_targets(kq_header_users)
foreach(target IN LISTS kq_header_users)
  if(target IN_LIST KQ_PACKAGE_LIBRARIES)
    continue()
  endif()
  kq_source_folders(folders ${target})
  foreach(folder IN LISTS folders)
    if(NOT folder IN_LIST kq_library_folders)
      list(APPEND KQ_HEADER_OWNERS "${target}|${folder}")
    endif()
  endforeach()
endforeach()
list(APPEND KQ_HEADER_OWNERS "examples|examples")
list(JOIN KQ_PACKAGE_LIBRARIES " " KQ_PACKAGE_LIBRARY_NAMES)
list(REMOVE_DUPLICATES KQ_HEADER_ROOTS)

install(TARGETS ${KQ_PACKAGE_LIBRARIES} EXPORT kqTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The header set is chosen when installing, so it always follows the sources.
function(kq_quoted_list out)
  set(quoted "")
  foreach(item IN LISTS ARGN)
    string(APPEND quoted " [==[${item}]==]")
  endforeach()
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()
kq_quoted_list(roots ${KQ_HEADER_ROOTS})
kq_quoted_list(owners ${KQ_HEADER_OWNERS})
kq_quoted_list(libraries ${KQ_PACKAGE_LIBRARIES})
# The headers a host uses besides what the programs and examples include.
set(KQ_HOST_HEADERS_FILE ${CMAKE_CURRENT_LIST_DIR}/HostHeaders.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KQ_HOST_HEADERS_FILE})
file(STRINGS ${KQ_HOST_HEADERS_FILE} kq_host_lines)
set(kq_host_headers)
foreach(line IN LISTS kq_host_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND kq_host_headers "${line}")
  endif()
endforeach()
kq_quoted_list(seeds ${kq_host_headers})
install(CODE "include([==[${CMAKE_CURRENT_LIST_DIR}/KqPublicHeaders.cmake]==])
kq_install_public_headers(\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\"
  ROOTS${roots} SOURCE [==[${PROJECT_SOURCE_DIR}]==] OWNERS${owners} LIBRARIES${libraries} SEEDS${seeds})")

install(EXPORT kqTargets NAMESPACE kq:: FILE kqTargets.cmake DESTINATION ${KQ_PACKAGE_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kqConfig.cmake.in
  ${PROJECT_BINARY_DIR}/kqConfig.cmake
  INSTALL_DESTINATION ${KQ_PACKAGE_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kqConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kqConfig.cmake ${PROJECT_BINARY_DIR}/kqConfigVersion.cmake
  DESTINATION ${KQ_PACKAGE_CMAKEDIR})

# pkg-config: Requires names the packaged libraries a library links publicly;
# its other public links become Libs. Private dependencies stay out, the
# libraries being shared and no public header including theirs.
foreach(library IN LISTS KQ_PACKAGE_LIBRARIES)
  set(KQ_PC_NAME ${library})
  set(KQ_PC_DESCRIPTION "${KQ_PACKAGE_DESCRIPTION_${library}}")
  if(NOT KQ_PC_DESCRIPTION)
    set(KQ_PC_DESCRIPTION "The kq library ${library}")
  endif()
  set(requires)
  set(libs "-L\${libdir} -l${library}")
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  if(NOT links)
    set(links)
  endif()
  foreach(link IN LISTS links)
    if(link IN_LIST KQ_PACKAGE_LIBRARIES)
      list(APPEND requires ${link})
    elseif(link STREQUAL "Threads::Threads")
      string(APPEND libs " -pthread")
    elseif(link MATCHES "^[A-Za-z0-9_+.-]+$" AND NOT TARGET ${link})
      string(APPEND libs " -l${link}")
    else()
      message(FATAL_ERROR "${library}: no pkg-config form for its public link \"${link}\"")
    endif()
  endforeach()
  list(JOIN requires ", " KQ_PC_REQUIRES)
  set(KQ_PC_LIBS "${libs}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/kq.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc DESTINATION ${KQ_PACKAGE_PKGCONFIGDIR})
endforeach()

if(KQ_BUILD_TESTS)
  add_test(NAME PackagePublicHeaders
    COMMAND ${CMAKE_COMMAND} -DWORK=${PROJECT_BINARY_DIR}/package-headers-test
            -P ${CMAKE_CURRENT_LIST_DIR}/tests/PublicHeadersTest.cmake)
  # The sanitizer flags reach the example too, so it can load the libraries.
  set(example_flags "")
  if(KQ_SANITIZE)
    set(example_flags "-fsanitize=address,undefined -fno-omit-frame-pointer")
  endif()
  find_program(KQ_PKG_CONFIG NAMES pkg-config pkgconf)
  add_test(NAME PackageInstalled
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${PROJECT_BINARY_DIR}/package-installed-test
            -DSOURCE=${PROJECT_SOURCE_DIR} -DCXX=${CMAKE_CXX_COMPILER} -DGENERATOR=${CMAKE_GENERATOR}
            -DCXX_FLAGS=${example_flags} -DPKG_CONFIG=${KQ_PKG_CONFIG} -DLIBRARIES=${KQ_PACKAGE_LIBRARY_NAMES}
            -DPYTHON=${Python3_EXECUTABLE}
            -P ${CMAKE_CURRENT_LIST_DIR}/tests/InstalledPackageTest.cmake)
  set_tests_properties(PackageInstalled PROPERTIES TIMEOUT 300 FIXTURES_SETUP kq_installed_package)
  # The installed examples and a silent install, each run with one of its
  # opens, writes, fsyncs, closes or renames failing (ENOSPC, EIO, or a short
  # write): a sample of them; with KQ_IO_FAULTS_ALL every one on their own
  # documents and records in every way, and every fourth of the rest
  # (tests/IOFaultRun.py; 77: the preloaded library, snmpd or a network
  # namespace is not to be had here).
  set(io_fault_all "")
  set(io_fault_timeout 600)
  if(KQ_IO_FAULTS_ALL)
    set(io_fault_all "--all")
    set(io_fault_timeout 14400)
  endif()
  add_test(NAME IOFaultRun
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/IOFaultRun.py --build ${PROJECT_BINARY_DIR}
            --source ${PROJECT_SOURCE_DIR} --work ${PROJECT_BINARY_DIR}/io-fault-run --cxx ${CMAKE_CXX_COMPILER}
            --generator ${CMAKE_GENERATOR} "--cxx-flags=${example_flags}"
            --installed ${PROJECT_BINARY_DIR}/package-installed-test ${io_fault_all})
  # On the prefix and the examples PackageInstalled leaves.
  set_tests_properties(IOFaultRun PROPERTIES TIMEOUT ${io_fault_timeout} SKIP_RETURN_CODE 77
                       FIXTURES_REQUIRED kq_installed_package)
  # The fault run's own test: planted programs, one passing over a failed
  # write, and snmpd hidden from PATH.
  add_test(NAME IOFaultRunSelfTest
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/IOFaultRunTest.py --source ${PROJECT_SOURCE_DIR}
            --work ${PROJECT_BINARY_DIR}/io-fault-run-test)
  set_tests_properties(IOFaultRunSelfTest PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()

# The LAN-fax phonebook library, loaded by name from kqcore's folder.
if(TARGET kqfpd02)
  install(TARGETS kqfpd02 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
