#!/usr/bin/env bash
# Builds the example client from pkg-config's flags for the installed zudirod and its renderer
# library (zudirod-render, which requires zudirod), as the README says (on win32 with -static, a
# static C++ runtime; on host with the linker's --as-needed), runs it (under Wine on win32, with
# the install's and the SDK folder's bin/ on WINEPATH; on host with nothing but the flags' run
# paths), checks that it printed the received description as the renderer shows it, and checks
# that the package files state the version the component itself reports. With --sdk the
# outside libraries come from that folder (pkg-config --define-variable=sdkdir=...), otherwise
# from the one the package names.
#
#   tests/package/pkg_config_test.sh --target host|win32 --prefix PREFIX [--sdk SDK_DIR]
#       --source recordValues.cpp --program OUTPUT_PROGRAM [--emulator WINE_RUNNER]
set -u
sdk=
emulator=
while (($# > 0)); do
  case $1 in
    --target) target=$2 ;;
    --prefix) prefix=$2 ;;
    --sdk) sdk=$2 ;;
    --source) source=$2 ;;
    --program) program=$2 ;;
    --emulator) emulator=$2 ;;
    *) echo "pkg_config_test: unknown argument '$1'" >&2 && exit 2 ;;
  esac
  shift 2
done
case $target in
  host) module=zudirod cxx=(g++) link=(-Wl,--as-needed) ;;
  win32) module=zudirod-win32 cxx=(i686-w64-mingw32-g++-posix) link=(-static) ;;
  *) echo "pkg_config_test: unknown target '$target'" >&2 && exit 2 ;;
esac
pkg_config=(env PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config)
if [[ -n $sdk ]]; then pkg_config+=(--define-variable=sdkdir="$sdk"); fi

flags=$("${pkg_config[@]}" --cflags --libs "$module-render") || exit 1
echo "pkg-config --cflags --libs $module-render: $flags"
mkdir -p "$(dirname "$program")" || exit 1
# The client asks for C++11 first, as a compiler with an older default would build it: the
# package's flags must bring the C++17 its headers need. pkg-config prints a list of flags, which
# must split into words.
# shellcheck disable=SC2086
"${cxx[@]}" -std=c++11 -Wall -Wextra "$source" $flags "${link[@]}" -o "$program" || exit 1
if [[ $target == win32 ]]; then
  sdk_dir=$("${pkg_config[@]}" --variable=sdkdir "$module")
  output=$(WINEPATH="$prefix/bin;$sdk_dir/bin" "$emulator" "$program")
else
  # The flags' run paths find every library, wherever the SDK folder is: the loader is told
  # nothing.
  output=$(env -u LD_LIBRARY_PATH "$program")
fi
status=$?
echo "$output"
((status == 0)) || exit "$status"

# Wine's console ends lines with \r\n.
output=$(tr -d '\r' <<<"$output")
# The renderer's text form of the received description: its heading, and its last line.
if ! grep -q '^\[0\] object nVELDRA100::tGenericStatusDescriptionWithF64 (offset 0, ' <<<"$output" ||
  ! grep -qx '  consistent: yes' <<<"$output"; then
  echo "pkg_config_test: the example printed no rendering of the description it received"
  exit 1
fi

# "installed zudirod <version text>, ..." holds the version the component reports.
reported=$(sed -n 's/^installed zudirod \([0-9]*\.[0-9]*\.[0-9]*\)[dabf].*/\1/p' <<<"$output")
if [[ -z $reported ]]; then
  echo "pkg_config_test: the example reported no version"
  exit 1
fi
"${pkg_config[@]}" --exact-version="$reported" --print-errors "$module" || exit 1
echo "pkg_config_test: pkg-config states version $reported, as the component reports"
