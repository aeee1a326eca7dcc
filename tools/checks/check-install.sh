#!/usr/bin/env bash
# Checks an installed zudirod package as a client receives it, against the SDK folder of the
# outside libraries it is used with:
#   - it is the component alone: none of the outside libraries (halvekp, kaplop, QELP) nor their
#     headers, stand-ins or not;
#   - every installed header compiles on its own, as a client includes it;
#   - no test-control header is installed, and no installed library exports a test-control
#     function (the outside libraries' qelTest*, kaplo... and the component's lifecycle drivers);
#   - the headers' comments point at nothing outside the install: every file they name is an
#     installed header, one of the SDK folder's, or a system header (<...>);
#   - the component's library exports exactly the interface section of source/zudirod.exports
#     (of source/zudirod-msvc.exports for a package in the Microsoft C++ ABI, win32-msvc).
#
#   tools/checks/check-install.sh PREFIX host|win32|win32-msvc SDK_DIR
set -u
prefix=$1
target=$2
sdk=$3
case $target in
  host | win32) ;;
  win32-msvc)
    # clang-cl as the installed client toolchain sets it up, with the installed C run-time
    # header of share/zudirod/msvc/.
    wine_include=/usr/include/wine/wine
    msvc_cxx=(clang-cl-14 --target=i686-pc-windows-msvc -imsvc /usr/lib/llvm-14/include/c++/v1
      -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_HAS_THREAD_API_WIN32 -imsvc "$wine_include/msvcrt"
      -imsvc "$wine_include/windows" "/FI$prefix/share/zudirod/msvc/cRuntimeCompat.h"
      /GR- /EHs-c- -D_HAS_EXCEPTIONS=0 /std:c++17 /W4 /WX /Zs)
    ;;
  *) echo "check-install: unknown target '$target'" >&2 && exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# Compiles, as a client would, a source that includes the installed header $1 alone.
compiles_alone() {
  case $target in
    host | win32)
      local cxx=g++
      [[ $target == win32 ]] && cxx=i686-w64-mingw32-g++-posix
      printf '#include "%s"\n' "$1" |
        "$cxx" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" \
          -I"$sdk/include" -x c++ -
      ;;
    win32-msvc)
      printf '#include "%s"\n' "$1" >"$work/alone.cpp"
      "${msvc_cxx[@]}" /I"$prefix/include" /I"$sdk/include" "$work/alone.cpp"
      ;;
  esac
}
fail() {
  echo "check-install: $*"
  failures=$((failures + 1))
}

# The libraries by name anywhere, and their header folders at any depth of include/.
outside=$(cd "$prefix" && find . \( -iname '*halvekp*' -o -iname '*kaplop*' -o -iname '*qelp*' \
  -o -path './include/*' -type d \( -name qel -o -name kaplo -o -name halvek \) \) -print |
  sed 's|^\./||')
[[ -z $outside ]] || fail "the outside libraries are installed: ${outside//$'\n'/ }"

headers=$(cd "$prefix/include" && find . -name '*.h' | sed 's|^\./||' | sort)
[[ -n $headers ]] || fail "no header is installed"
for header in $headers; do
  case ${header##*/} in testing*) fail "test-control header installed: $header" ;; esac
  compiles_alone "$header" || fail "$header does not compile on its own"
done

# Every file a header's comments name: a path (with a slash) or a file name with an extension.
# A header is found beside the header, in the install's include/ or in the SDK folder's.
mentioned='[A-Za-z0-9_.-]+/[A-Za-z0-9_./-]*[A-Za-z0-9_]'
mentioned+='|[A-Za-z0-9_-]+\.(h|c|cpp|md|txt|exports|py|sh|cmake|in|json)\b'
while IFS=: read -r header mention; do
  if [[ $mention == *.h ]]; then
    for folder in "$prefix/include/$(dirname "$header")" "$prefix/include" "$sdk/include"; do
      [[ -f $folder/$mention ]] && continue 2
    done
  fi
  fail "$header names $mention, which is not installed"
done < <(cd "$prefix/include" && for header in $headers; do
  sed -n 's|^.*//||p' "$header" | sed 's/<[^>]*\.h>//g' | grep -oE "$mentioned" |
    sed "s|^|$header:|"
done)

# The exported names of every installed library, demangled.
exports() {
  if [[ $target == host ]]; then
    nm -D --defined-only "$1" | awk '{ print $NF }' | c++filt
  elif [[ $target == win32-msvc ]]; then
    llvm-readobj-14 --coff-exports "$1" | sed -n 's/^ *Name: \(..*\)$/\1/p' |
      llvm-undname-14 2>/dev/null
  else
    i686-w64-mingw32-objdump -p "$1" |
      awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && NF == 0 { exit }
           table { print $NF }' | i686-w64-mingw32-c++filt -n
  fi
}
test_control='(qel|kaplo|halvek)Test|nVELDRA100::(runModuleEntry|runInitialisers|runTerminationList|addTerminationEntry|getModuleLifecycleState)\('
if [[ $target == host ]]; then
  libraries=$(find "$prefix/lib" -maxdepth 1 -name 'lib*.so*' -type f)
else
  libraries=$(find "$prefix/bin" -maxdepth 1 -name '*.dll')
fi
[[ -n $libraries ]] || fail "no library is installed"
for library in $libraries; do
  leaked=$(exports "$library" | grep -E "$test_control")
  [[ -z $leaked ]] || fail "${library##*/} exports test control: ${leaked//$'\n'/ }"
done

# The component's library exports exactly the interface section of its reviewed list.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [[ $target == win32-msvc ]]; then
  listed=$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import msvc_export_list as m
print("\n".join(sorted(m.read_msvc_list(sys.argv[2], ["interface"]))))' \
    "$root/tools/build" "$root/source/zudirod-msvc.exports")
  exported=$(llvm-readobj-14 --coff-exports "$prefix/bin/zudirod.dll" |
    sed -n 's/^ *Name: \(..*\)$/\1/p' | LC_ALL=C sort)
  listed=$(LC_ALL=C sort <<<"$listed")
  if [[ $listed != "$exported" ]]; then
    diff <(echo "$listed") <(echo "$exported") | sed 's/^/check-install: listed < > exported: /'
    fail "the installed zudirod.dll does not export the interface section of" \
      "source/zudirod-msvc.exports"
  fi
elif [[ $target == host ]]; then
  reader=(--nm nm --library "$prefix/lib/libzudirod.so")
else
  reader=(--objdump i686-w64-mingw32-objdump --library "$prefix/bin/zudirod.dll")
fi
if [[ $target != win32-msvc ]]; then
  python3 "$root/tests/export_table_test.py" --list "$root/source/zudirod.exports" \
    --sections interface --cxxfilt c++filt "${reader[@]}" ||
    fail "the installed zudirod does not export the interface section of source/zudirod.exports"
fi

if ((failures > 0)); then
  echo "check-install: $failures failure(s) in $prefix"
  exit 1
fi
echo "check-install: the component alone; $(echo "$headers" | wc -l) headers compile alone and" \
  "name nothing outside the install; no test control in $(echo "$libraries" | wc -w) libraries"
