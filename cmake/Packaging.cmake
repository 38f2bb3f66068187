# What `cmake --install` lays out and what `cpack -G DEB` packs: the programs in bin/, the data
# folder in share/pellimore, and the desktop entry, icon, MIME glob and AppStream metadata where
# the desktop looks for them.
include(GNUInstallDirs)

set(PELLIMORE_APP_ID org.pellimore.Pellimore)
set(desktop_files ${PROJECT_SOURCE_DIR}/data/desktop)

foreach(program pellimore pellimore-batch)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The whole data folder as it is when installing, so files added to it need no change here.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pellimore
        PATTERN CMakeLists.txt EXCLUDE
        PATTERN desktop EXCLUDE)

install(FILES ${desktop_files}/${PELLIMORE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_files}/${PELLIMORE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${desktop_files}/${PELLIMORE_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/generated/${PELLIMORE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/generated/${PELLIMORE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_files}/${PELLIMORE_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${PELLIMORE_APP_ID}.xml)

set(CPACK_PACKAGE_NAME pellimore)
set(CPACK_PACKAGE_VENDOR "The Pellimore developers")
set(CPACK_PACKAGE_CONTACT "The Pellimore developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the header of FictionBook 2 e-books")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pellimore)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_PACKAGE_DESCRIPTION
    "Pellimore corrects the title, authors, genres, language, date, identifier and\nversion of .fb2 books (plain or zipped), saves them under names built from\nauthors and title, and re-heads whole batches of books.")
# The libraries the programs link come from dpkg-shlibdeps; the SVG plug-in that draws the icons
# is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# qt6-translations-l10n: Qt's own texts (message box buttons, file dialogs) in Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, qt6-translations-l10n")
include(CPack)
