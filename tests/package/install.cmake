# Installs the build BUILD_DIR into PREFIX afresh, when STAND_INS names a folder the build's
# stand-ins alone into it (the component stand-ins), laid out as the family's SDK folder, and when
# TOGETHER names one, the package and the stand-ins both into it. Drops the client builds
# CLIENT_BUILDS, so that each client is configured and built against this install only.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DSTAND_INS=...] [-DTOGETHER=...]
#         -DCLIENT_BUILDS=...;... -P install.cmake
file(REMOVE_RECURSE ${PREFIX} ${STAND_INS} ${TOGETHER} ${CLIENT_BUILDS})
function(install_into prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${ARGN}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
install_into(${PREFIX})
if(STAND_INS)
  install_into(${STAND_INS} --component stand-ins)
endif()
if(TOGETHER)
  install_into(${TOGETHER})
  install_into(${TOGETHER} --component stand-ins)
endif()
