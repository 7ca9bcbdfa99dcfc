# The public headers of the packaged libraries: every header of a library
# that the code of a deliverable other than a library includes (a program,
# an example), every header a host of the libraries uses (SEEDS), and every
# project header those include, followed through quoted includes. A library
# including another's header makes it no more public. The rest of a
# library's headers stays in the source tree.
# Includes are written from an include root, so an include's text is also
# the path the header is installed under, and its folder names the
# deliverable it belongs to. Used at install time, so moved or added headers
# need no list edits.
#
#   kq_public_headers(<out> ROOTS <dir>... SOURCE <dir> OWNERS <owner>|<folder>...
#                     LIBRARIES <owner>... [SEEDS <header>...])
#
# ROOTS are the include roots in look-up order; SOURCE is the source root
# whose folders OWNERS give to the deliverables (a folder below SOURCE, as
# an include path names it: "platform", "platform/afx"; a file belongs to
# the longest folder it lies in); LIBRARIES are the owners whose headers are
# installed; SEEDS are headers named by their include paths. <out> receives "<root-relative path>|<file>" entries, sorted.
# An include that no root holds is an error.
cmake_policy(VERSION 3.20)

# Sets <out> to the file an include names, searched in the roots in order,
# or to "" when no root holds it.
function(kq_find_include out name)
  foreach(root IN LISTS ARGN)
    if(EXISTS "${root}/${name}" AND NOT IS_DIRECTORY "${root}/${name}")
      set(${out} "${root}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(kq_public_headers out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE" "ROOTS;OWNERS;LIBRARIES;SEEDS")
  if(NOT arg_ROOTS OR NOT arg_SOURCE OR NOT arg_OWNERS OR NOT arg_LIBRARIES)
    message(FATAL_ERROR "kq_public_headers: ROOTS, SOURCE, OWNERS and LIBRARIES are required")
  endif()

  # The owners' folders, longest first, and the top-level folders to read.
  set(by_length)
  set(tops)
  foreach(entry IN LISTS arg_OWNERS)
    string(REGEX REPLACE "^[^|]*\\|" "" folder "${entry}")
    string(LENGTH "${folder}" length)
    math(EXPR key "100000 - ${length}")
    list(APPEND by_length "${key}|${entry}")
    string(REGEX REPLACE "/.*" "" top "${folder}")
    list(APPEND tops "${top}")
  endforeach()
  list(SORT by_length)
  list(TRANSFORM by_length REPLACE "^[0-9]+\\|" "")
  list(REMOVE_DUPLICATES tops)

  # The owner of a path below the source root, looked up once a folder.
  macro(kq_owner_of result path)
    get_filename_component(kq_directory "${path}" DIRECTORY)
    if(NOT DEFINED "kq_owner_of_${kq_directory}")
      set("kq_owner_of_${kq_directory}" "")
      foreach(kq_entry IN LISTS by_length)
        string(REGEX REPLACE "\\|.*" "" kq_owner "${kq_entry}")
        string(REGEX REPLACE "^[^|]*\\|" "" kq_folder "${kq_entry}")
        if(kq_directory STREQUAL kq_folder OR kq_directory MATCHES "^${kq_folder}/")
          set("kq_owner_of_${kq_directory}" "${kq_owner}")
          break()
        endif()
      endforeach()
    endif()
    set(${result} "${kq_owner_of_${kq_directory}}")
  endmacro()

  # The headers of a library that a program's or an example's code includes.
  set(pending)
  set(include_regex "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(top IN LISTS tops)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${arg_SOURCE}" "${arg_SOURCE}/${top}/*.h"
         "${arg_SOURCE}/${top}/*.hpp" "${arg_SOURCE}/${top}/*.c" "${arg_SOURCE}/${top}/*.cpp"
         "${arg_SOURCE}/${top}/*.inc")
    foreach(source IN LISTS sources)
      kq_owner_of(owner "${source}")
      if(owner STREQUAL "" OR owner IN_LIST arg_LIBRARIES)
        continue()
      endif()
      file(STRINGS "${arg_SOURCE}/${source}" includes REGEX "${include_regex}")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "${include_regex}([^\"]*)\".*" "\\1" name "${line}")
        if(NOT name MATCHES "/")
          continue()
        endif()
        kq_owner_of(used_owner "${name}")
        if(used_owner STREQUAL "" OR NOT used_owner IN_LIST arg_LIBRARIES)
          continue()
        endif()
        kq_find_include(found "${name}" ${arg_ROOTS})
        if(found STREQUAL "")
          message(FATAL_ERROR "${arg_SOURCE}/${source}: include \"${name}\" is under no include root")
        endif()
        list(APPEND pending "${name}|${found}")
      endforeach()
    endforeach()
  endforeach()
  foreach(name IN LISTS arg_SEEDS)
    kq_find_include(found "${name}" ${arg_ROOTS})
    if(found STREQUAL "")
      message(FATAL_ERROR "host header \"${name}\" is under no include root")
    endif()
    list(APPEND pending "${name}|${found}")
  endforeach()
  list(REMOVE_DUPLICATES pending)

  set(done)
  set(seen)
  while(pending)
    list(POP_FRONT pending entry)
    string(REGEX REPLACE "\\|.*" "" relative "${entry}")
    if(relative IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${relative}")
    list(APPEND done "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" file "${entry}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
      if(name IN_LIST seen)
        continue()
      endif()
      kq_find_include(found "${name}" ${arg_ROOTS})
      if(found STREQUAL "")
        message(FATAL_ERROR "${file}: include \"${name}\" is under no include root")
      endif()
      list(APPEND pending "${name}|${found}")
    endforeach()
  endwhile()
  list(SORT done)
  set(${out} "${done}" PARENT_SCOPE)
endfunction()

# Copies the selected headers under <destination>, each at its include path.
#
#   kq_install_public_headers(<destination> <kq_public_headers arguments>)
function(kq_install_public_headers destination)
  kq_public_headers(headers ${ARGN})
  foreach(entry IN LISTS headers)
    string(REGEX REPLACE "\\|.*" "" relative "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" file "${entry}")
    get_filename_component(folder "${relative}" DIRECTORY)
    file(INSTALL DESTINATION "${destination}/${folder}" TYPE FILE FILES "${file}")
  endforeach()
endfunction()

# The headers under <folder> that only include another header (comments,
# blank lines, "#pragma once" and an include guard aside): a header kept at
# a former path. The package keeps one path per header, so it holds none.
#
#   kq_forwarding_headers(<out> <folder>)
function(kq_forwarding_headers out folder)
  file(GLOB_RECURSE headers RELATIVE "${folder}" "${folder}/*.h" "${folder}/*.def" "${folder}/*.hpp")
  list(SORT headers)
  set(forwarders)
  foreach(header IN LISTS headers)
    file(READ "${folder}/${header}" text)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[ \t]*#[ \t]*pragma[ \t]+once[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[ \t]*#[ \t]*(ifndef[ \t]+[A-Za-z0-9_]+|define[ \t]+[A-Za-z0-9_]+|endif)[ \t]*(\n|$)" "" text "${text}")
    string(STRIP "${text}" text)
    if(text MATCHES "^#[ \t]*include[ \t]*[\"<][^\">\n]+[\">]$")
      list(APPEND forwarders "${header}")
    endif()
  endforeach()
  set(${out} "${forwarders}" PARENT_SCOPE)
endfunction()
