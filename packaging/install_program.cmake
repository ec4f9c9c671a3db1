# Install-time part of the install: puts the program in games/ under a /usr prefix (as Debian places games)
# and in bin/ under any other, and writes the menu entry with the program's installed path. Set before it
# runs: tessarind_exe, tessarind_strip, tessarind_desktop_in, tessarind_stage.
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(bindir games)
else()
  set(bindir bin)
endif()
file(INSTALL DESTINATION "${prefix}/${bindir}" TYPE EXECUTABLE FILES "${tessarind_exe}")
if(CMAKE_INSTALL_DO_STRIP AND tessarind_strip)
  execute_process(COMMAND "${tessarind_strip}" --remove-section=.comment "$ENV{DESTDIR}${prefix}/${bindir}/tessarind"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

set(TESSARIND_EXEC "${prefix}/${bindir}/tessarind")
if(TESSARIND_EXEC MATCHES " ")
  set(TESSARIND_EXEC "\"${TESSARIND_EXEC}\"")  # the entry's quoting of a path with spaces
endif()
configure_file("${tessarind_desktop_in}" "${tessarind_stage}/com.korvane.tessarind.desktop" @ONLY)
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE
     FILES "${tessarind_stage}/com.korvane.tessarind.desktop")
