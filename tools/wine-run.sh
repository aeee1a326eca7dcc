#!/usr/bin/env bash
# Runs a Win32 program under Wine: the cross build's emulator, through which ctest runs every
# win32 test.
#
#   tools/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# On a heavily loaded machine Wine itself now and then fails around a program that did nothing
# wrong: its process dies by a Unix signal after the program has finished, or it exits without
# ever starting the program. Such a run is started again, up to three attempts in all. Each new
# start is reported on standard error, with the program's last line of output and what Wine
# printed, and appended to the file WINE_RUN_LOG names, if any; a run that passes only after a
# restart is logged there as such too.
#
# A fault of the program itself is never started again. Wine reports an unhandled Win32
# exception with an "Unhandled ..." line and exits with the low byte of the exception code
# (148 for an integer divide by zero, 253 for a stack overflow, 140 for an array-bounds fault,
# 142 to 147 for floating-point faults), which overlaps the statuses of a death by signal: the
# report decides, not the status.
#
# Standard input is replayed on each attempt when it is a regular file; otherwise the program
# gets it as it stands.
set -u

readonly attempts=3
wine=${WINE:-wine}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Wine's report of an unhandled exception in the program.
program_faulted() { grep -q 'Unhandled' "$err"; }

# Wine's own lines: its loader, preloader and server, its client ("wine client error:0:
# recvmsg: Connection reset by peer"), and its debug channels ("0024:err:...").
readonly wine_line='^(wine|wineserver|preloader)( client)?( error:[0-9]+)?:|^[0-9a-f]{4}:(err|fixme|warn|trace):'
only_wine_spoke() {
  [[ ! -s $out ]] || return 1
  ! grep -v -q -E "$wine_line" "$err"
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
  if program_faulted; then
    break
  elif ((status > 128)); then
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

if ((attempt > 1 && status == 0)) && [[ -n ${WINE_RUN_LOG:-} ]]; then
  echo "wine-run: ${1##*/}: passed only after a restart ($attempt attempts)" >>"$WINE_RUN_LOG"
fi
cat "$out"
cat "$err" >&2
exit "$status"
