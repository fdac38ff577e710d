# The Debian package, built by cpack -G DEB in a build configured for it (scripts/package-deb.sh
# does both and checks the result with lintian). Qt's libraries are declared by dpkg-shlibdeps
# from the program's own links; the archivers it runs, and Qt's screen plug-ins, by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Kelvo project <kelvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archive manager for ZIP files")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvo shows the members of a ZIP archive in a sortable list (details,\n"
    "icon, name and text views) and adds, extracts and deletes members, marks\n"
    "them by name, shows their text and edits the archive comment. Every\n"
    "operation is a command line for Info-ZIP zip and unzip.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelvo.example.org/source)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zip, unzip, qt6-qpa-plugins")

# Debian's copyright statement and the changelog of a native package, in the package's doc
# folder.
set(KELVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kelvo)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog
                           > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
                   COMMENT "Compressing the changelog")
add_custom_target(kelvo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${KELVO_DOC_DIR})

include(CPack)
