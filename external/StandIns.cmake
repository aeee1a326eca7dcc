# What makes the libraries of external/ stand-ins: they are installed only when asked for, as the
# install component `stand-ins` (cmake --install <build> --component stand-ins), laid out as the
# family's SDK folder (include/, lib/, bin/: what ZUDIROD_OUTSIDE_LIBRARIES=prebuilt takes), and
# each DLL says in its version resource that it is a stand-in. The shipped package never holds
# them.

set(ZUDIROD_STAND_IN_RESOURCE ${CMAKE_CURRENT_LIST_DIR}/standIn.rc.in)
include(${CMAKE_CURRENT_LIST_DIR}/locks/sources.cmake)

# zudirod_stand_in(<target> ROLE <text>), called from external/<library>/CMakeLists.txt: installs
# the library and its headers (include/) but the test-control ones (testing*.h); on win32 gives
# the DLL its version resource, with the version that src/version.cpp reports and <text> naming
# the library it stands in for.
function(zudirod_stand_in target)
  cmake_parse_arguments(ARG "" "ROLE" "" ${ARGN})
  if(ZUDIROD_MSVC_ABI)
    target_compile_definitions(${target} PRIVATE STAND_IN_PLATFORM_LOCKS)
    target_sources(${target} PRIVATE ${ZUDIROD_STAND_IN_LOCK_SOURCES})
  endif()
  install(TARGETS ${target}
          RUNTIME DESTINATION bin COMPONENT stand-ins EXCLUDE_FROM_ALL
          LIBRARY DESTINATION lib COMPONENT stand-ins EXCLUDE_FROM_ALL
          ARCHIVE DESTINATION lib COMPONENT stand-ins EXCLUDE_FROM_ALL)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION include
          COMPONENT stand-ins EXCLUDE_FROM_ALL
          FILES_MATCHING PATTERN "*.h" PATTERN "testing*" EXCLUDE)
  if(NOT WIN32)
    # The stand-ins find each other beside themselves.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    return()
  endif()

  # The library's current version, packed as the platform layer packs versions: the first
  # argument of its installed range.
  set(version_source ${CMAKE_CURRENT_SOURCE_DIR}/src/version.cpp)
  file(STRINGS ${version_source} range REGEX "gInstalled\\(0x[0-9A-Fa-f]+")
  if(NOT range MATCHES "gInstalled\\(0x([0-9A-Fa-f]+)")
    message(FATAL_ERROR "${version_source} states no installed range gInstalled(0x...)")
  endif()
  math(EXPR packed "0x${CMAKE_MATCH_1}")
  math(EXPR STAND_IN_MAJOR "${packed} >> 24")
  math(EXPR STAND_IN_MINOR "(${packed} >> 20) & 15")
  math(EXPR STAND_IN_PATCH "(${packed} >> 16) & 15")
  math(EXPR STAND_IN_TWEAK "${packed} & 65535")
  math(EXPR phase "${STAND_IN_TWEAK} >> 14")
  math(EXPR build "${STAND_IN_TWEAK} & 16383")
  set(phase_letters d a b f)
  list(GET phase_letters ${phase} phase_letter)
  set(STAND_IN_VERSION_TEXT
      "${STAND_IN_MAJOR}.${STAND_IN_MINOR}.${STAND_IN_PATCH}${phase_letter}${build}")
  set(STAND_IN_NAME ${target})
  set(STAND_IN_ROLE ${ARG_ROLE})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${ZUDIROD_STAND_IN_RESOURCE} ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
