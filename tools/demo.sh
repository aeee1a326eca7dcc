#!/usr/bin/env bash
# Builds the host libraries and the zudirod tool, and runs `zudirod demo`: one typical status
# report walked through the component step by step. Build tools that are missing are installed
# first with apt-get (run as root, or as a user with sudo). Arguments are passed on to the demo,
# for example `tools/demo.sh --out report.bin` to keep its stream for `zudirod dump`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

tools/install-build-tools.sh demo

cmake --preset host
cmake --build --preset host --parallel "$(nproc)" --target zudirod_tool
exec build/host/bin/zudirod demo "$@"
