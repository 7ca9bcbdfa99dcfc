# Row tables: plain C++ constant data that scripts/gen_rows.py writes into the
# build tree from the data files their library's manifest names (the
# row_tables.json beside the library's CMakeLists.txt, listed by the index
# scripts/row_tables.json), after checking their rows, keys and counts.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(KQ_ROW_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen_rows.py)
# The modules the generator imports.
set(KQ_ROW_MODULES ${CMAKE_CURRENT_LIST_DIR}/row_files.py ${CMAKE_CURRENT_LIST_DIR}/rule_rows.py
    ${CMAKE_CURRENT_LIST_DIR}/page_rows.py ${CMAKE_CURRENT_LIST_DIR}/ticket_rows.py
    ${CMAKE_CURRENT_LIST_DIR}/id_rows.py)
set(KQ_ROW_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/row_tables.json)
set(KQ_ROW_OUTPUT_DIR ${CMAKE_BINARY_DIR}/generated)

# kq_add_row_tables(<target> <table>...): compiles the files of the manifest's
# tables into <target>. They are written again whenever the table's data file,
# the manifest or the generator changes; a faulty table fails the build.
function(kq_add_row_tables target)
  set(generator ${Python3_EXECUTABLE} ${KQ_ROW_GENERATOR} --manifest ${KQ_ROW_MANIFEST} --root ${PROJECT_SOURCE_DIR})
  foreach(table ${ARGN})
    execute_process(COMMAND ${generator} --list ${table}
                    OUTPUT_VARIABLE listing ERROR_VARIABLE problem RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Row table ${table}: ${problem}")
    endif()
    string(REPLACE "\n" ";" listing "${listing}")
    set(inputs)
    set(outputs)
    foreach(line IN LISTS listing)
      if(line MATCHES "^manifest:(.+)$")
        # The table's own manifest: a change writes the table again and, as it
        # may name other files, configures again.
        list(APPEND inputs ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
      elseif(line MATCHES "^input:(.+)$")
        set(input ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
        list(APPEND inputs ${input})
        # A rule table's member list names its generated files.
        if(input MATCHES "/members\\.tsv$")
          set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
        endif()
      elseif(line MATCHES "^output:(.+)$")
        list(APPEND outputs ${KQ_ROW_OUTPUT_DIR}/${CMAKE_MATCH_1})
      elseif(line MATCHES "^glob:(.+)$")
        # A folder of files (page files): a new file configures again.
        file(GLOB globbed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
      endif()
    endforeach()
    # A table that a second program of the folder uses too is generated once.
    if(NOT TARGET kq_rows_${table})
      add_custom_command(OUTPUT ${outputs}
        COMMAND ${generator} --table ${table} --out-dir ${KQ_ROW_OUTPUT_DIR}
        DEPENDS ${inputs} ${KQ_ROW_MANIFEST} ${KQ_ROW_GENERATOR} ${KQ_ROW_MODULES}
        COMMENT "Generating the ${table} rows"
        VERBATIM)
      # A target of its own, without dependencies, lets the generator run at the
      # start of a build (not after the libraries <target> links) and from a
      # folder other than the target's.
      add_custom_target(kq_rows_${table} DEPENDS ${outputs})
    endif()
    target_sources(${target} PRIVATE ${outputs})
    # Each generated file names its tables alike (kPool, kFeatures0, ...) at
    # file scope: compiled alone, outside the unity build's batches.
    set_source_files_properties(${outputs} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    add_dependencies(${target} kq_rows_${table})
  endforeach()
  # An index that names other manifests changes the rules above.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KQ_ROW_MANIFEST})
endfunction()
