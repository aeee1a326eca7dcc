#!/usr/bin/env bash
# Builds the example client from pkg-config's flags for the installed zudirod, runs it, and checks
# that the package files state the version the component itself reports.
#
#   tests/package/pkg_config_test.sh PREFIX recordValues.cpp OUTPUT_PROGRAM
set -u
prefix=$1
source=$2
program=$3
pkg_config=(env PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config)

flags=$("${pkg_config[@]}" --cflags --libs zudirod) || exit 1
mkdir -p "$(dirname "$program")" || exit 1
# pkg-config prints a list of flags, which must split into words.
# shellcheck disable=SC2086
g++ -std=c++17 -Wall -Wextra "$source" $flags -o "$program" || exit 1
output=$(LD_LIBRARY_PATH="$prefix/lib" "$program")
status=$?
echo "$output"
((status == 0)) || exit "$status"

# "installed zudirod <version text>, ..." holds the version the component reports.
reported=$(sed -n 's/^installed zudirod \([0-9]*\.[0-9]*\.[0-9]*\)[dabf].*/\1/p' <<<"$output")
if [[ -z $reported ]]; then
  echo "pkg_config_test: the example reported no version"
  exit 1
fi
"${pkg_config[@]}" --exact-version="$reported" --print-errors zudirod || exit 1
echo "pkg_config_test: pkg-config states version $reported, as the component reports"
