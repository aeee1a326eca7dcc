# The sources of this folder: the platform's locks, which every stand-in of the builds in the
# Microsoft C++ ABI compiles in (zudirod_stand_in, external/StandIns.cmake).
set(ZUDIROD_STAND_IN_LOCK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/standInLocks.cpp)
