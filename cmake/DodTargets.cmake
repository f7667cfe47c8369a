# Helpers that keep the per-layer CMake short: sources are found by glob
# (CONFIGURE_DEPENDS), so adding a file to a layer folder needs no CMake edit.

# Headers that nearly every translation unit parses; precompiled once per target, they cut
# a clean build (as on CI, where no compiler cache is warm) by far more than they cost.
option(DOD_PRECOMPILED_HEADERS "Precompile the common Qt, QCoro and GoogleTest headers" ON)
# The first header marks QCoro::Task [[nodiscard]] and must precede QCoro's (toolkit/task_nodiscard.h).
set(DOD_PCH_QT "${DOD_TASK_NODISCARD}" <QString> <QByteArray> <QList> <QObject> <QPointer> <QUrl> <QVariant>
    <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument> <QCoroTask>
    <functional> <memory> <optional> <utility> <vector>)
set(DOD_PCH_WIDGETS <QWidget>)
set(DOD_PCH_TEST <gtest/gtest.h>)

# Unity builds: each library and test program compiles its sources a batch at a time, so
# the headers, the templates they instantiate and the coroutine machinery are compiled once
# per batch instead of once per file; on a 2-core machine this is most of a clean build.
# DOD_UNITY_BUILD=OFF compiles file by file (quicker when editing one file of a large batch).
# Every source file names its log tag `kTag` in an anonymous namespace; inside a batch those
# would clash, so each file's `kTag` gets a name of its own there (DOD_UNIT_ID is unique per
# file). Other file-local names must be unique within their library or test program: a
# folder configured with -DDOD_UNITY_BATCH_SIZE=0 (one batch a target) shows every clash.
option(DOD_UNITY_BUILD "Compile each library and test program in batches of sources" ON)
set(DOD_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(DOD_UNITY_BEFORE [=[#define DOD_UNIT_CAT_(a, b) a##_##b
#define DOD_UNIT_CAT(a, b) DOD_UNIT_CAT_(a, b)
#define kTag DOD_UNIT_CAT(kTag, DOD_UNIT_ID)]=])
function(dod_unity_build target)
  if(DOD_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${DOD_UNITY_BATCH_SIZE}
      UNITY_BUILD_UNIQUE_ID DOD_UNIT_ID
      UNITY_BUILD_CODE_BEFORE_INCLUDE "${DOD_UNITY_BEFORE}"
      UNITY_BUILD_CODE_AFTER_INCLUDE "#undef kTag")
    # g++ takes every file of a batch for a header and warns of a type in an anonymous
    # namespace used by a test fixture's class outside it; in a source file that is harmless.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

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
  dod_unity_build(${name})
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
  cmake_parse_arguments(ARG "" "TIMEOUT" "GLOBS;EXCLUDE;LINKS;DEFINES;DEPENDS" ${ARGN})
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
  dod_unity_build(${name})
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
  # TIMEOUT: seconds for one test of the program, when 120 is too few.
  set(timeout 120)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  if(DOD_SANITIZE)
    math(EXPR timeout "${timeout} * 4")
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT ${timeout})
endfunction()
