#!/usr/bin/env bash
# Runs a Win32 program under Wine: the cross build's emulator, through which ctest runs every
# win32 test.
#
#   tools/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# On a heavily loaded machine Wine itself now and then fails around a program that did nothing
# wrong: its process dies by a Unix signal after the program has finished, or it exits without
# ever starting the program. Neither can come from the program: a fault in Win32 code comes back
# as an exception code, and every program run here prints something of its own when it fails.
# Such a run is started again, up to three attempts in all. Each new start is reported on standard
# error, with the program's last line of output and what Wine printed, and appended to the file
# WINE_RUN_LOG names, if any. A fault of the program fails every attempt alike.
#
# Standard input is replayed on each attempt when it is a regular file; otherwise the program
# gets it as it stands.
set -u

readonly attempts=3
wine=${WINE:-wine}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Wine's own lines: its loader and preloader, and its debug channels ("0024:err:...").
only_wine_spoke() {
  [[ ! -s $out ]] || return 1
  ! grep -q 'Unhandled' "$err" || return 1
  ! grep -v -q -E '^(wine|preloader)( client)?:|^[0-9a-f]{4}:(err|fixme|warn|trace):' "$err"
}

run_once() {
  if [[ -f /proc/self/fd/0 ]]; then
    "$wine" "$@" </proc/self/fd/0 >"$out" 2>"$err"
  else
    "$wine" "$@" >"$out" 2>"$err"
  fi
}

for ((attempt = 1; ; ++attempt)); do
  run_once "$@"
  status=$?
  if ((status > 128)); then
    why="Wine died by signal $((status - 128))"
  elif ((status != 0)) && only_wine_spoke; then
    why="Wine exited $status without starting the program"
  else
    break
  fi
  ((attempt < attempts)) || break
  report="wine-run: ${1##*/}: $why; starting it again ($((attempt + 1)) of $attempts)"
  # Whether the program had finished shows in the last line it printed.
  last_line=$(tail -n 1 "$out")
  if [[ -n $last_line ]]; then report+="; its output ended: $last_line"; fi
  {
    echo "$report"
    sed 's/^/wine-run:   /' "$err"
  } >&2
  if [[ -n ${WINE_RUN_LOG:-} ]]; then echo "$report" >>"$WINE_RUN_LOG"; fi
done

cat "$out"
cat "$err" >&2
exit "$status"
