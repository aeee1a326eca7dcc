#!/usr/bin/env bash
# Installs a host build and a win32 build of zudirod, both prebuilt against an SDK folder, into
# one prefix and checks that the two packages live there side by side: no file of one replaced a
# different file of the other, and the example client (examples/) builds for each platform
# against that prefix and the SDK folder its package names, with CMake (find_package(zudirod)
# takes the package of the client's platform, by its version file alone when nothing else tells
# them apart) and with pkg-config (zudirod-render and zudirod-win32-render, on zudirod and
# zudirod-win32).
#
#   tests/package/shared_prefix_test.sh HOST_BUILD WIN32_BUILD WORK_DIR
set -u
host_build=$1
win32_build=$2
work=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
failures=0
fail() {
  echo "shared_prefix_test: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1
prefix=$work/prefix
for build in "$host_build" "$win32_build"; do
  cmake --install "$build" --prefix "$work/alone-${build##*/}" >/dev/null || exit 1
done
# A path both packages install must hold the same bytes in each.
while read -r path; do
  cmp -s "$work/alone-${host_build##*/}/$path" "$work/alone-${win32_build##*/}/$path" ||
    fail "both packages install $path, each its own"
done < <(comm -12 <(cd "$work/alone-${host_build##*/}" && find . -type f | sort) \
  <(cd "$work/alone-${win32_build##*/}" && find . -type f | sort))
for build in "$host_build" "$win32_build"; do
  cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
done

toolchain=$prefix/share/zudirod/toolchain-mingw-i686.cmake
for target in host win32; do
  if [[ $target == host ]]; then
    options=() module=zudirod cxx=(g++) link=()
  else
    options=(-DCMAKE_TOOLCHAIN_FILE="$toolchain") module=zudirod-win32
    cxx=(i686-w64-mingw32-g++-posix) link=(-static)
  fi
  log=$work/example-$target.log
  if ! { cmake -S "$root/examples" -B "$work/example-$target" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" "${options[@]}" >"$log" 2>&1 &&
    cmake --build "$work/example-$target" >>"$log" 2>&1; }; then
    fail "the example does not build for $target with CMake: $(tail -n 20 "$log")"
  fi
  flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs "$module-render") ||
    fail "pkg-config has no $module-render"
  # shellcheck disable=SC2086
  "${cxx[@]}" "$root/examples/recordValues.cpp" $flags "${link[@]}" -o "$work/pkg-config-$target" ||
    fail "the example does not build for $target from pkg-config's flags"
done

# Which package find_package(zudirod) takes for a client of each platform when nothing else tells
# them apart: a project without languages has no pointer size to compare.
mkdir -p "$work/probe"
cat >"$work/probe/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.21)
project(zudirod_probe LANGUAGES NONE)
find_package(zudirod REQUIRED)
message(STATUS "zudirod package: ${zudirod_DIR}")
PROBE
for system in Linux:zudirod Windows:zudirod-win32; do
  taken=$(cmake -S "$work/probe" -B "$work/probe-${system%%:*}" \
    -DCMAKE_SYSTEM_NAME="${system%%:*}" -DCMAKE_PREFIX_PATH="$prefix" 2>&1 |
    sed -n 's/^-- zudirod package: //p')
  [[ $taken == "$prefix/lib/cmake/${system#*:}" ]] ||
    fail "a ${system%%:*} client takes the package in '${taken:-none}'"
done

((failures == 0)) || exit 1
echo "shared_prefix_test: the host and win32 packages share $prefix; the example builds for both"
