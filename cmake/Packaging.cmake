# What "cmake --install" puts where, and the Debian package CPack makes of it.
#
# The editor finds its shipped files in "data" beside its executable, the executable resolved
# through any symbolic link, so both live in lib/scrivlet and bin/ holds only a link to it.
# Whatever folder the command starts in, the file names given to it are made absolute before
# it makes its own folder current.

include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP_PROGRAM gzip REQUIRED)

set(scrivlet_private_dir lib/scrivlet)
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS scrivlet RUNTIME DESTINATION ${scrivlet_private_dir})
install(DIRECTORY data/ DESTINATION ${scrivlet_private_dir}/data)

file(MAKE_DIRECTORY ${packaging_dir}/bin)
file(CREATE_LINK ../${scrivlet_private_dir}/scrivlet ${packaging_dir}/bin/scrivlet SYMBOLIC)
install(FILES ${packaging_dir}/bin/scrivlet DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES packaging/scrivlet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.scrivlet.scrivlet.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop's icons are drawn by the same script, from the same drawing, as the window icon.
set(icon_sizes 16 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
    list(APPEND icon_files ${packaging_dir}/hicolor/${size}x${size}/apps/scrivlet.png)
endforeach()
list(APPEND icon_files ${packaging_dir}/hicolor/scalable/apps/scrivlet.svg)
add_custom_command(OUTPUT ${icon_files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-icons.py
        --hicolor ${packaging_dir}/hicolor
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icons.py
    COMMENT "Drawing the desktop's icons"
    VERBATIM)
install(DIRECTORY ${packaging_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page carries the project's version and is installed compressed, as man expects.
set(VERSION ${PROJECT_VERSION})
configure_file(packaging/scrivlet.1 ${packaging_dir}/scrivlet.1 @ONLY)
add_custom_command(OUTPUT ${packaging_dir}/scrivlet.1.gz
    COMMAND sh -c "${GZIP_PROGRAM} -9n < \"$1\" > \"$2\"" sh
        ${packaging_dir}/scrivlet.1 ${packaging_dir}/scrivlet.1.gz
    DEPENDS ${packaging_dir}/scrivlet.1
    VERBATIM)
install(FILES ${packaging_dir}/scrivlet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian asks every package for a compressed change log in its documentation folder.
configure_file(packaging/changelog ${packaging_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging_dir}/changelog.gz
    COMMAND sh -c "${GZIP_PROGRAM} -9n < \"$1\" > \"$2\"" sh
        ${packaging_dir}/changelog ${packaging_dir}/changelog.gz
    DEPENDS ${packaging_dir}/changelog
    VERBATIM)
install(FILES ${packaging_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/scrivlet)

add_custom_target(scrivlet_desktop_files ALL
    DEPENDS ${icon_files} ${packaging_dir}/scrivlet.1.gz ${packaging_dir}/changelog.gz)

set(CPACK_PACKAGE_NAME scrivlet)
set(CPACK_PACKAGE_VENDOR "The Scrivlet developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor for programmers")
# Debian shows the description's lines as they stand: at most 80 characters each.
set(CPACK_PACKAGE_DESCRIPTION
    "Scrivlet edits program source and other text files: many files open at once,
listed by folder; syntax-coloured views with a gutter for bookmarks and
breakpoints; find and replace in a document or across a folder tree; key
bindings, menus and Python functions bound to one vocabulary of text commands,
every command logged and recordable as a macro.")
set(CPACK_PACKAGE_CONTACT "The Scrivlet developers <scrivlet@example.org>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default fonts are DejaVu's; without them every start warns of a substituted font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The file chooser asks zenity; without it the editor falls back to a prompt in its window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS zenity)
include(CPack)
