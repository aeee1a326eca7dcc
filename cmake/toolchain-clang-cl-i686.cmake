# Cross build of the tree for 32-bit Win32 (i386) in the Microsoft C++ ABI: the compilers, flags
# and libraries of client-toolchain-clang-cl-i686.cmake, whose start-up the tree builds its own
# way (cmake/MsvcAbi.cmake). Tests run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/client-toolchain-clang-cl-i686.cmake)
unset(CMAKE_PROJECT_INCLUDE)
set(ZUDIROD_MSVC_ABI ON)

find_program(WINE_EXECUTABLE NAMES wine REQUIRED)
get_filename_component(ZUDIROD_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/checks/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUDIROD_WINE_RUN})
