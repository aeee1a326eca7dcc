#!/usr/bin/env bash
# The install check must notice the outside libraries' headers wherever they were installed: a
# copy of the install with the SDK folder's broker headers planted deep inside include/ must
# fail it, naming the folder.
#
#   tests/package/check_install_test.sh CHECKER PREFIX host|win32 SDK_DIR
set -u
checker=$1
prefix=$2
target=$3
sdk=$4
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -a "$prefix/." "$copy/"
mkdir -p "$copy/include/zudirod/internal"
cp -a "$sdk/include/kaplo" "$copy/include/zudirod/internal/kaplo"
if output=$(bash "$checker" "$copy" "$target" "$sdk" 2>&1); then
  echo "check_install_test: the check passed an install holding the broker's headers"
  exit 1
fi
if ! grep -q 'the outside libraries are installed: .*include/zudirod/internal/kaplo' <<<"$output"; then
  echo "check_install_test: the check did not name the planted folder:"
  echo "$output"
  exit 1
fi
echo "check_install_test: the planted broker headers were found"
