# Helpers that keep the per-layer CMake short: sources are found by glob
# (CONFIGURE_DEPENDS), so adding a file to a layer folder needs no CMake edit.

# Headers that nearly every translation unit parses; precompiled once per target, they cut
# a clean build (as on CI, where no compiler cache is warm) by far more than they cost.
option(DOD_PRECOMPILED_HEADERS "Precompile the common Qt, QCoro and GoogleTest headers" ON)
set(DOD_PCH_QT <QString> <QByteArray> <QList> <QObject> <QPointer> <QUrl> <QVariant>
    <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument> <QCoroTask>
    <functional> <memory> <optional> <utility> <vector>)
set(DOD_PCH_WIDGETS <QWidget>)
set(DOD_PCH_TEST <gtest/gtest.h>)

# dod_library(NAME GLOBS <patterns...> [EXCLUDE <substrings...>] LINKS <targets...>)
function(dod_library name)
  cmake_parse_arguments(ARG "NO_PCH" "" "GLOBS;EXCLUDE;LINKS" ${ARGN})
  set(patterns "")
  foreach(g IN LISTS ARG_GLOBS)
    list(APPEND patterns "${CMAKE_SOURCE_DIR}/${g}")
    # Headers are listed too, so that AUTOMOC sees a new Q_OBJECT header in an existing
    # build folder without a clean build.
    string(REGEX REPLACE "\\.cpp$" ".h" header "${g}")
    if(NOT header STREQUAL g)
      list(APPEND patterns "${CMAKE_SOURCE_DIR}/${header}")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    # A layer without sources yet still exists as a target so that others can link it.
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(DOD_PRECOMPILED_HEADERS AND NOT ARG_NO_PCH)
    target_precompile_headers(${name} PRIVATE ${DOD_PCH_QT} ${DOD_PCH_WIDGETS})
  endif()
endfunction()

# dod_test(NAME GLOBS <patterns...> [EXCLUDE <regexes...>] LINKS <targets...>
#          [DEFINES <definitions...>] [DEPENDS <targets...>])
# One GoogleTest executable with the shared test main, registered with ctest test by test.
function(dod_test name)
  cmake_parse_arguments(ARG "" "" "GLOBS;EXCLUDE;LINKS;DEFINES;DEPENDS" ${ARGN})
  set(patterns "")
  foreach(g IN LISTS ARG_GLOBS)
    list(APPEND patterns "${CMAKE_SOURCE_DIR}/${g}")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE dod_test_support ${ARG_LINKS})
  if(DOD_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE ${DOD_PCH_QT} ${DOD_PCH_WIDGETS} ${DOD_PCH_TEST})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  # Sanitized code runs several times slower (the tests' own waits stretch the same way).
  set(timeout 120)
  if(DOD_SANITIZE)
    set(timeout 480)
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT ${timeout})
endfunction()
