#!/usr/bin/env bash
# Configures the shipped preset PRESET of the tree TREE against an SDK folder whose import
# libraries are in the other Win32 C++ ABI: configuring must fail, name the folder, and say that
# its import libraries are in the ABI it found, ABI (Itanium or Microsoft), and which one the
# build is in. Removes the preset's build folder before and after.
#
#   tests/package/other_abi_sdk_test.sh TREE PRESET SDK_DIR Itanium|Microsoft
set -u
tree=$1 preset=$2 sdk=$3 found=$4
case $found in
  Itanium) own=Microsoft ;;
  Microsoft) own=Itanium ;;
  *) echo "other_abi_sdk_test: unknown ABI '$found'" >&2 && exit 2 ;;
esac
rm -rf "$tree/build/$preset"
if output=$(cd "$tree" && ZUDIROD_SDK_DIR=$sdk cmake --preset "$preset" 2>&1); then
  echo "other_abi_sdk_test: $preset configured against $sdk, an SDK folder of the $found C++ ABI"
  exit 1
fi
echo "$output"
rm -rf "$tree/build/$preset"
expected="$sdk has its import libraries in the $found C++ ABI"
if ! grep -qF "$expected" <<<"$output" ||
  ! grep -qF "this build is in the $own C++ ABI" <<<"$output"; then
  echo "other_abi_sdk_test: the failure does not say '$expected' and that the build is in the" \
    "$own C++ ABI"
  exit 1
fi
echo "other_abi_sdk_test: $preset refuses $sdk, whose import libraries are in the $found C++ ABI"
