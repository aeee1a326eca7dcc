# Warnings, sanitizers and the link rules shared by every target of the tree.

function(zudirod_warnings target)
  if(ZUDIROD_MSVC_ABI)
    # clang-cl's /Wall is clang's -Weverything; /W4 is -Wall -Wextra.
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

# The libraries themselves (the component and the outside libraries) are held to more: no
# shadowed names, no silent narrowing or sign change, and no warning left standing.
function(zudirod_strict_warnings target)
  zudirod_warnings(${target})
  target_compile_options(${target} PRIVATE -Wshadow -Wconversion)
  if(ZUDIROD_MSVC_ABI)
    target_compile_options(${target} PRIVATE /WX)
  else()
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

include(GNUInstallDirs)

# zudirod_library(<name> SOURCES ... PUBLIC_INCLUDE ...
#                 BUILDING_DEFINE <define> LINKS ...): a shared library (a DLL on win32) built
# without exceptions, so that none can leave it. Its clients find its headers in the
# PUBLIC_INCLUDE folders of the tree, and in include/ of an install.
function(zudirod_library name)
  cmake_parse_arguments(ARG "" "BUILDING_DEFINE" "SOURCES;PUBLIC_INCLUDE;LINKS"
                        ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  foreach(folder ${ARG_PUBLIC_INCLUDE})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${folder}>)
  endforeach()
  target_include_directories(${name} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_definitions(${name} PRIVATE ${ARG_BUILDING_DEFINE})
  if(NOT ZUDIROD_MSVC_ABI)
    # (The Microsoft ABI's builds have exceptions off everywhere: cmake/MsvcAbi.cmake.)
    target_compile_options(${name} PRIVATE -fno-exceptions)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  zudirod_strict_warnings(${name})
  if(NOT WIN32)
    # An ELF shared library's exported functions may be replaced at load, so by default GCC
    # inlines none of them into the library's own calls; the libraries are never interposed, and
    # their members then inline as the DLLs' do.
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
  if(ZUDIROD_MSVC_ABI)
    zudirod_msvc_dll(${name})
  elseif(WIN32)
    # libgcc, libstdc++ and winpthread go inside the DLL, so that only the tree's own DLLs need
    # to sit beside it.
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++ -static)
  endif()
endfunction()

if(ZUDIROD_SANITIZE AND ZUDIROD_TSAN)
  message(FATAL_ERROR "ZUDIROD_SANITIZE and ZUDIROD_TSAN exclude each other: ThreadSanitizer "
                      "cannot run beside AddressSanitizer")
endif()

if(ZUDIROD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer sees a race only where both accesses are instrumented: every library and test
# of the tree, GoogleTest included (tests/CMakeLists.txt builds it from source then), gets the
# same flags.
if(ZUDIROD_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(ZUDIROD_MSVC_ABI)
  include(${CMAKE_CURRENT_LIST_DIR}/MsvcAbi.cmake)
elseif(WIN32)
  # No sanitizer runtime exists for mingw-w64: undefined behaviour traps instead (GCC 12 spells
  # this -fsanitize-undefined-trap-on-error; it has no -fsanitize-trap=). The traps serve the
  # builds that run the tests: on by default with test control, off without it, so that a
  # shipped build carries none of them; a build that times the code turns them off too.
  option(ZUDIROD_UB_TRAPS "win32: trap undefined behaviour (ud2), as the test builds do"
         ${ZUDIROD_TEST_CONTROL})
  if(ZUDIROD_UB_TRAPS)
    add_compile_options(-fsanitize=undefined -fsanitize-undefined-trap-on-error)
  endif()
  # Identical-code folding would merge a static cast with a member cast of the same body; on
  # i386 the two use different calling conventions (cdecl and thiscall), so the fold is wrong.
  add_compile_options(-fno-ipa-icf)
  # Test executables carry libgcc, libstdc++ and winpthread inside them.
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static")
endif()
