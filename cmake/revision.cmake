# Writes the revision the program carries into OUT: the number its package takes
# (scripts/package-version.sh --revision), empty outside a git checkout. Run at every build; the
# file is written only when the revision changed, so a new commit compiles one source again.
execute_process(COMMAND bash "${SOURCE}/scripts/package-version.sh" --revision
                WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE status OUTPUT_VARIABLE revision ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT revision MATCHES "^r[0-9.]+$")
  set(revision "")
endif()
set(text "// Written by the build (cmake/revision.cmake): the revision of the sources.\n#define MEROVIN_REVISION \"${revision}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
