#!/usr/bin/env bash
# Builds the host libraries and the zudirod tool, and runs `zudirod demo`: one typical status
# report walked through the component step by step. Build tools that are missing are installed
# first with apt-get (run as root, or as a user with sudo). Arguments are passed on to the demo,
# for example `tools/demo.sh --out report.bin` to keep its stream for `zudirod dump`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

sudo_cmd=()
if ((EUID != 0)); then sudo_cmd=(sudo); fi

has_package() {
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
  [[ $status == *" installed"* ]]
}

# The host configure looks for GoogleTest as well, because the tests are part of the tree.
missing=()
for package in cmake ninja-build g++ libgtest-dev libgmock-dev; do
  has_package "$package" || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  echo "demo: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

cmake --preset host
cmake --build --preset host --parallel "$(nproc)" --target zudirod_tool
exec build/host/bin/zudirod demo "$@"
