# Installs the build BUILD_DIR into PREFIX afresh, and, when STAND_INS names a folder, the build's
# stand-ins alone into it (the component stand-ins), laid out as the family's SDK folder. Drops
# the client builds CLIENT_BUILDS, so that each client is configured and built against this
# install only.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DSTAND_INS=...] -DCLIENT_BUILDS=...;... -P install.cmake
file(REMOVE_RECURSE ${PREFIX} ${STAND_INS} ${CLIENT_BUILDS})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                COMMAND_ERROR_IS_FATAL ANY)
if(STAND_INS)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAND_INS}
                          --component stand-ins
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
