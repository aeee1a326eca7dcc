# Cross build for 32-bit Win32 (i386) with mingw-w64; tests run under Wine. The compilers and
# search paths are the installed package's client toolchain, so that the component and its
# clients are built alike.
include(${CMAKE_CURRENT_LIST_DIR}/client-toolchain-mingw-i686.cmake)
find_program(WINE_EXECUTABLE NAMES wine REQUIRED)
# ctest starts every test program through this wrapper around Wine, which starts a program again
# when Wine itself failed around it.
get_filename_component(ZUDIROD_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/checks/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUDIROD_WINE_RUN})
