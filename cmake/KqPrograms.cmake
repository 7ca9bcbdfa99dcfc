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
