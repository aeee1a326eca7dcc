#!/usr/bin/env bash
# Prints the stream of every class that the package client wrote (tests/package/client) with the
# installed tool's dump, as text and as JSON, and checks that the dump reads the whole stream and
# names each object's class, in the order written, with its fields.
#
#   tests/package/dump_test.sh STREAM [RUNNER...] TOOL
set -u
stream=$1
shift
tool=("$@")
classes=(
  nVELDRA100::tGenericStatusDescription
  nVELDRA100::tGenericStatusDescriptionWithF64
  nVELDRA100::tConflictingAttributesStatusDescription
  nVELDRA100::tDeviceGUIDStatusDescription
  "nVELDRA100::tVariantAttributeData<i32>"
  "nVELDRA100::tVariantAttributeData<u32>"
  "nVELDRA100::tVariantAttributeData<u64>"
  "nVELDRA100::tVariantAttributeData<f64>"
  "nVELDRA100::tVariantAttributeData<_STL::wstring>"
)
failures=0
fail() {
  echo "dump_test: $*"
  failures=$((failures + 1))
}

text=$("${tool[@]}" dump "$stream") || fail "dump exited with $?"
echo "$text"
size=$(wc -c <"$stream")
header="stream of $size bytes, ${#classes[@]} top-level values"
[[ $(head -n 1 <<<"$text" | tr -d '\r') == "$header" ]] || fail "the dump does not begin '$header'"
printed=$(sed -n 's/^\[[0-9]*\] object \([^ ]*\) (offset .*/\1/p' <<<"$text" | tr -d '\r')
IFS=$'\n'
[[ $printed == "${classes[*]}" ]] || fail "the top-level objects printed are: ${printed//$'\n'/, }"
unset IFS
# Every class is one of the component's: the dump names its fields and shows no raw values.
grep -q -i 'raw' <<<"$text" && fail "the dump shows raw values, as for a class it does not know"
grep -q 'dataType: 4 (wide string)' <<<"$text" || fail "the dump names no variant's data type"

json=$("${tool[@]}" dump "$stream" --json) || fail "dump --json exited with $?"
python3 -c 'import json, sys; json.loads(sys.stdin.read())' <<<"$json" ||
  fail "dump --json printed no JSON document"

((failures == 0)) || exit 1
echo "dump_test: the installed tool printed all ${#classes[@]} objects by class and field"
