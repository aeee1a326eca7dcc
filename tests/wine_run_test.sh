#!/usr/bin/env bash
# tools/checks/wine-run.sh against a scripted stand-in for Wine: which failures start the program again,
# how many times, with what exit status, that a program killed from outside or fed on standard input
# is never started again, and that every restart is reported, with the output's last line, and
# logged.
#
#   tests/wine_run_test.sh tools/checks/wine-run.sh
set -u
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: attempt N of a run behaves as the N-th word of $SCRIPT says (the last word goes on
# repeating). Each prints "out" and copies its standard input after it, unless said otherwise. Runs
# in which Wine itself fails: "lost" says what Wine's client says when it loses its wineserver and
# exits 1, as Wine now and then does after a program has finished; "client" says the same without
# any output; "silent" says Wine's loader could not start the program and exits 1; "segv" and
# "abort" die by SIGSEGV and SIGABRT with nothing said, as Wine's own process now and then does as
# it tears down. Runs stopped from outside: "term" dies by SIGTERM, as from `timeout`; "kill" by
# SIGKILL, as from the OOM killer; "termlost" says the client line and then dies by SIGTERM. Runs
# that end as the program made them: "ok" exits 0; "exit200" exits 200, a status of the program's
# own above 128; "exit139" exits 139, the number a shell makes of a SIGSEGV; "quiet" exits 1
# printing nothing at all; "noise" prints a line of a Wine debug channel and exits 1; "fault"
# reports an unhandled exception with its code, printing nothing else; "divzero" and "overflow"
# report an unhandled exception and exit with the low byte of its code; "assert" reports the
# program's failed assertion and exits 3.
cat >"$work/wine" <<'EOF'
#!/usr/bin/env bash
count=$(( $(cat "$COUNTER" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$COUNTER"
read -r -a steps <<<"$SCRIPT"
step=${steps[count - 1]:-${steps[${#steps[@]} - 1]}}
say() { printf out; cat; }
lost() { echo "wine client error:0: recvmsg: Connection reset by peer" >&2; }
case $step in
  ok) say ;;
  lost) say; lost; exit 1 ;;
  client) lost; exit 1 ;;
  silent) echo 'wine: failed to start L"C:\\windows\\system32\\program.exe"' >&2; exit 1 ;;
  segv) say; kill -SEGV $$ ;;
  abort) say; kill -ABRT $$ ;;
  term) say; kill -TERM $$ ;;
  kill) say; kill -KILL $$ ;;
  termlost) say; lost; kill -TERM $$ ;;
  exit200) say; exit 200 ;;
  exit139) say; exit 139 ;;
  quiet) exit 1 ;;
  noise) say; echo "0024:err:module:import_dll Library x.dll not found" >&2; exit 1 ;;
  fault) echo "wine: Unhandled page fault on read access to 00000000" >&2; exit 5 ;;
  divzero) say; echo "wine: Unhandled exception: divide by zero in 32-bit code" >&2; exit 148 ;;
  overflow) say; echo "wine: Unhandled stack overflow at address 7BC4A2B8" >&2; exit 253 ;;
  assert)
    say
    echo "wine: Assertion failed at address F7F2ECCA (thread 0114), starting debugger..." >&2
    exit 3
    ;;
esac
EOF
chmod +x "$work/wine"

failures=0
# script | standard input (null: /dev/null, file, pipe) | expected exit status | expected attempts |
# expected output
cases=(
  "ok|null|0|1|out"
  "lost ok|null|0|2|out"
  "client ok|null|0|2|out"
  "silent silent ok|null|0|3|out"
  "lost|null|1|3|out"
  "silent|null|1|3|"
  "exit200 ok|null|200|1|out"
  "exit139 ok|null|139|1|out"
  "segv ok|null|0|2|out"
  "abort ok|null|0|2|out"
  "segv|null|139|3|out"
  "term ok|null|143|1|out"
  "kill ok|null|137|1|out"
  "termlost ok|null|143|1|out"
  "quiet ok|null|1|1|"
  "noise ok|null|1|1|out"
  "fault ok|null|5|1|"
  "divzero ok|null|148|1|out"
  "overflow ok|null|253|1|out"
  "assert ok|null|3|1|out"
  "lost divzero ok|null|148|2|out"
  "ok|file|0|1|outinput"
  "ok|pipe|0|1|outinput"
  "lost ok|file|1|1|outinput"
  "lost ok|pipe|1|1|outinput"
  "segv ok|pipe|139|1|outinput"
  "silent ok|file|1|1|"
)
printf 'input' >"$work/input"
# Runs the wrapper with standard input as `$1` says.
run_wrapper() {
  case $1 in
    null) "$wrapper" program.exe </dev/null ;;
    file) "$wrapper" program.exe <"$work/input" ;;
    pipe) cat "$work/input" | "$wrapper" program.exe ;;
  esac
}
for row in "${cases[@]}"; do
  IFS='|' read -r script input status attempts output <<<"$row"
  rm -f "$work/counter" "$work/restarts.log"
  actual_output=$(export SCRIPT=$script COUNTER=$work/counter WINE=$work/wine \
    WINE_RUN_LOG=$work/restarts.log; run_wrapper "$input" 2>"$work/stderr")
  actual_status=$?
  actual_attempts=$(cat "$work/counter")
  script="$script, $input"
  if [[ $actual_status != "$status" || $actual_attempts != "$attempts" ||
    $actual_output != "$output" ]]; then
    echo "FAIL [$script]: status $actual_status, $actual_attempts attempt(s), output" \
      "'$actual_output'; expected $status, $attempts, '$output'"
    sed 's/^/  stderr: /' "$work/stderr"
    failures=$((failures + 1))
  fi
  reported=$(grep -c '^wine-run: program.exe: .*starting it again' "$work/stderr")
  touch "$work/restarts.log"
  logged=$(grep -c 'starting it again' "$work/restarts.log")
  if ((reported != actual_attempts - 1 || logged != actual_attempts - 1)); then
    echo "FAIL [$script]: $reported restart(s) reported and $logged logged for" \
      "$actual_attempts attempt(s)"
    failures=$((failures + 1))
  fi
  # A pass that needed a restart is logged as such, and only such a pass.
  passed_late=$(grep -c '^wine-run: program.exe: passed only after a restart' "$work/restarts.log")
  if ((passed_late != (actual_status == 0 && actual_attempts > 1 ? 1 : 0))); then
    echo "FAIL [$script]: logged $passed_late late pass(es) for status $actual_status after" \
      "$actual_attempts attempt(s)"
    failures=$((failures + 1))
  fi
  # A run that Wine failed after the program printed shows where the output ended.
  if [[ $script == lost* ]] && ((actual_attempts > 1)) &&
    ! grep -q '^wine-run: program.exe: .*its output ended: out$' \
    "$work/stderr"; then
    echo "FAIL [$script]: the restart report does not show the output's last line"
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then
  echo "wine_run_test: $failures failure(s)"
  exit 1
fi
echo "wine_run_test: ${#cases[@]} cases passed"
