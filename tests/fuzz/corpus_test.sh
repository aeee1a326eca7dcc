#!/usr/bin/env bash
# Writes the seed corpora afresh and compares every seed with the checked-in one of the same
# name: a seed that changed, or is missing from the corpus, fails. Inputs kept from fuzzing
# runs are the corpus's own and are not compared.
#
#   tests/fuzz/corpus_test.sh CHECKED_IN FRESH [EMULATOR...] MAKE_CORPUS
set -u
checked_in=$1
fresh=$2
shift 2
rm -rf "$fresh"
mkdir -p "$fresh"
"$@" "$fresh" || {
  echo "corpus_test: writing the corpus failed"
  exit 1
}
failures=0
count=0
while IFS= read -r seed; do
  count=$((count + 1))
  if ! cmp -s "$fresh/$seed" "$checked_in/$seed"; then
    echo "corpus_test: $seed differs from the checked-in seed (regenerate: fuzz_make_corpus tests/fuzz/corpus)"
    failures=$((failures + 1))
  fi
done < <(cd "$fresh" && find . -type f | sed 's|^\./||' | sort)
((count > 0)) || {
  echo "corpus_test: no seed was written"
  exit 1
}
echo "corpus_test: $count seeds written, $failures differ"
((failures == 0))
