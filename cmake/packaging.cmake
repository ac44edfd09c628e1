# `cmake --build <build> --target package` makes clinical-veltaris_<version>_amd64.deb from the
# install rules, under /usr. It packs what the build already made; nothing is rebuilt for it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clinical-veltaris)
set(CPACK_PACKAGE_VENDOR "Clinical Veltaris")
set(CPACK_PACKAGE_CONTACT "Clinical Veltaris <packages@clinicalveltaris.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "AI-assisted reading of clinical practice guidelines")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A desktop program, with an Italian interface, that helps clinicians and\n"
       "guideline analysts read clinical practice guidelines (PDF, Word) and related\n"
       "documents (PDF, Word, Excel) with Google's Gemini API: overviews, missing\n"
       "head-to-head trials, drugs with the same recommendation grade, points of\n"
       "agreement between guidelines, references in the other documents and answers\n"
       "to free questions with citations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the program, not its debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries the binary links: Qt loads its platform plugins at run time, and its own
# texts (the file dialog, the text panes' menus) in Italian from its translations; the text
# recogniser is opened when the first scanned page is read, with the Italian and English data and
# the orientation data (a package installed without its recommendations must still read scans),
# and every request to the service is HTTPS with the certificate checked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libtesseract${VELTARIS_TESSERACT_SOVERSION}, tesseract-ocr-ita, tesseract-ocr-eng, tesseract-ocr-osd, ca-certificates")
# A credential store keeps the key between runs; the emoji font draws the buttons' symbols; the
# Italian and English word lists tell the specialist terms of an answer's claims, which the claim
# check then looks for on the cited page. The program runs without any of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, fonts-noto-color-emoji, witalian, wamerican")

# The licence and the release history, where Debian keeps them for every package: the copyright
# file in the machine-readable format, the changelog compressed without a time stamp so that two
# builds of one release give the same bytes.
find_program(GZIP gzip REQUIRED)
set(VELTARIS_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(
  OUTPUT ${VELTARIS_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog
  COMMAND ${GZIP} -9 --no-name --force ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  VERBATIM)
add_custom_target(veltaris_changelog ALL DEPENDS ${VELTARIS_CHANGELOG_GZ})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${VELTARIS_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

include(CPack)
