#!/usr/bin/env bash
# Builds and tests the whole tree on Debian 12, leg by leg: each leg runs CMake workflow presets
# (CMakePresets.json), and what each builds, runs and fails on is in docs/testing.md ("The legs").
# Build tools that are missing are installed first with apt-get by tools/install-build-tools.sh
# (run as root, or as a user with sudo).
#
#   tools/test-all.sh                      all ten legs
#   ZUDIROD_LEGS="host win32" tools/test-all.sh   only the legs named
#   ZUDIROD_FUZZ_SECONDS=600 tools/test-all.sh    fuzz each target longer (60 s by default)
#
# Exits non-zero if any leg fails; every leg runs, and a summary follows at the end. Each leg's
# output is kept in build/<leg>/test-all.log.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

legs=${ZUDIROD_LEGS:-host host-asan host-tsan host32 win32 win32-msvc valgrind lint fuzz sdk}
export WINEDEBUG=-all

declare -A leg_workflows=(
  [host]="host release" [host-asan]=host-asan [host-tsan]=host-tsan
  [host32]="host32 host32-bench" [win32]="win32 win32-release"
  [win32-msvc]="win32-msvc win32-msvc-release win32-msvc-sdk" [valgrind]=valgrind [lint]=lint
  [fuzz]=fuzz [sdk]="sdk win32-sdk"
)
for leg in $legs; do
  if [[ -z ${leg_workflows[$leg]:-} ]]; then
    echo "test-all: unknown leg '$leg' (known: host host-asan host-tsan host32 win32" \
      "win32-msvc valgrind lint fuzz sdk)" >&2
    exit 2
  fi
done

wants_leg() { [[ " $legs " == *" $1 "* ]]; }

# --- Tools -----------------------------------------------------------------------------------

tool_sets=(host)
if wants_leg host32; then tool_sets+=(i686); fi
# The leg win32-msvc builds the mingw-w64 stand-ins too, for the other ABI's SDK folder.
if wants_leg win32 || wants_leg sdk || wants_leg win32-msvc; then tool_sets+=(cross); fi
if wants_leg win32-msvc; then tool_sets+=(msvc); fi
tools/install-build-tools.sh "${tool_sets[@]}"

# --- Legs ------------------------------------------------------------------------------------

declare -A leg_result leg_detail leg_seconds leg_note

# Runs one step of a leg, echoing it first; its output goes to the terminal and the leg's log.
# No step reads standard input: the test programs get /dev/null, not whatever test-all.sh was
# given, so that tools/checks/wine-run.sh does not take them for programs fed on standard input.
step() {
  echo "+ $*" | tee -a "$log"
  "$@" </dev/null 2>&1 | tee -a "$log"
}

# Appends a part to the leg's summary line.
add_detail() { leg_detail[$leg]+="${leg_detail[$leg]:+; }$1"; }

# Runs a command that ends in ctest, and adds ctest's own summary line ("100% tests passed, 0
# tests failed out of 37") to the leg's summary under the given name.
run_counted() {
  local name=$1 from status summary
  shift
  from=$(($(wc -l <"$log") + 1))
  step "$@" && status=0 || status=$?
  summary=$(tail -n +"$from" "$log" | grep -E '^[0-9]+% tests passed, ' | tail -n 1 || true)
  add_detail "$name: ${summary:-stopped before its tests}"
  return "$status"
}

run_workflows() {
  local preset failed=0
  for preset in "$@"; do
    run_counted "$preset" cmake --workflow --preset "$preset" || failed=1
  done
  return "$failed"
}

# Says how often tools/checks/wine-run.sh had to start a test program again because Wine failed, and
# how many programs passed only after such a restart; the latter goes into the leg's summary.
report_wine_restarts() {
  local restarts late
  restarts=$(grep -c 'starting it again' "$WINE_RUN_LOG" || true)
  late=$(grep -c 'passed only after a restart' "$WINE_RUN_LOG" || true)
  echo "test-all: Wine failed around a test program and it was started again $restarts time(s)" |
    tee -a "$log"
  if ((restarts > 0)); then tee -a "$log" <"$WINE_RUN_LOG"; fi
  if ((late > 0)); then leg_note[$leg]="; $late program(s) passed only after a restart"; fi
}

