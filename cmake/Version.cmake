# The component's version, taken from project(VERSION major.minor.patch.tweak) alone. The tweak is
# the release phase and build of the platform layer's packed version (bits 15 to 0): phase in
# bits 15 and 14 (0 d, 1 a, 2 b, 3 f), build in bits 13 to 0; 49152 is "f0".
#
# Sets ZUDIROD_VERSION_PACKED (as the platform layer packs it), ZUDIROD_VERSION_TEXT
# (<major>.<minor>.<patch><phase><build>) and ZUDIROD_PACKAGE_VERSION (<major>.<minor>.<patch>),
# and writes generated/include/zudirod/zudirodVersion.h with them for the sources, the version
# resource and the installed headers.

set(ZUDIROD_PACKAGE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
math(EXPR zudirod_phase "${PROJECT_VERSION_TWEAK} >> 14")
math(EXPR zudirod_build "${PROJECT_VERSION_TWEAK} & 16383")
set(zudirod_phase_letters d a b f)
list(GET zudirod_phase_letters ${zudirod_phase} zudirod_phase_letter)
set(ZUDIROD_VERSION_TEXT "${ZUDIROD_PACKAGE_VERSION}${zudirod_phase_letter}${zudirod_build}")
math(EXPR ZUDIROD_VERSION_PACKED
     "(${PROJECT_VERSION_MAJOR} << 24) | (${PROJECT_VERSION_MINOR} << 20) | (${PROJECT_VERSION_PATCH} << 16) | ${PROJECT_VERSION_TWEAK}"
     OUTPUT_FORMAT HEXADECIMAL)

set(ZUDIROD_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/objects/codegen/veldra/zudirodVersion.h.in
               ${ZUDIROD_GENERATED_DIR}/include/zudirod/zudirodVersion.h @ONLY)
