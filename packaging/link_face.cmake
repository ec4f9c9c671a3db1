# Install-time part of the install: the assets' text face is a link to the system's (the package depends on
# fonts-wqy-microhei). Relative where both lie under the prefix, as Debian wants links inside /usr, absolute
# otherwise. Set before it runs: tessarind_face.
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
set(font_dir "${prefix}/share/tessarind/assets/font")
string(FIND "${tessarind_face}" "${prefix}/" at)
if(at EQUAL 0)
  file(RELATIVE_PATH target "${font_dir}" "${tessarind_face}")
else()
  set(target "${tessarind_face}")
endif()
file(MAKE_DIRECTORY "$ENV{DESTDIR}${font_dir}")
file(CREATE_LINK "${target}" "$ENV{DESTDIR}${font_dir}/default.ttc" SYMBOLIC)
message(STATUS "Linking: $ENV{DESTDIR}${font_dir}/default.ttc -> ${target}")
