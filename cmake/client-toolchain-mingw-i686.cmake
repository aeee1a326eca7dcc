# Toolchain for a win32 client of the installed zudirod package: the mingw-w64 i686 compilers of
# Debian's g++-mingw-w64-i686, which build C++ names and calls the way zudirod.dll expects them.
# It needs neither zudirod's source tree nor Wine:
#
#   cmake -S client -B build -DCMAKE_PREFIX_PATH=<prefix> -DZUDIROD_SDK_DIR=<SDK folder>
#         -DCMAKE_TOOLCHAIN_FILE=<prefix>/share/zudirod/toolchain-mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# Libraries and headers from the cross compiler's own tree; packages and programs from anywhere.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
