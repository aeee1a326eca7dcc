#!/usr/bin/env bash
# Checks the win32 build's binaries before Wine runs them:
#   - zudirod.dll is a 32-bit i386 PE DLL;
#   - every DLL each built DLL and program imports is one of the built DLLs or one of the Wine
#     prefix's own: Wine finds a DLL only there, and with WINEDEBUG=-all a missing one just makes
#     a program exit without a word.
#
#   WINEPREFIX=PREFIX tools/checks/check-win32-binaries.sh BIN_DIR OBJDUMP
set -u
bin=$1
objdump=$2
windows=${WINEPREFIX:?the Wine prefix to check against}/drive_c/windows
failures=0

dll=$bin/zudirod.dll
if [[ ! -f $dll ]]; then
  echo "check-win32-binaries: $dll was not built"
  exit 1
fi
kind=$(file -b "$dll")
echo "$dll: $kind"
if [[ $kind != "PE32 "* || $kind != *"Intel 80386"* || $kind != *DLL* ]]; then
  echo "check-win32-binaries: $dll is not a PE32 i386 DLL"
  failures=$((failures + 1))
fi

declare -A known=()
for binary in "$bin"/*.dll "$windows"/system32/*.dll "$windows"/syswow64/*.dll; do
  name=${binary##*/}
  if [[ -e $binary ]]; then known[${name,,}]=1; fi
done
checked=0
for binary in "$bin"/*.dll "$bin"/*.exe; do
  [[ -e $binary ]] || continue
  checked=$((checked + 1))
  while read -r import; do
    [[ -n ${known[${import,,}]:-} ]] && continue
    echo "check-win32-binaries: ${binary##*/} imports $import, which is neither built here nor" \
      "part of Wine"
    failures=$((failures + 1))
  done < <("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

if ((failures > 0)); then
  echo "check-win32-binaries: $failures failure(s)"
  exit 1
fi
echo "check-win32-binaries: every import of the $checked binaries in $bin resolves"
