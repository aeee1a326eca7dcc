# Included after a client's project() by toolchain-clang-cl-i686.cmake: exceptions and run-time
# type information off, and every program of the project linked with the start-up of this folder
# (a program's entry and the compiler's helpers, sources.cmake), which runs its initializers and
# main on msvcrt.dll.
add_compile_options(/GR- /EHs-c- -D_HAS_EXCEPTIONS=0)
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
add_library(zudirod_msvc_client_start STATIC ${ZUDIROD_MSVC_EXE_START_SOURCES}
                                             ${ZUDIROD_MSVC_SUPPORT_SOURCES})
link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:zudirod_msvc_client_start>)
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:/entry:mainCRTStartup>)
