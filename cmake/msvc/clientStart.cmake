# Included after a client's project() by toolchain-clang-cl-i686.cmake: exceptions and run-time
# type information off, and every program of the project linked with the start-up of this folder
# (exeStart.cpp, compilerSupport.cpp, threadLocalStorage.cpp), which runs its initializers and
# main on msvcrt.dll.
add_compile_options(/GR- /EHs-c- -D_HAS_EXCEPTIONS=0)
add_library(zudirod_msvc_client_start STATIC
            ${CMAKE_CURRENT_LIST_DIR}/exeStart.cpp ${CMAKE_CURRENT_LIST_DIR}/compilerSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/threadLocalStorage.cpp)
link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:zudirod_msvc_client_start>)
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:/entry:mainCRTStartup>)
