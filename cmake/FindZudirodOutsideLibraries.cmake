# find_package(ZudirodOutsideLibraries): the family's status library, object broker and platform
# layer, prebuilt in an SDK folder laid out as the vendor delivers it:
#
#   include/halvek/, include/kaplo/, include/qel/   the headers
#   lib/    libhalvekp.so, libkaplop.so, libQELP.so on Linux; on win32 the import libraries
#           libhalvekp.dll.a, libkaplop.dll.a, libQELP.dll.a
#   bin/    halvekp.dll, kaplop.dll, QELP.dll (win32)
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

# The files a folder must hold, relative to it, for the library `name` with headers in `folder`.
function(_zudirod_outside_files name folder out)
  set(files include/${folder}/version.h)
  if(WIN32)
    list(APPEND files lib/lib${name}.dll.a bin/${name}.dll)
  else()
    list(APPEND files lib/lib${name}.so)
  endif()
  set(${out} ${files} PARENT_SCOPE)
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
  foreach(_zudirod_library IN LISTS _zudirod_outside)
    string(REPLACE ":" ";" _zudirod_library "${_zudirod_library}")
    _zudirod_outside_files(${_zudirod_library} _zudirod_files)
    foreach(_zudirod_file IN LISTS _zudirod_files)
      if(NOT EXISTS "${_zudirod_root}/${_zudirod_file}")
        list(APPEND _zudirod_missing ${_zudirod_file})
      endif()
    endforeach()
  endforeach()
  if(NOT _zudirod_missing)
    set(ZudirodOutsideLibraries_SDK_DIR "${_zudirod_root}")
    break()
  endif()
  list(JOIN _zudirod_missing ", " _zudirod_missing)
  string(APPEND _zudirod_failure "\n  ${_zudirod_root} lacks ${_zudirod_missing}")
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
        set_target_properties(${_zudirod_name} PROPERTIES
          IMPORTED_LOCATION "${_zudirod_sdk}/bin/${_zudirod_name}.dll"
          IMPORTED_IMPLIB "${_zudirod_sdk}/lib/lib${_zudirod_name}.dll.a")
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