# Every host test program under valgrind's memcheck (the options are MEMORYCHECK_COMMAND_OPTIONS,
# cmake/Testing.cmake): a memory error or a definite leak fails it. CTest keeps each program's
# report in build/host/Testing/Temporary/MemoryChecker.<test number>.log.
run_valgrind() {
  step cmake --workflow --preset valgrind || {
    add_detail "the host build failed"
    return 1
  }
  run_counted memcheck ctest --preset valgrind --test-dir build/host -T memcheck
}

# All fuzz targets of the preset fuzz fuzz at once for ZUDIROD_FUZZ_SECONDS, from their
# checked-in corpus, which the workflow has just replayed. A crash, a failed check, a leak, a
# sanitizer report, an input that needs more than 512 MB or more than 5 s fails the leg; the input
# that did it and the target's log are kept in build/fuzz/runs/<target>/, the inputs it added in
# build/fuzz/runs/<target>/found/.
run_fuzz() {
  local seconds=${ZUDIROD_FUZZ_SECONDS:-60} runs=build/fuzz/runs target name executions inputs
  local sanitizers=(env ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  local -a names=()
  local -A pids=()
  run_workflows fuzz || return 1
  rm -rf "$runs"
  for target in build/fuzz/bin/fuzz_*; do
    names+=("${target##*/}")
  done
  echo "+ fuzzing ${names[*]} for $seconds s each" | tee -a "$log"
  for name in "${names[@]}"; do
    mkdir -p "$runs/$name/found"
    "${sanitizers[@]}" "build/fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=512 \
      -timeout=5 -print_final_stats=1 -artifact_prefix="$runs/$name/" "$runs/$name/found" \
      "tests/fuzz/corpus/$name" >"$runs/$name/fuzz.log" 2>&1 &
    pids[$name]=$!
  done
  local failures=0
  for name in "${names[@]}"; do
    if ! wait "${pids[$name]}"; then
      failures=$((failures + 1))
      echo "test-all: fuzzing $name failed, see $runs/$name/" | tee -a "$log"
      grep -E -A 30 'ERROR|check failed|SUMMARY' "$runs/$name/fuzz.log" | head -n 60 | tee -a "$log"
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$name/fuzz.log")
    inputs=$(find "tests/fuzz/corpus/$name" -type f | wc -l)
    printf 'fuzz: %-34s %10s executions, corpus of %d inputs\n' "$name" "${executions:-none}" \
      "$inputs" | tee -a "$log"
  done
  add_detail "fuzzing: $failures of ${#names[@]} targets failed, $seconds s each"
  ((${#names[@]} > 0 && failures == 0))
}

# Installs the stand-ins of the shipped configure preset $1 (built by the build preset $2) alone,
# as the component stand-ins, into the folder $3, and checks that they are the stand-ins of the
# target $4 alone (tests/package/check_stand_ins.sh).
make_stand_ins_sdk() {
  local configure=$1 stand_ins=$2 sdk=$3 target=$4
  rm -rf "$sdk"
  step cmake --preset "$configure" && step cmake --build --preset "$stand_ins" &&
    step cmake --install "build/$configure" --component stand-ins --prefix "$sdk" &&
    step bash tests/package/check_stand_ins.sh "$sdk" "$target"
}

# Copies the tree without external/ (and without build/ and .git/) into the folder $1, where
# nothing can reach the stand-ins' sources; $1/build is kept.
copy_tree_without_external() {
  local tree=$1
  mkdir -p "$tree"
  find "$tree" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  tar -C "$root" --exclude=./build --exclude=./external --exclude=./.git -cf - . |
    tar -C "$tree" -xf -
}

# The shipped builds against the outside libraries prebuilt in an SDK folder, with external/ out
# of reach. The shipped presets' stand-ins (no test control), installed alone as the component
# stand-ins into build/sdk/stand-ins-<target>, play the family's SDK folder, and are checked to be
# only that; a copy of the tree without external/, build/sdk/tree, runs the workflows sdk and
# win32-sdk against them: the installed package's tests, which build the example and the client
# that sends every class through a stream, and print that stream with the tool's dump. Last,
# both packages go into one prefix (tests/package/shared_prefix_test.sh).
run_sdk() {
  local tree=build/sdk/tree target workflow configure stand_ins sdk failed=0
  copy_tree_without_external "$tree"
  for target in host win32; do
    if [[ $target == host ]]; then
      workflow=sdk configure=release stand_ins=stand-ins
    else
      workflow=win32-sdk configure=win32-release stand_ins=win32-stand-ins
    fi
    sdk=$root/build/sdk/stand-ins-$target
    if ! make_stand_ins_sdk "$configure" "$stand_ins" "$sdk" "$target"; then
      add_detail "$workflow: the stand-ins' SDK folder failed"
      failed=1
      continue
    fi
    run_counted "$workflow" env -C "$tree" ZUDIROD_SDK_DIR="$sdk" \
      cmake --workflow --preset "$workflow" || failed=1
  done
  ((failed == 0)) || return 1
  if step bash tests/package/shared_prefix_test.sh "$tree/build/sdk" "$tree/build/win32-sdk" \
    build/sdk/shared-prefix; then
    add_detail "host and win32 packages share a prefix"
  else
    add_detail "host and win32 packages in one prefix failed"
    return 1
  fi
}

# The Microsoft C++ ABI: the test build and the shipped build (the workflows win32-msvc and
# win32-msvc-release), then the SDK seam in this ABI as the leg sdk runs it for the others: the
# shipped stand-ins installed alone into build/msvc-sdk/stand-ins-win32-msvc, and the workflow
# win32-msvc-sdk against them in a copy of the tree without external/, build/msvc-sdk/tree.
# Before it, each Win32 ABI's shipped build must refuse the other's SDK folder (the mingw-w64
# stand-ins are installed into build/msvc-sdk/stand-ins-win32 for it), saying which ABI it found
# (tests/package/other_abi_sdk_test.sh).
run_msvc() {
  local tree=build/msvc-sdk/tree msvc_sdk=$root/build/msvc-sdk/stand-ins-win32-msvc
  local mingw_sdk=$root/build/msvc-sdk/stand-ins-win32 failed=0
  run_workflows win32-msvc win32-msvc-release || failed=1
  copy_tree_without_external "$tree"
  if ! make_stand_ins_sdk win32-msvc-release win32-msvc-stand-ins "$msvc_sdk" win32-msvc ||
    ! make_stand_ins_sdk win32-release win32-stand-ins "$mingw_sdk" win32; then
    add_detail "win32-msvc-sdk: the stand-ins' SDK folders failed"
    return 1
  fi
  if step bash tests/package/other_abi_sdk_test.sh "$tree" win32-msvc-sdk "$mingw_sdk" Itanium &&
    step bash tests/package/other_abi_sdk_test.sh "$tree" win32-sdk "$msvc_sdk" Microsoft; then
    add_detail "each Win32 ABI refuses the other's SDK folder"
  else
    add_detail "an SDK folder of the other Win32 ABI was not refused"
    failed=1
  fi
  run_counted win32-msvc-sdk env -C "$tree" ZUDIROD_SDK_DIR="$msvc_sdk" \
    cmake --workflow --preset win32-msvc-sdk || failed=1
  ((failed == 0))
}

run_leg() {
  local -a workflows
  read -r -a workflows <<<"${leg_workflows[$leg]}"
  case $leg in
    win32 | win32-msvc)
      WINE_RUN_LOG=$root/build/$leg/wine-restarts.log
      : >"$WINE_RUN_LOG"
      export WINE_RUN_LOG
      local result=0
      if [[ $leg == win32-msvc ]]; then
        run_msvc || result=1
      else
        run_workflows "${workflows[@]}" || result=1
      fi
      report_wine_restarts
      return "$result"
      ;;
    valgrind) run_valgrind ;;
    fuzz) run_fuzz ;;
    sdk)
      WINE_RUN_LOG=$root/build/sdk/wine-restarts.log
      : >"$WINE_RUN_LOG"
      export WINE_RUN_LOG
      local result=0
      run_sdk || result=1
      report_wine_restarts
      return "$result"
      ;;
    *) run_workflows "${workflows[@]}" ;;
  esac
}

failed=0
for leg in $legs; do
  echo
  echo "=== $leg ==="
  mkdir -p "build/$leg"
  log=build/$leg/test-all.log
  : >"$log"
  leg_detail[$leg]=""
  start=$SECONDS
  if run_leg; then
    leg_result[$leg]=PASS
  else
    leg_result[$leg]=FAIL
    failed=1
  fi
  leg_seconds[$leg]=$((SECONDS - start))
done

echo
echo "=== Summary ==="
for leg in $legs; do
  printf '%-10s %-4s %5ss  %s%s\n' "$leg" "${leg_result[$leg]}" "${leg_seconds[$leg]}" \
    "${leg_detail[$leg]}" "${leg_note[$leg]:-}"
done
exit "$failed"
