# The installed library ships stripped. Its debug information goes to a file of its own,
# .debug/<library>.debug in the library's folder, which the library names, with its checksum, in
# its .gnu_debuglink section: gdb finds it there. The debug file stays with whoever built the
# library; the library alone goes to the target.

# zudirod_install_split_debug(<target>): strips the shared library <target> where the install put
# it (bin/ for a DLL, lib/ otherwise) and installs its debug file beside it. The install rules of
# the libraries come last in the top directory (cmake/Install.cmake), so the step is deferred to
# the end of it, after them.
# (A deferred call reads its arguments when it runs, hence the target's name written into it.)
# The DLLs of the Microsoft C++ ABI hold no debug information to strip: the linker writes it to
# <library>.pdb, which the DLL names by its file name alone (cmake/MsvcAbi.cmake) and which
# installs beside it.
function(zudirod_install_split_debug target)
  if(ZUDIROD_MSVC_ABI)
    install(FILES $<TARGET_PDB_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR})
    return()
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\"
                                           CALL _zudirod_install_split_debug ${target})")
endfunction()

function(_zudirod_install_split_debug target)
  include(GNUInstallDirs)
  if(WIN32)
    set(folder ${CMAKE_INSTALL_BINDIR})
  else()
    set(folder ${CMAKE_INSTALL_LIBDIR})
  endif()
  install(CODE "set(zudirod_split_folder \"${folder}\")
set(zudirod_split_name \"$<TARGET_FILE_NAME:${target}>\")
set(zudirod_split_objcopy \"${CMAKE_OBJCOPY}\")
set(zudirod_split_objdump \"${CMAKE_OBJDUMP}\")")
  # A library the install found up to date is one an earlier install split already, beside the
  # debug file it names.
  install(CODE [[
    set(installed "${CMAKE_INSTALL_PREFIX}/${zudirod_split_folder}")
    set(library "$ENV{DESTDIR}${installed}/${zudirod_split_name}")
    set(debug "$ENV{DESTDIR}${installed}/.debug/${zudirod_split_name}.debug")
    if(NOT EXISTS "${library}")
      message(FATAL_ERROR "No ${library} to strip: the library is installed elsewhere")
    endif()
    execute_process(COMMAND "${zudirod_split_objdump}" -h "${library}" OUTPUT_VARIABLE sections
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT sections MATCHES "[.]gnu_debuglink")
      message(STATUS "Splitting: ${debug}")
      file(MAKE_DIRECTORY "$ENV{DESTDIR}${installed}/.debug")
      execute_process(COMMAND "${zudirod_split_objcopy}" --only-keep-debug "${library}" "${debug}"
                      COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND "${zudirod_split_objcopy}" --strip-all
                              "--add-gnu-debuglink=${debug}" "${library}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}/.debug/${zudirod_split_name}.debug")
  ]])
endfunction()
