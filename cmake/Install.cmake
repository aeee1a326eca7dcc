# cmake --install: the headers under include/, the libraries under lib/ (the DLLs under bin/ and
# their import libraries under lib/ on win32), the tool under bin/, and the package files that
# let a client write find_package(zudirod) or ask pkg-config for zudirod.
#
# Headers: the component's public headers in include/zudirod/, as clients include them
# ("zudirod/tGenericStatusDescription.h"), and the outside libraries' headers in their own folders
# (include/qel, include/kaplo, include/halvek). Internal headers and the outside libraries'
# test-control headers (testing*.h) are not installed.

include(CMakePackageConfigHelpers)

set(ZUDIROD_INSTALL_LIBRARIES zudirod halvekp kaplop QELP)
set(ZUDIROD_CMAKE_DIR lib/cmake/zudirod)

# The libraries name their include folders by absolute source paths; an installed target must
# use the installed include/ instead.
foreach(library ${ZUDIROD_INSTALL_LIBRARIES})
  get_target_property(directories ${library} INTERFACE_INCLUDE_DIRECTORIES)
  set(interface_directories)
  foreach(directory ${directories})
    if(directory MATCHES "^\\$<")
      list(APPEND interface_directories "${directory}")
    else()
      list(APPEND interface_directories "$<BUILD_INTERFACE:${directory}>")
    endif()
  endforeach()
  list(APPEND interface_directories "$<INSTALL_INTERFACE:include>")
  set_target_properties(${library} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                              "${interface_directories}")
  if(NOT WIN32)
    # The libraries find each other beside themselves.
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()
if(NOT WIN32)
  set_target_properties(zudirod_tool PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
endif()

install(TARGETS ${ZUDIROD_INSTALL_LIBRARIES}
        EXPORT zudirodTargets
        RUNTIME DESTINATION bin
        LIBRARY DESTINATION lib
        ARCHIVE DESTINATION lib)
install(TARGETS zudirod_tool RUNTIME DESTINATION bin)

set(ZUDIROD_PUBLIC_HEADERS
    _utilities.h classGlue.h guidTypes.h iVariantData.h objectCast.h qelDevGuidUtils.h
    statusCodeText.h statusCodes.h stringUtilities.h tConflictingAttributesStatusDescription.h
    tDeviceGUIDStatusDescription.h tFailureFlagAllocator.h tGenericStatusDescription.h
    tGenericStatusDescriptionWithF64.h tOwned.h tRecordedEntries.h tString.h tValueCursor.h
    tValueSpan.h tVariantAttributeData.h tVector.h zudirodExport.h)
list(TRANSFORM ZUDIROD_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/source/)
list(APPEND ZUDIROD_PUBLIC_HEADERS
     ${PROJECT_SOURCE_DIR}/objects/codegen/veldra/version.h
     ${PROJECT_SOURCE_DIR}/objects/codegen/veldra/zudirodModule.h
     ${ZUDIROD_GENERATED_DIR}/zudirodVersion.h)
install(FILES ${ZUDIROD_PUBLIC_HEADERS} DESTINATION include/zudirod)
foreach(outside qel kaplo halvek)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/external/${outside}/include/ DESTINATION include
          FILES_MATCHING PATTERN "*.h" PATTERN "testing*" EXCLUDE)
endforeach()

install(EXPORT zudirodTargets NAMESPACE zudirod:: DESTINATION ${ZUDIROD_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zudirodConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/zudirodConfig.cmake
                              INSTALL_DESTINATION ${ZUDIROD_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zudirodConfigVersion.cmake
                                 VERSION ${ZUDIROD_PACKAGE_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zudirodConfig.cmake
              ${PROJECT_BINARY_DIR}/zudirodConfigVersion.cmake
        DESTINATION ${ZUDIROD_CMAKE_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/zudirod.pc.in ${PROJECT_BINARY_DIR}/zudirod.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zudirod.pc DESTINATION lib/pkgconfig)
