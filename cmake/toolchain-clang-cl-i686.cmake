# Cross build for 32-bit Win32 (i386) in the Microsoft C++ ABI: clang-cl and lld-link of Debian's
# LLVM 14, Wine's C runtime and Windows headers (libwine-dev), the header-only parts of libc++
# (libc++-14-dev), and mingw-w64's import libraries of msvcrt.dll and KERNEL32.dll. No C++
# run-time library exists for this target here: the build brings the little of the C run-time's
# start-up and the compiler's helpers it needs (cmake/msvc/), and nothing throws or asks for
# run-time type information. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZUDIROD_MSVC_ABI ON)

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
set(ZUDIROD_MINGW_LIB /usr/i686-w64-mingw32/lib)
get_filename_component(ZUDIROD_MSVC_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/msvc" ABSOLUTE)

# Without exceptions, run-time type information, buffer-security checks or thread-safe statics
# (each needs a run-time library): the objects ask of the C run-time only what msvcrt.dll has.
set(flags "-imsvc ${ZUDIROD_WINE_INCLUDE}/msvcrt -imsvc ${ZUDIROD_WINE_INCLUDE}/windows"
          "/EHs-c- /GR- /GS- /Zc:threadSafeInit- -D_HAS_EXCEPTIONS=0"
          "/FI${ZUDIROD_MSVC_SUPPORT_DIR}/cRuntimeCompat.h")
string(JOIN " " flags ${flags})
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT
    "-imsvc /usr/lib/llvm-14/include/c++/v1 -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_HAS_THREAD_API_WIN32 ${flags}")
set(CMAKE_RC_FLAGS_INIT "/I ${ZUDIROD_WINE_INCLUDE}/windows")
# The DLLs and programs link against msvcrt.dll and KERNEL32.dll alone, as the objects ask.
set(link "/nodefaultlib /safeseh:no /libpath:${ZUDIROD_MINGW_LIB}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link}")
set(CMAKE_C_STANDARD_LIBRARIES "libmsvcrt.a libkernel32.a" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "libmsvcrt.a libkernel32.a" CACHE STRING "" FORCE)
# The C run-time of the builds is msvcrt.dll, whatever the build type.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

find_program(WINE_EXECUTABLE NAMES wine REQUIRED)
get_filename_component(ZUDIROD_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/checks/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUDIROD_WINE_RUN})
