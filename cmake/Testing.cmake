# How the tree's tests are registered with CTest.
#
# Every test carries labels that say what kind it is, so that a preset or a ctest call can pick
# kinds with -L:
#   unit         a GoogleTest program of the build tree
#   stress       a test program that loads the machine (many threads, many rounds)
#   fuzz-replay  a fuzz target replaying its checked-in corpus
#   example      the README's example client, built in the tree
#   script       a script driving the build's binaries from outside
#   win32-only   registered in the win32 build only
#   install      a check of the installed package (ZUDIROD_PACKAGE_TESTS)
#   bench        a short run of the benchmark, which fails when an output differs from its baseline
#   lint         clang-tidy over the compile database (ZUDIROD_LINT)
#   wine         the set-up and clean-up of the build's own Wine prefix
#
# `ctest -T memcheck` runs each test under valgrind with the options below: a memory error or a
# definite leak fails the test. Only the programs of the build tree belong under it (the labels
# unit, stress, fuzz-replay and example); an interpreter under valgrind says nothing about the
# component.

set(MEMORYCHECK_COMMAND_OPTIONS
    "--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite --child-silent-after-fork=yes"
    CACHE STRING "Options of valgrind under ctest -T memcheck")
find_program(MEMORYCHECK_COMMAND valgrind)
include(CTest)

# The win32 build runs its test programs under Wine, in a prefix of its own in the build tree, so
# that its runs share no wineserver with any other Wine program on the machine.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(ZUDIROD_UNDER_WINE ON)
  set(ZUDIROD_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  find_program(WINEBOOT_EXECUTABLE NAMES wineboot REQUIRED)
  find_program(WINESERVER_EXECUTABLE NAMES wineserver REQUIRED)
else()
  set(ZUDIROD_UNDER_WINE OFF)
endif()

# zudirod_add_test(<name> LABELS <label>... [TIMEOUT <seconds>] [ENVIRONMENT <VAR=value>...]
#                  COMMAND <command>...)
#
# Registers a test with its labels and a timeout (300 s unless given: under Wine the first start
# of a process can take several seconds). Under Wine the test finds the build's DLLs (and a
# prebuilt SDK folder's) on WINEPATH and runs in the build's prefix, which the fixture
# wine_prefix (tests/wine_prefix/) creates before it; ENVIRONMENT comes after those settings and
# so can replace them.
function(zudirod_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT;COMMAND" ${ARGN})
  if(NOT ARG_LABELS)
    message(FATAL_ERROR "zudirod_add_test(${name}): every test needs its LABELS")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set(environment)
  if(ZUDIROD_UNDER_WINE)
    # Against prebuilt outside libraries their DLLs are in the SDK folder's bin/.
    set(winepath ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    if(ZUDIROD_OUTSIDE_LIBRARIES STREQUAL "prebuilt")
      string(APPEND winepath "\\;${ZudirodOutsideLibraries_SDK_DIR}/bin")
    endif()
    set(environment WINEDEBUG=-all "WINEPATH=${winepath}" WINEPREFIX=${ZUDIROD_WINE_PREFIX})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
  list(APPEND environment ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
                                          ENVIRONMENT "${environment}")
endfunction()
