#!/usr/bin/env bash
# tools/checks/wine-run.sh against a scripted stand-in for Wine: which failures start the program again,
# how many times, with what exit status, that standard input reaches every attempt whole, and that
# every restart is reported, with the output's last line, and logged.
#
#   tests/wine_run_test.sh tools/checks/wine-run.sh
set -u
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: attempt N of a run behaves as the N-th word of $SCRIPT says (the last word goes on
# repeating). Runs in which Wine itself fails: "lost" copies its input to its output, then says
# what Wine's client says when it loses its wineserver and exits 1, as Wine now and then does
# after a program has finished; "client" says the same without any output; "silent" says Wine's
# loader could not start the program and exits 1. Runs that end as the program made them: "ok"
# copies its input and exits 0; "exit200" copies it and exits 200, a status of the program's own
# above 128; "exit139" copies it and exits 139, the number a shell makes of a SIGSEGV; "segv"
# copies it and dies by SIGSEGV with nothing said, as Wine's own process now and then does as it
# tears down; "quiet" exits 1 printing
# nothing at all; "noise" copies its input, prints a line of a Wine debug channel and exits 1;
# "fault" reports an unhandled exception with its code; "divzero" and "overflow" copy their input,
# then report an unhandled exception and exit with the low byte of its code; "assert" copies its
# input, reports the program's failed assertion and exits 3.
cat >"$work/wine" <<'EOF'
#!/usr/bin/env bash
count=$(( $(cat "$COUNTER" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$COUNTER"
read -r -a steps <<<"$SCRIPT"
step=${steps[count - 1]:-${steps[${#steps[@]} - 1]}}
case $step in
  ok) cat ;;
  lost) cat; echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  client) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  silent) echo 'wine: failed to start L"C:\\windows\\system32\\program.exe"' >&2; exit 1 ;;
  exit200) cat; exit 200 ;;
  exit139) cat; exit 139 ;;
  segv) cat; kill -SEGV $$ ;;
  quiet) exit 1 ;;
  noise) cat; echo "0024:err:module:import_dll Library x.dll not found" >&2; exit 1 ;;
  fault) echo "wine: Unhandled page fault on read access to 00000000" >&2; exit 5 ;;
  divzero) cat; echo "wine: Unhandled exception: divide by zero in 32-bit code" >&2; exit 148 ;;
  overflow) cat; echo "wine: Unhandled stack overflow at address 7BC4A2B8" >&2; exit 253 ;;
  assert)
    cat
    echo "wine: Assertion failed at address F7F2ECCA (thread 0114), starting debugger..." >&2
    exit 3
    ;;
esac
EOF
chmod +x "$work/wine"

failures=0
# script | expected exit status | expected attempts | expected output
cases=(
  "ok|0|1|input"
  "lost ok|0|2|input"
  "client ok|0|2|input"
  "silent silent ok|0|3|input"
  "lost|1|3|input"
  "silent|1|3|"
  "exit200 ok|200|1|input"
  "exit139 ok|139|1|input"
  "segv ok|0|2|input"
  "segv|139|3|input"
  "quiet ok|1|1|"
  "noise ok|1|1|input"
  "fault ok|5|1|"
  "divzero ok|148|1|input"
  "overflow ok|253|1|input"
  "assert ok|3|1|input"
  "lost divzero ok|148|2|input"
)
printf 'input' >"$work/input"
for row in "${cases[@]}"; do
  IFS='|' read -r script status attempts output <<<"$row"
  rm -f "$work/counter" "$work/restarts.log"
  actual_output=$(SCRIPT=$script COUNTER=$work/counter WINE=$work/wine \
    WINE_RUN_LOG=$work/restarts.log "$wrapper" program.exe <"$work/input" 2>"$work/stderr")
  actual_status=$?
  actual_attempts=$(cat "$work/counter")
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
  if [[ $script == lost* ]] && ! grep -q '^wine-run: program.exe: .*its output ended: input$' \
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
