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
#   - the component's library exports exactly the interface section of source/zudirod.exports.
#
#   tools/checks/check-install.sh PREFIX host|win32 SDK_DIR
set -u
prefix=$1
target=$2
sdk=$3
case $target in
  host) cxx=(g++) ;;
  win32) cxx=(i686-w64-mingw32-g++-posix) ;;
  *) echo "check-install: unknown target '$target'" >&2 && exit 2 ;;
esac
failures=0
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
  printf '#include "%s"\n' "$header" |
    "${cxx[@]}" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" \
      -I"$sdk/include" -x c++ - ||
    fail "$header does not compile on its own"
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
if [[ $target == host ]]; then
  reader=(--nm nm --library "$prefix/lib/libzudirod.so")
else
  reader=(--objdump i686-w64-mingw32-objdump --library "$prefix/bin/zudirod.dll")
fi
python3 "$root/tests/export_table_test.py" --list "$root/source/zudirod.exports" \
  --sections interface --cxxfilt c++filt "${reader[@]}" ||
  fail "the installed zudirod does not export the interface section of source/zudirod.exports"

if ((failures > 0)); then
  echo "check-install: $failures failure(s) in $prefix"
  exit 1
fi
echo "check-install: the component alone; $(echo "$headers" | wc -l) headers compile alone and" \
  "name nothing outside the install; no test control in $(echo "$libraries" | wc -w) libraries"
