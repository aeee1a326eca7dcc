#!/usr/bin/env bash
# Checks the stand-ins installed alone (cmake --install BUILD --component stand-ins) as the
# family's SDK folder that ZUDIROD_OUTSIDE_LIBRARIES=prebuilt takes:
#   - the three libraries' headers, libraries and, on win32, DLLs are where the find module
#     looks (include/<library>/, lib/, bin/);
#   - nothing of the zudirod package is there: no CMake or pkg-config file, no zudirod library,
#     header or tool; and no test control, neither a header nor an export;
#   - on win32 every DLL's version resource says that it is a stand-in: the flag
#     VS_FF_SPECIALBUILD, and the SpecialBuild and FileDescription texts.
#
#   tests/package/check_stand_ins.sh SDK_DIR host|win32|win32-msvc
set -u
sdk=$1
target=$2
failures=0
fail() {
  echo "check_stand_ins: $*"
  failures=$((failures + 1))
}

expected=()
for pair in QELP:qel kaplop:kaplo halvekp:halvek; do
  name=${pair%%:*}
  expected+=("include/${pair#*:}/version.h")
  if [[ $target == win32 ]]; then
    expected+=("lib/lib$name.dll.a" "bin/$name.dll")
  elif [[ $target == win32-msvc ]]; then
    expected+=("lib/$name.lib" "bin/$name.dll")
  else
    expected+=("lib/lib$name.so")
  fi
done
for file in "${expected[@]}"; do
  [[ -f $sdk/$file ]] || fail "$file is missing"
done

foreign=$(cd "$sdk" && find . -type f \( -name '*.cmake' -o -name '*.pc' -o -name '*zudirod*' \
  -o -name 'testing*' \) | sed 's|^\./||')
[[ -z $foreign ]] || fail "files that are no stand-in's: ${foreign//$'\n'/ }"

if [[ $target == win32-msvc ]]; then
  libraries=$(find "$sdk/bin" -name '*.dll')
  exports() { llvm-readobj-14 --coff-exports "$1" | sed -n 's/^ *Name: \(..*\)$/\1/p'; }
elif [[ $target == win32 ]]; then
  libraries=$(find "$sdk/bin" -name '*.dll')
  exports() {
    i686-w64-mingw32-objdump -p "$1" |
      awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && NF == 0 { exit }
           table { print $NF }'
  }
else
  libraries=$(find "$sdk/lib" -name '*.so')
  exports() { nm -D --defined-only "$1" | awk '{ print $NF }'; }
fi
for library in $libraries; do
  leaked=$(exports "$library" | grep -E '(qel|kaplo|halvek)Test')
  [[ -z $leaked ]] || fail "${library##*/} exports test control: ${leaked//$'\n'/ }"
done

if [[ $target == win32* ]]; then
  for dll in $libraries; do
    resource=$(i686-w64-mingw32-windres -i "$dll" -O rc 2>&1) || {
      fail "${dll##*/} has no version resource: $resource"
      continue
    }
    flags=$(sed -n 's/^ *FILEFLAGS \(0x[0-9a-f]*\)$/\1/p' <<<"$resource")
    ((${flags:-0} & 0x20)) || fail "${dll##*/} lacks the flag VS_FF_SPECIALBUILD"
    for field in SpecialBuild FileDescription; do
      grep -q "VALUE \"$field\", \".*stand-in" <<<"$resource" ||
        fail "${dll##*/}: its $field does not say it is a stand-in"
    done
  done
fi

if ((failures > 0)); then
  echo "check_stand_ins: $failures failure(s) in $sdk"
  exit 1
fi
echo "check_stand_ins: $sdk holds the three stand-ins alone, each saying what it is" \
  "($(wc -w <<<"$libraries") libraries)"
