#!/usr/bin/env bash
# Installs with apt-get the Debian 12 packages that the named sets of build tools need, where
# they are missing (run as root, or as a user with sudo):
#   demo    the host build of the tool (tools/demo.sh)
#   host    the host builds, their tests, the sanitizers, clang-tidy, valgrind, the benchmark
#   i686    the i686 Linux builds: GCC's multilib and the i386 libraries the tests link
#   cross   the Win32 builds: the mingw-w64 -posix compilers and Wine
#   msvc    the Win32 builds in the Microsoft C++ ABI: clang-cl, lld-link and LLVM's tools, Wine's
#           C run-time and Windows headers, libc++'s headers, mingw-w64's import libraries, Wine
# Exits non-zero when a command is still missing afterwards.
#
#   tools/install-build-tools.sh host cross
set -euo pipefail

sudo_cmd=()
if ((EUID != 0)); then sudo_cmd=(sudo); fi
apt_updated=0

has_package() {
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
  [[ $status == *" installed"* ]]
}

apt_update() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  apt_updated=1
}

apt_install() {
  (($# > 0)) || return 0
  echo "install-build-tools: installing $*"
  ((apt_updated)) || apt_update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    has_package "$package" || missing+=("$package")
  done
  apt_install "${missing[@]}"
}

require_commands() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || {
      echo "install-build-tools: '$command' is still missing after installing" >&2
      exit 1
    }
  done
}

# The host configure looks for GoogleTest as well, because the tests are part of the tree.
install_demo_tools() {
  install_missing cmake ninja-build g++ libgtest-dev libgmock-dev
  require_commands cmake ninja g++
}

install_host_tools() {
  install_missing cmake ninja-build g++ clang clang-tidy libgtest-dev libgmock-dev googletest \
    libclang-rt-14-dev libbenchmark-dev libfmt-dev libprotobuf-dev protobuf-compiler valgrind \
    python3 file pkg-config
  require_commands cmake ninja g++ clang run-clang-tidy protoc valgrind python3 file pkg-config
}

# Both 32-bit sets need Debian's i386 packages.
add_i386_architecture() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    apt_update
  fi
}

# The i686 Linux build: GCC's multilib and the i386 builds of GoogleTest and the benchmark's
# libraries.
install_i686_tools() {
  add_i386_architecture
  install_missing g++-multilib libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386 \
    libfmt-dev:i386 libprotobuf-dev:i386
}

# The -posix compilers come with g++-mingw-w64-i686; the win32-threads ones cannot build the tests.
install_cross_tools() {
  install_missing g++-mingw-w64-i686
  if ! command -v i686-w64-mingw32-g++-posix >/dev/null ||
    ! command -v i686-w64-mingw32-gcc-posix >/dev/null; then
    apt_install g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  fi
  if ! has_package wine32:i386; then
    add_i386_architecture
    apt_install wine wine32:i386
  fi
  install_missing wine
  require_commands i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix \
    i686-w64-mingw32-objdump wine wineboot wineserver
  [[ -d /usr/src/googletest/googletest ]] || {
    echo "install-build-tools: /usr/src/googletest is missing" >&2
    exit 1
  }
}

# clang-cl-14 comes with clang-tools-14 and runs clang-14; the import libraries of msvcrt.dll and
# KERNEL32.dll with mingw-w64-i686-dev.
install_msvc_tools() {
  install_missing clang-14 clang-tools-14 lld-14 llvm-14 libwine-dev libc++-14-dev \
    mingw-w64-i686-dev python3
  if ! has_package wine32:i386; then
    add_i386_architecture
    apt_install wine wine32:i386
  fi
  install_missing wine
  require_commands clang-cl-14 lld-link-14 llvm-rc-14 llvm-lib-14 llvm-mt-14 llvm-nm-14 \
    llvm-objdump-14 llvm-readobj-14 llvm-undname-14 llvm-pdbutil-14 llvm-objcopy-14 wine \
    wineboot wineserver
  local file
  for file in /usr/include/wine/wine/msvcrt/stdio.h /usr/include/wine/wine/windows/windows.h \
    /usr/lib/llvm-14/include/c++/v1/vector /usr/i686-w64-mingw32/lib/libmsvcrt.a \
    /usr/i686-w64-mingw32/lib/libkernel32.a; do
    [[ -f $file ]] || {
      echo "install-build-tools: $file is missing" >&2
      exit 1
    }
  done
}

for set in "$@"; do
  case $set in
    demo) install_demo_tools ;;
    host) install_host_tools ;;
    i686) install_i686_tools ;;
    cross) install_cross_tools ;;
    msvc) install_msvc_tools ;;
    *)
      echo "install-build-tools: unknown set '$set' (known: demo host i686 cross msvc)" >&2
      exit 2
      ;;
  esac
done
