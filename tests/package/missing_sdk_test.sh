#!/usr/bin/env bash
# Configures the example client against a package whose SDK folder is elsewhere, telling it only
# the package's prefix, as a client that skipped the SDK folder would: configuring must fail,
# name the prefix once with what it lacks, and name the variable that sets the SDK folder.
#
#   tests/package/missing_sdk_test.sh EXAMPLE_SOURCE PREFIX WORK_DIR [CMAKE_OPTION...]
set -u
source=$1 prefix=$2 work=$3
shift 3
rm -rf "$work"
if output=$(cmake -S "$source" -B "$work" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "$@" 2>&1); then
  echo "missing_sdk_test: configuring succeeded without an SDK folder"
  exit 1
fi
echo "$output"
failures=0
named=$(grep -cF "$prefix lacks" <<<"$output")
if ((named != 1)); then
  echo "missing_sdk_test: the prefix is named $named times, not once"
  failures=$((failures + 1))
fi
if ! grep -q "ZUDIROD_SDK_DIR" <<<"$output"; then
  echo "missing_sdk_test: the failure does not name ZUDIROD_SDK_DIR"
  failures=$((failures + 1))
fi
rm -rf "$work"
((failures == 0))
