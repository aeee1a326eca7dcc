# cmake --install: the component alone, as it ships, in GNUInstallDirs paths: the library under
# lib/ (libzudirod.so.1.6.0 with its links libzudirod.so.1 and libzudirod.so; on win32 the DLL
# under bin/ and its import library under lib/), the public headers under include/zudirod/, the
# tool under bin/, the CMake package and the pkg-config file. The component's sources' own
# headers (source/, objects/codegen/veldra/) are not installed.
# Beside the component, not in it, the renderer library (libzudirodrender.so, zudirodrender.dll;
# tools/CMakeLists.txt) that the tool uses, as the CMake target zudirod::render and the
# pkg-config file zudirod-render.pc (zudirod-win32-render.pc).
#
# The outside libraries are no part of the package: the package finds them again on the client's
# side, in their SDK folder (cmake/FindZudirodOutsideLibraries.cmake), and its files name the
# folder this build took them from. The stand-ins of a bundled build install only when asked for,
# as the component stand-ins (external/StandIns.cmake).
#
# A host and a win32 package share a prefix without touching each other's files: their libraries
# and programs differ by name, their headers are the same, the win32 package's CMake package is
# lib/cmake/zudirod-win32/ and its pkg-config file zudirod-win32.pc, and each package's version
# file refuses a client that builds for the other platform.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(ZUDIROD_MSVC_ABI)
  # The Microsoft C++ ABI's package: lib/cmake/zudirod-win32-msvc/, the import library
  # lib/zudirod.lib, and no pkg-config file (this ABI's clients link with the platform's linker).
  set(ZUDIROD_PACKAGE_NAME zudirod-win32-msvc)
  set(ZUDIROD_PC_PLATFORM win32-msvc)
elseif(WIN32)
  set(ZUDIROD_PACKAGE_NAME zudirod-win32)
  set(ZUDIROD_PC_PLATFORM win32)
else()
  set(ZUDIROD_PACKAGE_NAME zudirod)
  set(ZUDIROD_PC_PLATFORM host)
endif()
set(ZUDIROD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${ZUDIROD_PACKAGE_NAME})

# The SDK folder the package files name for the outside libraries: the one a prebuilt build took
# them from, or, for the stand-ins, the package's own prefix, where `--component stand-ins` puts
# them unless given another.
if(ZUDIROD_OUTSIDE_LIBRARIES STREQUAL "prebuilt")
  set(ZUDIROD_SDK_HINT ${ZudirodOutsideLibraries_SDK_DIR})
  set(ZUDIROD_PC_SDK_DIR ${ZudirodOutsideLibraries_SDK_DIR})
else()
  set(ZUDIROD_SDK_HINT "\${PACKAGE_PREFIX_DIR}")
  set(ZUDIROD_PC_SDK_DIR "\${prefix}")
endif()

# zudirod_runpath(<variable> <installed folder> <folder>...): the run path, from a binary
# installed in <installed folder> of the prefix, to each <folder> (relative to the prefix, or
# absolute).
function(zudirod_runpath variable from)
  set(runpath)
  foreach(folder ${ARGN})
    if(IS_ABSOLUTE ${folder})
      list(APPEND runpath ${folder})
    else()
      file(RELATIVE_PATH relative /${from} /${folder})
      if(relative)
        list(APPEND runpath "$ORIGIN/${relative}")
      else()
        list(APPEND runpath "$ORIGIN")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES runpath)
  set(${variable} "${runpath}" PARENT_SCOPE)
endfunction()
if(ZUDIROD_OUTSIDE_LIBRARIES STREQUAL "prebuilt")
  set(sdk_libdir ${ZudirodOutsideLibraries_SDK_DIR}/lib)
else()
  set(sdk_libdir lib)
endif()

# The library as clients see it: its headers need C++17; the host library's SONAME carries the
# major version, within which the package is compatible.
target_compile_features(zudirod INTERFACE cxx_std_17)
set_target_properties(zudirod PROPERTIES VERSION ${ZUDIROD_PACKAGE_VERSION}
                                         SOVERSION ${PROJECT_VERSION_MAJOR})
# The outside libraries' targets are the stand-ins or the find module's in the build; on the
# client's side the package config makes them with the same find module and links them.
get_target_property(links zudirod INTERFACE_LINK_LIBRARIES)
list(TRANSFORM links REPLACE "^(halvekp|kaplop|QELP)$" "$<BUILD_INTERFACE:\\1>")
set_target_properties(zudirod PROPERTIES INTERFACE_LINK_LIBRARIES "${links}")
# The installed library finds the outside libraries in their SDK folder, the tool finds both.
if(NOT WIN32)
  zudirod_runpath(library_runpath ${CMAKE_INSTALL_LIBDIR} ${sdk_libdir})
  zudirod_runpath(tool_runpath ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR} ${sdk_libdir})
  set_target_properties(zudirod PROPERTIES INSTALL_RPATH "${library_runpath}")
  set_target_properties(zudirod_tool PROPERTIES INSTALL_RPATH "${tool_runpath}")
