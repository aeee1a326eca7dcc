# Toolchain for a win32 client in the Microsoft C++ ABI, of the installed zudirod package or of
# the tree itself (cmake/toolchain-clang-cl-i686.cmake includes it): Debian's clang-cl and
# lld-link 14 (clang-tools-14, lld-14), Wine's C run-time and Windows headers (libwine-dev), the
# header-only parts of libc++ (libc++-14-dev) and mingw-w64's import libraries of msvcrt.dll and
# KERNEL32.dll (mingw-w64-i686-dev). It needs neither zudirod's source tree nor Wine:
#
#   cmake -S client -B build -DCMAKE_PREFIX_PATH=<prefix> -DZUDIROD_SDK_DIR=<SDK folder>
#         -DCMAKE_TOOLCHAIN_FILE=<prefix>/share/zudirod/toolchain-clang-cl-i686.cmake
#
# Nothing here has a compiled C++ run-time library: clients build without exceptions and
# run-time type information, and their programs start from msvc/clientStart.cmake's small start-up
# (msvc/ beside this file), which a family's own compiler and C run-time replace.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
set(CMAKE_NM llvm-nm-14)
set(CMAKE_OBJDUMP llvm-objdump-14)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
# The compilers' checks would link against a C run-time the machine does not have.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(ZUDIROD_WINE_INCLUDE /usr/include/wine/wine)
get_filename_component(ZUDIROD_MSVC_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/msvc" ABSOLUTE)

# Without exceptions, run-time type information, buffer-security checks or thread-safe statics
# (each needs a run-time library): the objects ask of the C run-time only what msvcrt.dll has.
# (CMake's defaults /GR /EHsc come after these flags; msvc/clientStart.cmake and the tree's
# cmake/MsvcAbi.cmake turn them off again.)
# A class's inline members are the client's own, as with mingw-w64: the DLL exports its
# interface list alone, and without /Zc:dllexportInlines- a client that inlines nothing (a Debug
# build) would import them from it.
set(flags "-imsvc ${ZUDIROD_WINE_INCLUDE}/msvcrt -imsvc ${ZUDIROD_WINE_INCLUDE}/windows"
          "/GS- /Zc:threadSafeInit- /Zc:dllexportInlines-"
          "/FI${ZUDIROD_MSVC_SUPPORT_DIR}/cRuntimeCompat.h")
string(JOIN " " flags ${flags})
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT
    "-imsvc /usr/lib/llvm-14/include/c++/v1 -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_HAS_THREAD_API_WIN32 ${flags}")
set(CMAKE_RC_FLAGS_INIT "/I ${ZUDIROD_WINE_INCLUDE}/windows")
# The DLLs and programs link against msvcrt.dll and KERNEL32.dll alone.
set(link "/nodefaultlib /safeseh:no /libpath:/usr/i686-w64-mingw32/lib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link}")
set(CMAKE_C_STANDARD_LIBRARIES "libmsvcrt.a libkernel32.a" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "libmsvcrt.a libkernel32.a" CACHE STRING "" FORCE)
# The C run-time is msvcrt.dll, whatever the build type.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

set(CMAKE_PROJECT_INCLUDE ${ZUDIROD_MSVC_SUPPORT_DIR}/clientStart.cmake)
