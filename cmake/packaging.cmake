# `cmake --build <build> --target package` makes clinical-veltaris_<version>_amd64.deb from the
# install rules, under /usr. It packs what the build already made; nothing is rebuilt for it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clinical-veltaris)
set(CPACK_PACKAGE_VENDOR "Clinical Veltaris")
set(CPACK_PACKAGE_CONTACT "Clinical Veltaris <packages@clinicalveltaris.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "AI-assisted reading of clinical practice guidelines")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A desktop program, with an Italian interface, that helps clinicians and guideline\n"
       "analysts read clinical practice guidelines (PDF, Word) and related documents\n"
       "(PDF, Word, Excel) with Google's Gemini API: overviews, missing head-to-head\n"
       "trials, drugs with the same recommendation grade, points of agreement between\n"
       "guidelines, references in the other documents and answers to free questions\n"
       "with citations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the program, not its debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries the binary links: Qt loads its platform plugins at run time, the text
# recogniser is opened when the first scanned page is read, and every request to the service is
# HTTPS with the certificate checked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libtesseract${VELTARIS_TESSERACT_SOVERSION}, ca-certificates")
# A credential store keeps the key between runs; the emoji font draws the buttons' symbols; the
# language data serve the OCR of scanned pages. The program runs without any of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring | kwalletmanager, fonts-noto-color-emoji, tesseract-ocr-ita, tesseract-ocr-eng")

include(CPack)
