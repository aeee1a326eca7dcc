# The sources of this folder, for the builds in the Microsoft C++ ABI: the compiler's helpers
# (zudirod_msvc_support), a DLL's and a program's entries (cmake/MsvcAbi.cmake), the destructors
# the component's DLL adds (source/CMakeLists.txt). The package installs this file with the
# helpers and the program's entry, which clientStart.cmake builds for a client's programs.
set(ZUDIROD_MSVC_SUPPORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/compilerSupport.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/threadLocalStorage.cpp)
set(ZUDIROD_MSVC_DLL_START_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dllStart.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/defaultDllMain.cpp)
set(ZUDIROD_MSVC_EXE_START_SOURCES ${CMAKE_CURRENT_LIST_DIR}/exeStart.cpp)
set(ZUDIROD_MSVC_DLL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/wholeObjectDestructors.cpp)
