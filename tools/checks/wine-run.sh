#!/usr/bin/env bash
# Runs a Win32 program under Wine: the cross build's emulator, through which ctest runs every
# win32 test.
#
#   tools/checks/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# On a heavily loaded machine Wine itself now and then fails around a program that did nothing
# wrong: its client loses the wineserver ("wine client error:0: recvmsg: Connection reset by
# peer"), or its loader cannot set the program up ("wine: failed to start ...", "wine: could not
# load kernel32.dll ..."). Such a run is started again, up to three attempts in all. Each new start
# is reported on standard error, with the program's last line of output and what Wine printed,
# and appended to the file WINE_RUN_LOG names, if any; a run that passes only after a restart is
# logged there as such too.
#
# Only such a line of Wine's own, or Wine's own process killed by a signal it raises on itself
# (SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE, SIGTRAP: it now and then segfaults as it tears down
# after a program has finished), starts a program again. A signal sent from outside (SIGTERM or
# SIGKILL from a timeout or the OOM killer, SIGINT, SIGHUP, SIGPIPE) ends the run as it is: the
# program was stopped, Wine did not fail. An exit status alone never starts it again either.
# Wine passes on the program's status, and any status, above 128 too, can be the program's own:
# ExitProcess takes any number, and Wine exits with the low byte of an unhandled exception's code
# (148 for an integer divide by zero, 253 for a stack overflow). So the wrapper reads how Wine's
# process ended from its wait status, not from the number a shell makes of it. A fault of the
# program itself is never started again either: Wine catches it and reports it with an
# "Unhandled ..." or "Assertion failed" line ("..., starting debugger..."), and that report
# decides, whatever else happened.
#
# A program fed on standard input (a pipe, a file, a socket: anything but a terminal or a
# character device such as /dev/null) is never started again, since what the first attempt read
# cannot be given to a second one as it was.
set -u

readonly attempts=3
wine=${WINE:-wine}
out=$(mktemp)
err=$(mktemp)
ended=$(mktemp)
trap 'rm -f "$out" "$err" "$ended"' EXIT

# Wine's report of a fault of the program: an unhandled exception or a failed assertion.
program_faulted() { grep -q -E 'Unhandled|^wine: .*starting debugger' "$err"; }

# The first of Wine's lines that say Wine itself failed: its client lost the wineserver, the
# server or the preloader failed, or the loader could not set the program up. Its notices (the
# configuration directory made, the server starting) and debug channels ("0024:err:...") say
# nothing of the kind.
readonly wine_failure='^(wine client error:[0-9a-f]+: |wineserver: (could not|[Ee]rror)|preloader: |wine: (failed to |could not (load|find|exec) |__wine_main ))'
wine_failure_line() { grep -m 1 -E "$wine_failure" "$err"; }

# Runs Wine once; its exit status, or 128 + the signal that killed it, is the result, and the
# file $ended holds the signal's number, 0 when Wine exited.
readonly run_and_tell='my $file = shift @ARGV; my $r = system { $ARGV[0] } @ARGV;
  my $signal = $r == -1 ? 0 : $r & 127;
  open(my $f, ">", $file) or die; print $f $signal; close $f;
  exit($r == -1 ? 127 : $signal ? 128 + $signal : $r >> 8);'
run_once() { perl -e "$run_and_tell" "$ended" "$wine" "$@" >"$out" 2>"$err"; }

# Whether the program reads a standard input that was fed to it, which a restart cannot replay.
fed_on_standard_input() { [[ -e /dev/stdin && ! -c /dev/stdin ]]; }

# Why Wine itself failed, if it did: one of its lines, or a signal its process raised on itself
# (SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV). A process killed from outside did not
# fail, whatever Wine printed as it went.
wine_failed() {
  local signal
  signal=$(cat "$ended")
  case $signal in
    0) failure=$(wine_failure_line) ;;
    4 | 5 | 6 | 7 | 8 | 11) failure="Wine's process killed by signal $signal" ;;
    *) return 1 ;;
  esac
}

for ((attempt = 1; ; ++attempt)); do
  run_once "$@"
  status=$?
  # Wine's own line or its process's death decides, never the status alone.
  if ((status == 0)) || fed_on_standard_input || program_faulted || ! wine_failed; then break; fi
  ((attempt < attempts)) || break
  report="wine-run: ${1##*/}: Wine failed ($failure); starting it again ($((attempt + 1)) of $attempts)"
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
