# The rules of the builds in the Microsoft C++ ABI (cmake/toolchain-clang-cl-i686.cmake).
#
# No C++ run-time library exists for this target: nothing of the tree throws, asks for run-time
# type information or guards a static's initialization against threads, and the small part of a
# C run-time's start-up and compiler helpers that the DLLs and programs need is built here, from
# cmake/msvc/:
#   zudirod_msvc_support    the compiler's helpers: 64-bit division and shifts, _fltused, and the
#                           image's thread-local storage directory;
#   zudirod_msvc_dll_start  a DLL's entry: runs its initializers and, at unload, what they
#                           registered with atexit, around DllMain;
#   zudirod_msvc_exe_start  a program's entry: runs its initializers, main, then exit.

# After CMake's own defaults (/GR /EHsc), so that these hold.
add_compile_options(/GR- /EHs-c- -D_HAS_EXCEPTIONS=0)

option(ZUDIROD_UB_TRAPS "win32: trap undefined behaviour (ud2), as the test builds do"
       ${ZUDIROD_TEST_CONTROL})
if(ZUDIROD_UB_TRAPS)
  # Two checks misfire in this ABI and stay off: clang 14's object-size check traps at the first
  # use of a libc++ container returned by value (the caller's storage it writes into has no known
  # size), and the alignment check takes the virtual bases this ABI places at 4-byte offsets
  # inside classes that hold 64-bit members (aligned to 8 here) for misaligned objects.
  add_compile_options(-fsanitize=undefined -fsanitize-trap=undefined
                      -fno-sanitize=object-size,alignment)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/msvc/sources.cmake)
add_library(zudirod_msvc_support STATIC ${ZUDIROD_MSVC_SUPPORT_SOURCES})
add_library(zudirod_msvc_dll_start STATIC ${ZUDIROD_MSVC_DLL_START_SOURCES})
target_link_libraries(zudirod_msvc_dll_start PUBLIC zudirod_msvc_support)
add_library(zudirod_msvc_exe_start STATIC ${ZUDIROD_MSVC_EXE_START_SOURCES})
target_link_libraries(zudirod_msvc_exe_start PUBLIC zudirod_msvc_support)

# zudirod_msvc_dll(<target>): the DLL <target> starts at the entry of zudirod_msvc_dll_start, and
# names its program database by the file name alone, so that a debugger finds it beside the DLL
# wherever both are installed.
function(zudirod_msvc_dll target)
  target_link_libraries(${target} PRIVATE zudirod_msvc_dll_start)
  target_link_options(${target} PRIVATE /entry:_DllMainCRTStartup /pdbaltpath:%_PDB%)
endfunction()

# zudirod_msvc_executable(<target>): the console program <target> starts at the entry of
# zudirod_msvc_exe_start, which calls its main(argc, argv).
function(zudirod_msvc_executable target)
  target_link_libraries(${target} PRIVATE zudirod_msvc_exe_start)
  target_link_options(${target} PRIVATE /entry:mainCRTStartup /subsystem:console)
endfunction()
