# The Debian package, made from the build tree by scripts/package.sh (cpack -G DEB):
#   /opt/merovin                 the program folder as the build lays it out, read-only
#   /usr/bin/merovin             the launcher: a program folder of each user's own (packaging/merovin.sh)
#   /usr/share/applications      the menu entry, with its icon and manual page
#   /usr/share/doc/merovin       the manual (README.md and docs/, laid out as in the sources, so its
#                                links lead from file to file there too), the copyright and change log
# The install rules serve the package only: everything goes below the package's root.

set(_pkg opt/merovin)
set(_src ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS merovin RUNTIME DESTINATION ${_pkg})
# The web engine's module, which the program loads beside itself with the first web page it shows.
install(TARGETS merovin_web LIBRARY DESTINATION ${_pkg})
# What the build copies into the program folder (page templates, map pages, CSV templates and
# mapping files), from where it copies them, and the base data it writes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${_pkg})
install(DIRECTORY ${MEROVIN_PROGRAM_DIR}/Kihon DESTINATION ${_pkg})
# The map library beside the map pages is Debian's own, linked where the build copies it.
install(CODE "
  set(_leaflet \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_pkg}/Map/leaflet\")
  file(MAKE_DIRECTORY \"\${_leaflet}\")
  foreach(_f leaflet.js leaflet.css images)
    file(CREATE_LINK \"${MEROVIN_LEAFLET_DIR}/\${_f}\" \"\${_leaflet}/\${_f}\" SYMBOLIC)
  endforeach()")

install(PROGRAMS ${_src}/merovin.sh DESTINATION usr/bin RENAME merovin)
install(FILES ${_src}/merovin.desktop DESTINATION usr/share/applications)
install(FILES ${_src}/merovin.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
install(FILES ${_src}/copyright DESTINATION usr/share/doc/merovin)
# The manual is read where it lies, so it stays uncompressed. Every page of docs/ is taken as it is
# when the package is made, a page added later too.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION usr/share/doc/merovin)
install(CODE "
  file(GLOB _pages LIST_DIRECTORIES false \"${PROJECT_SOURCE_DIR}/docs/*.md\")
  if(_pages)
    file(INSTALL \${_pages} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/usr/share/doc/merovin/docs\"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()")
install(FILES ${_src}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME merovin)

# The manual page, its version the build's (packaging/manual-page.cmake), and the package's change
# log, compressed without time stamps. The log's date is
# SOURCE_DATE_EPOCH when set (scripts/package.sh sets it to the last commit's), so the same
# sources give the same package.
# The maintainer is whoever makes the package (scripts/package.sh asks for one): no address of
# nobody's stands in the control file.
set(MEROVIN_PACKAGE_MAINTAINER "" CACHE STRING "Maintainer field of the Debian package")
# The package's version is the program's and the revision of the commit it is made from
# (scripts/package-version.sh: "2026.1.0+r1234"), so that a package of a later commit sorts after
# it and apt offers it as an upgrade.
set(MEROVIN_PACKAGE_VERSION "${PROJECT_VERSION}" CACHE STRING "Version field of the Debian package")
install(CODE "
  set(_doc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/doc/merovin\")
  set(_man \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/man/man1\")
  file(MAKE_DIRECTORY \"\${_doc}\" \"\${_man}\")
  string(TIMESTAMP _date \"%a, %d %b %Y %H:%M:%S +0000\" UTC)
  file(WRITE \"\${_doc}/changelog\" \"merovin (${MEROVIN_PACKAGE_VERSION}) stable; urgency=medium\\n\\n  * Merovin ${MEROVIN_PACKAGE_VERSION}.\\n\\n -- ${MEROVIN_PACKAGE_MAINTAINER}  \${_date}\\n\")
  execute_process(COMMAND gzip -9nf \"\${_doc}/changelog\" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DIN=${_src}/merovin.1\" \"-DOUT=\${_man}/merovin.1\"
                          \"-DVERSION=${PROJECT_VERSION}\" \"-DREVISION_HEADER=${PROJECT_BINARY_DIR}/src/app/revision/merovin_revision.h\"
                          -P \"${CMAKE_CURRENT_LIST_DIR}/manual-page.cmake\" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND gzip -9nf \"\${_man}/merovin.1\" COMMAND_ERROR_IS_FATAL ANY)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merovin)
set(CPACK_PACKAGE_VERSION ${MEROVIN_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${MEROVIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inheritance-tax valuation of standard land (Japan)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Merovin prepares what the tax office commissions for the inheritance-tax
valuation of standard land in Japan: the appraisal reports page by page, the
case databases, survey sheets, expert-opinion worksheets, tax-office documents,
their prints (preview, PDF, printer) and the exchange formats. Every text it
shows is Japanese.
.
Each user gets a program folder of their own (~/.local/share/Merovin) that
holds the settings and data folders; upgrading or removing the package leaves
those folders as they are.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES TRUE)
# The libraries the program links, as dpkg-shlibdeps finds them (packaging/cpack_project.cmake),
# and what it reaches otherwise: the Qt platform, picture and translation plugins, the fonts its
# forms print in, MeCab's dictionary for readings, the map library of the map pages and xdg-open.
set(CPACK_PROJECT_CONFIG_FILE ${_src}/cpack_project.cmake)
set(CPACK_MEROVIN_EXECUTABLE ${MEROVIN_PROGRAM_DIR}/merovin)
set(CPACK_MEROVIN_WEB_MODULE ${MEROVIN_PROGRAM_DIR}/merovin-web.so)
set(CPACK_MEROVIN_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/package-shlibdeps)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-ipafont, mecab-ipadic-utf8, libjs-leaflet, xdg-utils")
# Printing to a queue needs CUPS; .xls and password-protected workbooks need the spreadsheet engine;
# sane-utils sets up the scanners that scanning uses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, libreoffice-calc-nogui, python3-uno, sane-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# /opt is the system's: its entry is taken out of the package (packaging/leave_system_folders.py,
# run by scripts/package.sh) and the preinst makes it where a system has none.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_src}/preinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
