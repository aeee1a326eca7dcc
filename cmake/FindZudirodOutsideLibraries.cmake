# find_package(ZudirodOutsideLibraries): the family's status library, object broker and platform
# layer, prebuilt in an SDK folder laid out as the vendor delivers it:
#
#   include/halvek/, include/kaplo/, include/qel/   the headers
#   lib/    libhalvekp.so, libkaplop.so, libQELP.so on Linux; on win32 the import libraries,
#           libhalvekp.dll.a, libkaplop.dll.a, libQELP.dll.a (mingw-w64's names) or halvekp.lib,
#           kaplop.lib, QELP.lib (the platform linker's)
#   bin/    halvekp.dll, kaplop.dll, QELP.dll (win32)
#
# On win32 the C++ ABI of an SDK folder's libraries must be the build's: the Itanium C++ ABI of
# mingw-w64 GCC (names mangled _ZN...) or the Microsoft C++ ABI of clang-cl and the platform's
# compiler (?name@...@@...). Which one an import library is in shows in the mangling of the names
# it holds (CMAKE_NM lists them), whatever the file is called; a folder whose libraries are in the
# other ABI is refused, and the failure says which ABI it found.
#
# Makes the IMPORTED targets halvekp, kaplop and QELP with their include folder and locations:
# the names zudirod links whether the libraries are prebuilt or built from the stand-ins.
#
# The SDK folder is ZUDIROD_SDK_DIR when it is set. Otherwise it is the first of the entries of
# CMAKE_PREFIX_PATH, then of ZudirodOutsideLibraries_HINTS (which zudirod's package config sets
# to the folder the package was built against), that holds all of the files above. The search
# leaves CMAKE_FIND_ROOT_PATH aside: an SDK folder is no part of a cross compiler's sysroot.
# When no folder holds them all, the failure names each folder searched, once, with what it lacks,
# and the variable that names the SDK folder.
#
# Sets ZudirodOutsideLibraries_FOUND and ZudirodOutsideLibraries_SDK_DIR, the folder found.

# library:header folder, in the order their dependencies run (qel at the bottom).
set(_zudirod_outside QELP:qel kaplop:kaplo halvekp:halvek)

# The C++ ABI of this build, and its import libraries' names, this ABI's first.
if(MSVC)
  set(_zudirod_abi Microsoft)
  set(_zudirod_implibs <name>.lib lib<name>.dll.a)
else()
  set(_zudirod_abi Itanium)
  set(_zudirod_implibs lib<name>.dll.a <name>.lib)
endif()

# The files a folder must hold, relative to it, for the library `name` with headers in `folder`;
# on win32 the import library is the first of its names that `root` holds (this ABI's name when
# it holds none).
function(_zudirod_outside_files root name folder out)
  set(files include/${folder}/version.h)
  if(WIN32)
    string(REPLACE "<name>" "${name}" implibs "${_zudirod_implibs}")
    list(GET implibs 0 implib)
    foreach(candidate IN LISTS implibs)
      if(EXISTS "${root}/lib/${candidate}")
        set(implib ${candidate})
        break()
      endif()
    endforeach()
    list(APPEND files lib/${implib} bin/${name}.dll)
  else()
    list(APPEND files lib/lib${name}.so)
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The C++ ABI the import library `implib` is in, by the mangling of its names: Microsoft,
# Itanium, or none when it holds no C++ name or cannot be read.
function(_zudirod_implib_abi implib out)
  set(abi none)
  if(CMAKE_NM)
    execute_process(COMMAND "${CMAKE_NM}" "${implib}" OUTPUT_VARIABLE names ERROR_QUIET
                    RESULT_VARIABLE failed)
    # i386 names carry an underscore before Itanium's _Z; __imp_ marks an import's pointer.
    if(NOT failed AND names MATCHES "[ \n](__imp_)?[?][^ \n]*@")
      set(abi Microsoft)
    elseif(NOT failed AND names MATCHES "[ \n](__imp_)?_?_Z[A-Z0-9]")
      set(abi Itanium)
    endif()
  endif()
  set(${out} ${abi} PARENT_SCOPE)
endfunction()

if(ZUDIROD_SDK_DIR)
  set(_zudirod_roots ${ZUDIROD_SDK_DIR})
else()
  set(_zudirod_roots)
  foreach(_zudirod_root IN LISTS CMAKE_PREFIX_PATH ZudirodOutsideLibraries_HINTS)
    get_filename_component(_zudirod_root "${_zudirod_root}" ABSOLUTE)
    list(APPEND _zudirod_roots "${_zudirod_root}")
  endforeach()
  # A folder both on CMAKE_PREFIX_PATH and the package's hint is searched, and named, once.
  list(REMOVE_DUPLICATES _zudirod_roots)
