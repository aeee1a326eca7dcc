#!/usr/bin/env bash
# The README's install table names every header the package installs, and only those: each file
# under include/zudirod/ of the install (those of internal/ by their file name) must be named in
# the table's row for include/zudirod/, and every header named there must be installed.
#
#   tests/package/readme_headers_test.sh README PREFIX
set -u
readme=$1
prefix=$2
row=$(grep -m 1 '^| `include/zudirod/` ' "$readme") || {
  echo "readme_headers_test: the README's install table has no row for include/zudirod/"
  exit 1
}
named=$(grep -oE '`[A-Za-z0-9_]+\.h`' <<<"$row" | tr -d '`' | sort -u)
installed=$(find "$prefix/include/zudirod" -type f -printf '%f\n' | sort -u)
unnamed=$(comm -13 <(echo "$named") <(echo "$installed"))
missing=$(comm -23 <(echo "$named") <(echo "$installed"))
failures=0
if [[ -n $unnamed ]]; then
  echo "readme_headers_test: installed, not in the README's table: ${unnamed//$'\n'/ }"
  failures=1
fi
if [[ -n $missing ]]; then
  echo "readme_headers_test: in the README's table, not installed: ${missing//$'\n'/ }"
  failures=1
fi
((failures == 0)) || exit 1
echo "readme_headers_test: the README's table names all $(wc -l <<<"$installed") installed headers"
