# Read by cpack when it makes the package. The Depends field takes the libraries that
# dpkg-shlibdeps finds for the package's executable and the web engine module it loads: CPack's
# own way runs a file-type check on every file of the package, seconds spent on page templates and
# base data.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_PACKAGE_CONTACT STREQUAL "")
    message(FATAL_ERROR "The package names no maintainer: make it with scripts/package.sh --maintainer \"Name <address>\"")
  endif()
  set(_work "${CPACK_MEROVIN_SHLIBDEPS_DIR}")
  file(MAKE_DIRECTORY "${_work}/debian")
  file(TOUCH "${_work}/debian/control")
  execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_MEROVIN_EXECUTABLE}" "${CPACK_MEROVIN_WEB_MODULE}" WORKING_DIRECTORY "${_work}"
                  OUTPUT_VARIABLE _found ERROR_VARIABLE _errors RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0 OR NOT _found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no libraries for ${CPACK_MEROVIN_EXECUTABLE}: ${_errors}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
endif()