endif()

set(ZudirodOutsideLibraries_SDK_DIR "")
set(_zudirod_failure "")
foreach(_zudirod_root IN LISTS _zudirod_roots)
  get_filename_component(_zudirod_root "${_zudirod_root}" ABSOLUTE)
  set(_zudirod_missing "")
  set(_zudirod_foreign "")
  foreach(_zudirod_library IN LISTS _zudirod_outside)
    string(REPLACE ":" ";" _zudirod_library "${_zudirod_library}")
    _zudirod_outside_files("${_zudirod_root}" ${_zudirod_library} _zudirod_files)
    foreach(_zudirod_file IN LISTS _zudirod_files)
      if(NOT EXISTS "${_zudirod_root}/${_zudirod_file}")
        list(APPEND _zudirod_missing ${_zudirod_file})
      elseif(WIN32 AND _zudirod_file MATCHES "^lib/")
        _zudirod_implib_abi("${_zudirod_root}/${_zudirod_file}" _zudirod_file_abi)
        if(NOT _zudirod_file_abi MATCHES "^(none|${_zudirod_abi})$")
          list(APPEND _zudirod_foreign ${_zudirod_file})
        endif()
      endif()
    endforeach()
  endforeach()
  if(NOT _zudirod_missing AND NOT _zudirod_foreign)
    set(ZudirodOutsideLibraries_SDK_DIR "${_zudirod_root}")
    break()
  endif()
  if(_zudirod_missing)
    list(JOIN _zudirod_missing ", " _zudirod_missing)
    string(APPEND _zudirod_failure "\n  ${_zudirod_root} lacks ${_zudirod_missing}")
  else()
    list(JOIN _zudirod_foreign ", " _zudirod_foreign)
    string(APPEND _zudirod_failure "\n  ${_zudirod_root} has its import libraries in the "
           "${_zudirod_file_abi} C++ ABI (${_zudirod_foreign}), this build is in the "
           "${_zudirod_abi} C++ ABI")
  endif()
endforeach()
if(NOT _zudirod_roots)
  set(_zudirod_failure "\n  no folder to search")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
  ZudirodOutsideLibraries REQUIRED_VARS ZudirodOutsideLibraries_SDK_DIR
  REASON_FAILURE_MESSAGE "no SDK folder holds the outside libraries (include/{halvek,kaplo,qel}/, \
lib/, bin/):${_zudirod_failure}\n  Set ZUDIROD_SDK_DIR to the SDK folder \
(-DZUDIROD_SDK_DIR=FOLDER).")

if(ZudirodOutsideLibraries_FOUND)
  set(_zudirod_below "")
  foreach(_zudirod_library IN LISTS _zudirod_outside)
    string(REPLACE ":" ";" _zudirod_library "${_zudirod_library}")
    list(GET _zudirod_library 0 _zudirod_name)
    if(NOT TARGET ${_zudirod_name})
      add_library(${_zudirod_name} SHARED IMPORTED)
      set(_zudirod_sdk "${ZudirodOutsideLibraries_SDK_DIR}")
      set_target_properties(${_zudirod_name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${_zudirod_sdk}/include"
        INTERFACE_LINK_LIBRARIES "${_zudirod_below}")
      if(WIN32)
        _zudirod_outside_files("${_zudirod_sdk}" ${_zudirod_library} _zudirod_files)
        list(GET _zudirod_files 1 _zudirod_implib)
        set_target_properties(${_zudirod_name} PROPERTIES
          IMPORTED_LOCATION "${_zudirod_sdk}/bin/${_zudirod_name}.dll"
          IMPORTED_IMPLIB "${_zudirod_sdk}/${_zudirod_implib}")
      else()
        set_target_properties(${_zudirod_name} PROPERTIES
          IMPORTED_LOCATION "${_zudirod_sdk}/lib/lib${_zudirod_name}.so")
      endif()
    endif()
    # Each library's headers and code use those of the libraries below it.
    list(APPEND _zudirod_below ${_zudirod_name})
  endforeach()
endif()

unset(_zudirod_outside)
unset(_zudirod_roots)
unset(_zudirod_root)
unset(_zudirod_failure)
unset(_zudirod_missing)
unset(_zudirod_files)
unset(_zudirod_file)
unset(_zudirod_library)
unset(_zudirod_name)
unset(_zudirod_below)
unset(_zudirod_sdk)
unset(_zudirod_implib)
unset(_zudirod_implibs)
unset(_zudirod_abi)
unset(_zudirod_foreign)
unset(_zudirod_file_abi)
