# Build helpers shared by every folder of the tree.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A base dir makes cached objects of one clone reusable by a fresh clone elsewhere.
  set(_ccache_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
  # Clang stamps a precompiled header with its build time, which ccache cannot hash: without the
  # stamp every source that uses one is cached as well.
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

set(MEROVIN_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# GCC collects its own garbage from 128 MB of heap on, and our batches grow to 0.3-1.1 GB: the
# collections took 2-5 % of a batch's processor time (-ftime-report). Below 1 GB it now keeps what
# it allocated, for about a sixth more memory at a batch's peak. The objects are the same.
add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:--param=ggc-min-expand=100;--param=ggc-min-heapsize=1048576>"
                    "$<$<COMPILE_LANG_AND_ID:C,GNU>:--param=ggc-min-expand=100;--param=ggc-min-heapsize=1048576>")

# lld links the program and the many test executables in a quarter of the default linker's time.
option(MEROVIN_LLD "Link with lld when the compiler can" ON)
if(MEROVIN_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MEROVIN_HAVE_LLD)
  if(MEROVIN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The compiler's hardening, as Debian builds its packages (dpkg-buildflags with every hardening
# feature): the stack protector and stack-clash checks, fortified C library calls, format checks,
# and for the program relocations made read-only and bound at start (MEROVIN_HARDENING_LINK,
# which the program's executable and its web engine module take). Only the hardening flags are taken: optimisation, debug
# information and path maps stay the build's own (a path map would make every clone's objects its
# own in the compiler cache). Fortified calls need optimisation, so the tests (at -O0) go without
# them. Off under the sanitizers and for the fuzz targets, which check more than this.
# MEROVIN_SANITIZE (address,undefined; clang): the program's own code (src/) and the test programs
# that ask for it (MEROVIN_SANITIZE_FLAGS) are built under those sanitizers and every program links
# their runtime; the other tests' own code is built as usual, what it calls of the program being
# checked. The clang tree of CI is built so (scripts/build-clang.sh) for the gesture fuzz.
set(MEROVIN_SANITIZE "" CACHE STRING "Sanitizers for the program's own code (address,undefined), clang")
set(MEROVIN_SANITIZE_FLAGS)
if(MEROVIN_SANITIZE)
  set(MEROVIN_SANITIZE_FLAGS -fsanitize=${MEROVIN_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MEROVIN_SANITIZE})
endif()

option(MEROVIN_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
set(MEROVIN_HARDENING_LINK)
set(_merovin_unfortify)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(MEROVIN_HARDENING AND DPKG_BUILDFLAGS AND NOT MEROVIN_FUZZ AND NOT MEROVIN_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(_hardening_compile)
  foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${_kind}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
      continue()
    endif()
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    foreach(_flag IN LISTS _flags)
      if(_flag MATCHES "^-D_FORTIFY_SOURCE=")
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${_flag}>")
        set(_merovin_unfortify -U_FORTIFY_SOURCE)
      elseif(_flag MATCHES "^(-fstack-protector|-fstack-clash-protection$|-fcf-protection|-Wformat|-Werror=format-security$)")
        list(APPEND _hardening_compile ${_flag})
      elseif(_flag MATCHES "^-Wl,-z,")
        list(APPEND MEROVIN_HARDENING_LINK ${_flag})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _hardening_compile)
  add_compile_options(${_hardening_compile})
  message(STATUS "Hardening: ${_hardening_compile} ${_merovin_unfortify} | link: ${MEROVIN_HARDENING_LINK}")
endif()

# The program is optimised at -O2: -O3 costs a third more compile time for the screens' batches
# and buys nothing measurable in a program that waits on its user and its files. The tests are
# built at -O0, a fifth less compile time than -Og (their batches are mostly GoogleTest's
# templates and a test's own code runs once); what they call stays in the libraries, optimised.
# The warnings that need flow analysis (-Wmaybe-uninitialized and the like) are given up for the
# test sources only (none of them fired there at -Og); the libraries, where they matter, keep them.
foreach(_cfg RELEASE RELWITHDEBINFO)
  string(REGEX REPLACE "(^| )-O[0-9s]( |$)" "\\1-O2\\2" CMAKE_C_FLAGS_${_cfg} "${CMAKE_C_FLAGS_${_cfg}}")
  string(REGEX REPLACE "(^| )-O[0-9s]( |$)" "\\1-O2\\2" CMAKE_CXX_FLAGS_${_cfg} "${CMAKE_CXX_FLAGS_${_cfg}}")
endforeach()
set(MEROVIN_TEST_OPTIMIZE $<$<NOT:$<CONFIG:Debug>>:-O0> ${_merovin_unfortify})
# The screens (the expert-opinion worksheet and its exchange dialogs, the report pages, the survey
# sheets, the case cards, the drawing window, the case selection, the title page and land lists, the
# regional-factor correction) are the costliest batches to compile (large event handlers, at -O2
# mostly inlining and code generation) and their code waits on its user: at -O1 their batches take
# about a quarter less processor time. What they call below them (the store, the grid, the print
# engine, the print runs and the imports) stays at -O2. Each such library adds this to its options.
set(MEROVIN_SCREEN_OPTIMIZE $<$<NOT:$<CONFIG:Debug>>:-O1>)

# Unity builds: the sources of a library are compiled together in batches, so the headers they
# share (the forms layer, the store, Qt) are parsed once per batch instead of once per file.
# Names at file scope must then be unique within a library (anonymous namespaces merge), and each
# source must include what it uses: `python3 scripts/check-batches.py whole alone headers` checks
# both for every library and test program, whatever the batches happen to hold today.
option(MEROVIN_UNITY "Compile the libraries' sources in batches (unity build)" ON)
set(MEROVIN_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# A library of large sources (screens) gets smaller batches, down to 4 sources: touching one screen
# then recompiles about this much source, not eight large screens.
set(MEROVIN_UNITY_BATCH_BYTES 96000 CACHE STRING "Source bytes a library's unity batch aims at")
# Test sources in batches twice as large: a test batch spends much of its time on what every test
# file shares (GoogleTest's templates, the headers of the library under test), and nobody waits on
# one test file's rebuild as on a screen's. Two batches of eight cost a sixth more than one of 16;
# two of 16 and 14 (tests/app's 30 files) 36 s against 30 s for one of 30.
set(MEROVIN_TEST_UNITY_BATCH 32 CACHE STRING "Test sources per unity batch")
# Libraries to compile file by file (none: every folder keeps its file-scope names apart).
set(MEROVIN_UNITY_EXCLUDE)

# Precompiled headers by family, each built once and reused by every target of its kind: the
# Qt-free code, the Qt Widgets code, and the tests of each (with GoogleTest, at the tests' -O0).
# <filesystem>, <fstream>, <set>, <sstream> and <chrono>: parsed on their own they cost a batch
# 0.4-0.7 s, and most batches of the tree and the tests include some of them; held here they add
# 0.03 s to loading the header.
set(_merovin_pch_std
  <algorithm> <chrono> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <unordered_map> <variant> <vector>)
# Only the Qt headers most Qt sources use: a precompiled header is loaded whole by every batch
# that uses it, and all of QtCore, QtGui and QtWidgets (300 MB) took 5 s of processor time to
# load, more than most batches spend on Qt. Each source includes the Qt headers it uses.
set(_merovin_pch_qt <QApplication> <QImage> <QPainter> <QString> <QTimer> <QWidget>)
# GoogleMock is linked for the tests that want it but no test uses it yet: it stays out.
set(_merovin_pch_gtest <gtest/gtest.h>)

function(_merovin_pch_host target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  # Written only when missing or different, so a reconfigure recompiles nothing.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/${target}.cpp CONTENT "// precompiled header host\n")
  add_library(${target} STATIC ${CMAKE_BINARY_DIR}/pch/${target}.cpp)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_compile_options(${target} PRIVATE ${MEROVIN_WARNINGS} ${ARG_OPTIONS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

function(_merovin_pch_targets)
  if(TARGET merovin_pch_std)
    return()
  endif()
  _merovin_pch_host(merovin_pch_std HEADERS ${_merovin_pch_std})
  _merovin_pch_host(merovin_pch_qt HEADERS ${_merovin_pch_std} ${_merovin_pch_qt}
                    LIBS Qt6::Widgets Qt6::PrintSupport)
endfunction()

function(_merovin_pch_test_targets)
  if(TARGET merovin_pch_test_std)
    return()
  endif()
  _merovin_pch_host(merovin_pch_test_std HEADERS ${_merovin_pch_std} ${_merovin_pch_gtest}
                    LIBS GTest::gtest GTest::gmock OPTIONS ${MEROVIN_TEST_OPTIMIZE})
  _merovin_pch_host(merovin_pch_test_qt HEADERS ${_merovin_pch_std} ${_merovin_pch_qt} ${_merovin_pch_gtest}
                    LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Test GTest::gtest GTest::gmock OPTIONS ${MEROVIN_TEST_OPTIMIZE})
endfunction()

# Most Qt targets have no Q_OBJECT class, so their moc collection file is empty; loading the
# Qt precompiled header for it alone would cost seconds. The moc output includes its own headers.
function(_merovin_moc_without_pch target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# merovin_library(<target> [QT] [DEPS <libs...>] [PRIVATE_DEPS <libs...>] [SOURCES <extra...>])
# Builds a static library from the .cpp files of the calling folder (not its sub-folders).
# QT marks a library that draws with Qt: it gets moc and the Qt precompiled header.
function(merovin_library target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  _merovin_pch_targets()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(APPEND srcs ${ARG_SOURCES})
  if(NOT srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${srcs} ${hdrs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${MEROVIN_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(MEROVIN_UNITY AND NOT target IN_LIST MEROVIN_UNITY_EXCLUDE)
    set(_bytes 0)
    foreach(_src IN LISTS srcs)
      if(EXISTS ${_src})
        file(SIZE ${_src} _size)
        math(EXPR _bytes "${_bytes} + ${_size}")
      endif()
    endforeach()
    list(LENGTH srcs _count)
    set(_batch ${MEROVIN_UNITY_BATCH})
    if(_bytes GREATER 0)
      math(EXPR _batch "${MEROVIN_UNITY_BATCH_BYTES} * ${_count} / ${_bytes}")
      if(_batch LESS 4)
        set(_batch 4)
      elseif(_batch GREATER MEROVIN_UNITY_BATCH)
        set(_batch ${MEROVIN_UNITY_BATCH})
      endif()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    _merovin_moc_without_pch(${target})
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    target_precompile_headers(${target} REUSE_FROM merovin_pch_qt)
  else()
    target_precompile_headers(${target} REUSE_FROM merovin_pch_std)
  endif()
endfunction()

# merovin_test(<name> [QT] LIBS <libs...> [DIR <folder>] [FIXTURES <names...>] [LOCKS <names...>]
#              [SCREEN <width>x<height>])
# One GoogleTest executable from the *_test.cpp files of a test folder; every TEST is its own CTest case.
# FIXTURES names CTest fixtures every case needs (a server the cases use); LOCKS resources its cases
# share with other programs' cases, one case at a time; SCREEN the size of the off-screen screen
# its cases run on (the off-screen platform's own is 800x600).
function(merovin_test name)
  cmake_parse_arguments(ARG "QT;KEEP_PDFS" "DIR;SCREEN" "LIBS;FIXTURES;LOCKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  _merovin_pch_test_targets()
  add_executable(${name} ${srcs})
  # Compiled as the libraries are (-fPIC, not -fPIE) so the shared precompiled headers apply.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE ${MEROVIN_WARNINGS} -fPIC ${MEROVIN_TEST_OPTIMIZE})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(MEROVIN_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MEROVIN_TEST_UNITY_BATCH})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} merovin_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # The libraries' line tables are for the check of the program's calls, not for the tests.
  target_link_options(${name} PRIVATE $<$<CONFIG:Release>:LINKER:--strip-debug>)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    _merovin_moc_without_pch(${name})
    # QTest drives the real widgets: keys and clicks through editors, pop-ups and focus changes.
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Test)
    target_precompile_headers(${name} REUSE_FROM merovin_pch_test_qt)
  else()
    target_precompile_headers(${name} REUSE_FROM merovin_pch_test_std)
  endif()
  set(_platform "offscreen")
  if(ARG_SCREEN)
    string(REPLACE "x" ";" _size "${ARG_SCREEN}")
    list(GET _size 0 _width)
    list(GET _size 1 _height)
    set(_config "${CMAKE_BINARY_DIR}/tests/screen-${ARG_SCREEN}.json")
    file(WRITE "${_config}" "{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":${_width},\"height\":${_height},\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n")
    set(_platform "offscreen:configfile=${_config}")
  endif()
  # Each case is labelled with its executable: a run can take some executables only (ctest -L).
  set(_props ENVIRONMENT "QT_QPA_PLATFORM=${_platform}" TIMEOUT 300 LABELS ${name})
  # Printing tests under the layout check keep what their prints drew of each template, for
  # template_items_printed, which runs when they are done.
  if(ARG_KEEP_PDFS AND "merovin_testsupport_layout" IN_LIST ARG_LIBS)
    list(APPEND ARG_FIXTURES item_records)
    set_property(GLOBAL APPEND PROPERTY MEROVIN_RECORDING_TESTS ${name})
  endif()
  if(ARG_FIXTURES)
    list(APPEND _props FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  # LOCKS names resources no two cases may use at once (a print queue whose documents they read back).
  if(ARG_LOCKS)
    list(APPEND _props RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
  # Printing tests keep the PDFs they print, to be looked at: <build>/form-pdfs/<executable>.
  if(ARG_KEEP_PDFS)
    list(APPEND _props ENVIRONMENT_MODIFICATION "MEROVIN_FORM_PDFS=set:${CMAKE_BINARY_DIR}/form-pdfs/${name}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${_props})
endfunction()