endif()
# The renderer library, versioned as the component, finds it beside itself.
if(TARGET zudirod_render)
  set_target_properties(zudirod_render PROPERTIES VERSION ${ZUDIROD_PACKAGE_VERSION}
                                                  SOVERSION ${PROJECT_VERSION_MAJOR})
  if(NOT WIN32)
    set_target_properties(zudirod_render PROPERTIES INSTALL_RPATH "${library_runpath}")
  endif()
endif()

set(installed_libraries zudirod)
if(TARGET zudirod_render)
  list(APPEND installed_libraries zudirod_render)
endif()
install(TARGETS ${installed_libraries}
        EXPORT zudirodTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# (The builds in the Microsoft C++ ABI have no tool: CMakeLists.txt.)
if(TARGET zudirod_tool)
  install(TARGETS zudirod_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The public headers are include/zudirod/ of the tree, with the version header the build writes.
# Its internal/ folder goes with them: the classes' headers include its object-model glue, though
# clients call nothing of it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zudirod ${ZUDIROD_GENERATED_DIR}/include/zudirod
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT zudirodTargets NAMESPACE zudirod:: DESTINATION ${ZUDIROD_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zudirodConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/zudirodConfig.cmake
                              INSTALL_DESTINATION ${ZUDIROD_CMAKE_DIR})
# The version file: compatible within the major version, for clients of this platform only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zudirodBasicConfigVersion.cmake
                                 VERSION ${ZUDIROD_PACKAGE_VERSION}
                                 COMPATIBILITY SameMajorVersion)
file(READ ${PROJECT_BINARY_DIR}/zudirodBasicConfigVersion.cmake ZUDIROD_BASIC_VERSION_CHECK)
if(MSVC)
  set(ZUDIROD_PACKAGE_ABI Microsoft)
else()
  set(ZUDIROD_PACKAGE_ABI Itanium)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zudirodConfigVersion.cmake.in
               ${PROJECT_BINARY_DIR}/zudirodConfigVersion.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zudirodConfig.cmake
              ${PROJECT_BINARY_DIR}/zudirodConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/FindZudirodOutsideLibraries.cmake
        DESTINATION ${ZUDIROD_CMAKE_DIR})

# zudirod.pc: the flags name the SDK folder's libraries as well. On host they carry the run
# paths, so that a program finds the libraries where they are installed; on win32 they name the
# import libraries by file, which a link with -static (a static C++ runtime) still takes.
file(RELATIVE_PATH ZUDIROD_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZUDIROD_PC_PREFIX ${ZUDIROD_PC_PREFIX})
if(WIN32)
  set(ZUDIROD_PC_LIBS -L\${libdir} -l:libzudirod.dll.a -L\${sdkdir}/lib -l:libhalvekp.dll.a
                      -l:libkaplop.dll.a -l:libQELP.dll.a)
else()
  # The outside libraries stay needed under --as-needed, so that the program's run path finds
  # them (see zudirodConfig.cmake.in).
  set(ZUDIROD_PC_LIBS -L\${libdir} -Wl,-rpath,\${libdir} -lzudirod -L\${sdkdir}/lib
                      -Wl,-rpath,\${sdkdir}/lib -Wl,--push-state,--no-as-needed -lhalvekp
                      -lkaplop -lQELP -Wl,--pop-state)
endif()
list(JOIN ZUDIROD_PC_LIBS " " ZUDIROD_PC_LIBS)
if(NOT ZUDIROD_MSVC_ABI)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zudirod.pc.in
                 ${PROJECT_BINARY_DIR}/${ZUDIROD_PACKAGE_NAME}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${ZUDIROD_PACKAGE_NAME}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# <package>-render.pc: the renderer library, on the component's package.
if(TARGET zudirod_render)
  if(WIN32)
    set(ZUDIROD_PC_RENDER_LIBS "-L\${libdir} -l:libzudirodrender.dll.a")
  else()
    set(ZUDIROD_PC_RENDER_LIBS "-L\${libdir} -Wl,-rpath,\${libdir} -lzudirodrender")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zudirod-render.pc.in
                 ${PROJECT_BINARY_DIR}/${ZUDIROD_PACKAGE_NAME}-render.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${ZUDIROD_PACKAGE_NAME}-render.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# A win32 client's toolchain: the cross compilers alone, neither the source tree nor Wine. In the
# Microsoft C++ ABI, clang-cl's with the C run-time's headers and start-up it needs (cmake/msvc/).
if(ZUDIROD_MSVC_ABI)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/client-toolchain-clang-cl-i686.cmake
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zudirod RENAME toolchain-clang-cl-i686.cmake)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/msvc/cRuntimeCompat.h
                ${CMAKE_CURRENT_LIST_DIR}/msvc/clientStart.cmake
                ${CMAKE_CURRENT_LIST_DIR}/msvc/sources.cmake ${ZUDIROD_MSVC_EXE_START_SOURCES}
                ${ZUDIROD_MSVC_SUPPORT_SOURCES}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zudirod/msvc)
elseif(WIN32)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/client-toolchain-mingw-i686.cmake
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zudirod RENAME toolchain-mingw-i686.cmake)
endif()
