# Installs the build BUILD_DIR into PREFIX afresh, and drops the example's build EXAMPLE_BUILD,
# so that the example is configured and built against this install only.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXAMPLE_BUILD=... -P install.cmake
file(REMOVE_RECURSE ${PREFIX} ${EXAMPLE_BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                COMMAND_ERROR_IS_FATAL ANY)
