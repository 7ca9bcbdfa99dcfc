# kq_install_program(<target>): installs a program into bin/ with the run
# path $ORIGIN/../lib and the install prefix's lib folder, so a copy placed
# in a medium still finds the libraries. The prefix is known only when
# installing (cmake --install --prefix), so the program is linked with a
# placeholder of room enough that the install step replaces.
set(KQ_PROGRAM_RPATH_PLACEHOLDER "$ORIGIN/../lib:/kq-install-prefix")
string(REPEAT "/_" 160 kq_room)
string(APPEND KQ_PROGRAM_RPATH_PLACEHOLDER "${kq_room}")

function(kq_install_program target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${KQ_PROGRAM_RPATH_PLACEHOLDER}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    set(kq_program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
    file(RPATH_CHANGE FILE \"\${kq_program}\" OLD_RPATH \"${KQ_PROGRAM_RPATH_PLACEHOLDER}\"
         NEW_RPATH \"$ORIGIN/../lib:\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\")")
endfunction()

# kq_add_dialog_templates(<target> <stem> <template file>...): the dialogs of
# the text templates (scripts/gen_dialogs.py) compiled into <target>, which
# registers them with RegisterDialogTemplates<stem>(module).
set(KQ_DIALOG_GENERATOR ${PROJECT_SOURCE_DIR}/scripts/gen_dialogs.py)
set(KQ_DIALOG_HEADERS ${PROJECT_SOURCE_DIR}/platform/include/platform/windows/WinUser.h
    ${PROJECT_SOURCE_DIR}/platform/include/platform/windows/WinDialog.h
    ${PROJECT_SOURCE_DIR}/platform/include/platform/controls/WinListBox.h
    ${PROJECT_SOURCE_DIR}/platform/include/platform/controls/WinEdit.h)
function(kq_add_dialog_templates target stem)
  set(output ${CMAKE_BINARY_DIR}/generated/dialogs/${stem}DialogTemplates.cpp)
  set(templates)
  foreach(file ${ARGN})
    list(APPEND templates ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(header_options)
  foreach(header ${KQ_DIALOG_HEADERS})
    list(APPEND header_options --header ${header})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/dialogs
    COMMAND ${Python3_EXECUTABLE} ${KQ_DIALOG_GENERATOR} --stem ${stem} ${header_options} --out ${output} ${templates}
    DEPENDS ${templates} ${KQ_DIALOG_GENERATOR} ${KQ_DIALOG_HEADERS}
    COMMENT "Generating the ${stem} dialog templates")
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# kq_add_pictures(<target> <function> <description> PICTURES <name>...): the
# pictures of the description (scripts/draw_pictures.py), named as listed,
# compiled into <target>, which registers them as bitmap resources with
# <function>(module).
set(KQ_PICTURE_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/draw_pictures.py)
set(KQ_RESOURCE_GENERATOR ${PROJECT_SOURCE_DIR}/scripts/embed_resource.py)
function(kq_add_pictures target function description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "PICTURES")
  set(folder ${CMAKE_BINARY_DIR}/generated/pictures/${function})
  set(output ${folder}/${function}.cpp)
  set(bitmaps)
  foreach(name ${arg_PICTURES})
    list(APPEND bitmaps --bitmap ${name}=${folder}/${name}.dib)
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${KQ_PICTURE_SCRIPT} --out ${folder} ${CMAKE_CURRENT_SOURCE_DIR}/${description}
    COMMAND ${Python3_EXECUTABLE} ${KQ_RESOURCE_GENERATOR} --function ${function} ${bitmaps} --output ${output}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${description} ${KQ_PICTURE_SCRIPT} ${KQ_RESOURCE_GENERATOR}
    COMMENT "Drawing the ${function} pictures"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# kq_add_resources(<target> <function> [ICONS <id>=<file.ico>...]
# [BITMAPS <id>=<file.dib>...] [BINARY <type>:<id>=<file>...]): committed
# icon and bitmap files (drawn by
# scripts/draw_pictures.py, checked against their description by ctest) and
# files of a named resource type compiled into <target>, which registers them
# with <function>(module) (scripts/embed_resource.py).
function(kq_add_resources target function)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ICONS;BITMAPS;BINARY")
  set(output ${CMAKE_BINARY_DIR}/generated/resources/${function}.cpp)
  set(options)
  set(inputs)
  foreach(entry ${arg_ICONS})
    string(REGEX REPLACE "^([^=]*)=(.*)$" "\\1=${CMAKE_CURRENT_SOURCE_DIR}/\\2" entry "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
    list(APPEND options --icon ${entry})
    list(APPEND inputs ${file})
  endforeach()
  foreach(entry ${arg_BITMAPS})
    string(REGEX REPLACE "^([^=]*)=(.*)$" "\\1=${CMAKE_CURRENT_SOURCE_DIR}/\\2" entry "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
    list(APPEND options --bitmap ${entry})
    list(APPEND inputs ${file})
  endforeach()
  foreach(entry ${arg_BINARY})
    string(REGEX REPLACE "^([^=]*)=(.*)$" "\\1=${CMAKE_CURRENT_SOURCE_DIR}/\\2" entry "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
    list(APPEND options --binary ${entry})
    list(APPEND inputs ${file})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${KQ_RESOURCE_GENERATOR} --function ${function} ${options} --output ${output}
    DEPENDS ${inputs} ${KQ_RESOURCE_GENERATOR}
    COMMENT "Embedding the ${function} resources"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # Each generated file keeps its arrays to itself.
  set_source_files_properties(${output} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# kq_sort_by_file_name(<list variable>): the sources in the order of their file
# names, whatever folder each is in, so that a library's unity batches (each
# the next KQ_UNITY_BATCH_SIZE files of its list) keep their files when one
# moves to another area folder.
function(kq_sort_by_file_name variable)
  set(keyed)
  foreach(source IN LISTS ${variable})
    get_filename_component(name "${source}" NAME)
    list(APPEND keyed "${name}|${source}")
  endforeach()
  list(SORT keyed)
  set(sorted)
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" source "${entry}")
    list(APPEND sorted "${source}")
  endforeach()
  set(${variable} ${sorted} PARENT_SCOPE)
endfunction()
