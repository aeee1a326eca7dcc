#!/usr/bin/env bash
# tools/wine-run.sh against a scripted stand-in for Wine: which failures start the program again,
# how many times, with what exit status, that standard input reaches every attempt whole, and that
# every restart is reported, with the output's last line, and logged.
#
#   tests/wine_run_test.sh tools/wine-run.sh
set -u
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: attempt N of a run behaves as the N-th word of $SCRIPT says (the last word goes on
# repeating): "ok" copies its input to its output and exits 0; "segv" does the same and then dies
# by SIGSEGV, as Wine now and then does after a program has finished; "silent" says a Wine-style
# line and exits 1; "fault" reports an unhandled exception with its code; "divzero" and
# "overflow" copy their input, then report an unhandled exception and exit with the low byte of
# its code, which is also the status of a death by signal; "quiet" exits 1 printing nothing at all;
# "client" says what Wine's client says when it loses its wineserver and exits 1.
cat >"$work/wine" <<'EOF'
#!/usr/bin/env bash
count=$(( $(cat "$COUNTER" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$COUNTER"
read -r -a steps <<<"$SCRIPT"
step=${steps[count - 1]:-${steps[${#steps[@]} - 1]}}
case $step in
  ok) cat ;;
  segv) cat; kill -SEGV $$ ;;
  silent) echo "wine: could not start the program" >&2; exit 1 ;;
  fault) echo "wine: Unhandled page fault on read access to 00000000" >&2; exit 5 ;;
  divzero) cat; echo "wine: Unhandled exception: divide by zero in 32-bit code" >&2; exit 148 ;;
  overflow) cat; echo "wine: Unhandled stack overflow at address 7BC4A2B8" >&2; exit 253 ;;
  quiet) exit 1 ;;
  client) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
esac
EOF
chmod +x "$work/wine"

failures=0
# script | expected exit status | expected attempts | expected output
cases=(
  "ok|0|1|input"
  "segv ok|0|2|input"
  "silent silent ok|0|3|input"
  "quiet ok|0|2|input"
  "segv|139|3|input"
  "silent|1|3|"
  "fault ok|5|1|"
  "divzero ok|148|1|input"
  "overflow ok|253|1|input"
  "segv divzero ok|148|2|input"
  "client ok|0|2|input"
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
  # A run that died after printing shows where its output ended.
  if [[ $script == segv* ]] && ! grep -q '^wine-run: program.exe: .*its output ended: input$' \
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
