# What a Linux desktop expects of an installed program besides bin/ and share/picturon:
# the menu entry, the icon, the AppStream metainfo, the .gdf file type, manual pages,
# bash completion and the package's documents; and the Debian package made by CPack
# (scripts/package).
include(GNUInstallDirs)
set(picturon_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

install(FILES ${picturon_desktop}/de.morbel.Picturon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${picturon_desktop}/de.morbel.Picturon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${picturon_desktop}/de.morbel.Picturon.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME de.morbel.Picturon.xml)
install(DIRECTORY ${picturon_desktop}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${picturon_desktop}/picturon-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME picturon-cli)

# Manual pages and the change log are installed compressed, without time stamps, so the
# package's bytes depend on its sources only.
set(picturon_compressed)
foreach(file picturon.1 picturon-cli.1 changelog)
  set(compressed ${CMAKE_BINARY_DIR}/desktop/${file}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
    COMMAND sh -c "gzip -9nc '${picturon_desktop}/${file}' > '${compressed}'"
    DEPENDS ${picturon_desktop}/${file} VERBATIM)
  list(APPEND picturon_compressed ${compressed})
endforeach()
add_custom_target(picturon_compressed_docs ALL DEPENDS ${picturon_compressed})
install(FILES ${CMAKE_BINARY_DIR}/desktop/picturon.1.gz ${CMAKE_BINARY_DIR}/desktop/picturon-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${picturon_desktop}/copyright ${CMAKE_BINARY_DIR}/desktop/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/picturon)

# The version the program shows is the package's version.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/core/ProgramVersion.h picturon_version_line
     REGEX "ProgramVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" picturon_version "${picturon_version_line}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picturon)
set(CPACK_PACKAGE_VERSION ${picturon_version})
set(CPACK_PACKAGE_CONTACT "Morbel <info@morbel.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build static web photo galleries")
# CPack puts the summary first and indents the rest; an empty line ends a paragraph.
set(CPACK_PACKAGE_DESCRIPTION
    "Picturon keeps photo galleries in one local database and writes each of them
as a folder of HTML pages and JPEG pictures that any web browser shows
without a server, then uploads the folder by FTP. A gallery holds up to 72
pictures on six pages, each with a title and a description in two languages.

picturon-cli does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.morbel.de/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; Qt's plugins are loaded at run
# time, so the SVG icons and the platform plugins are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
# Without a Secret Service FTP passwords last one session only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
