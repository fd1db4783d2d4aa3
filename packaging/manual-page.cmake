# Writes the manual page OUT from the page IN of the sources, its version the build's: the program's
# version (VERSION) and the revision the build gave the program (REVISION_HEADER, the header
# cmake/revision.cmake writes), as `merovin --version` says them ("Merovin 2026.1.0+r10908").
file(READ "${IN}" page)
set(revision "")
if(EXISTS "${REVISION_HEADER}")
  file(STRINGS "${REVISION_HEADER}" line REGEX "#define MEROVIN_REVISION ")
  string(REGEX REPLACE ".*MEROVIN_REVISION \"([^\"]*)\".*" "\\1" revision "${line}")
endif()
set(release "${VERSION}")
if(revision)
  set(release "${VERSION}+${revision}")
endif()
string(REPLACE "@MEROVIN_RELEASE@" "${release}" page "${page}")
file(WRITE "${OUT}" "${page}")
