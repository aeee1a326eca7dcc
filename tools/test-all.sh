#!/usr/bin/env bash
# Builds and tests the whole tree on Debian 12: the presets host, host-asan, host-tsan, host32
# (i686 Linux, with host32-bench) and win32, each in its own build/<preset> directory, then the
# host tests under valgrind (leg valgrind), clang-tidy over every source (leg lint, preset lint)
# and the fuzz targets built with libFuzzer (leg fuzz, preset fuzz). Build tools that are missing
# are installed first with apt-get (run as root, or as a user with sudo).
#
#   tools/test-all.sh                      all eight legs
#   ZUDIROD_LEGS="host win32" tools/test-all.sh   only the legs named
#   ZUDIROD_FUZZ_SECONDS=600 tools/test-all.sh    fuzz each target longer (60 s by default)
#
# Exits non-zero if any leg fails; every leg runs, and a summary follows at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

legs=${ZUDIROD_LEGS:-host host-asan host-tsan host32 win32 valgrind lint fuzz}
jobs=$(nproc)
export WINEDEBUG=-all

for leg in $legs; do
  case $leg in
    host | host-asan | host-tsan | host32 | win32 | valgrind | lint | fuzz) ;;
    *)
      echo "test-all: unknown leg '$leg' (known: host host-asan host-tsan host32 win32 valgrind" \
        "lint fuzz)" >&2
      exit 2
      ;;
  esac
done

wants_leg() { [[ " $legs " == *" $1 "* ]]; }

# --- Tools -----------------------------------------------------------------------------------

sudo_cmd=()
if ((EUID != 0)); then sudo_cmd=(sudo); fi
apt_updated=0

has_package() {
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
  [[ $status == *" installed"* ]]
}

apt_update() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  apt_updated=1
}

apt_install() {
  (($# > 0)) || return 0
  echo "test-all: installing $*"
  ((apt_updated)) || apt_update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    has_package "$package" || missing+=("$package")
  done
  apt_install "${missing[@]}"
}

require_commands() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || {
      echo "test-all: '$command' is still missing after installing" >&2
      exit 1
    }
  done
}

install_host_tools() {
  install_missing cmake ninja-build g++ clang clang-tidy libgtest-dev libgmock-dev googletest \
    libclang-rt-14-dev libbenchmark-dev libfmt-dev libprotobuf-dev protobuf-compiler valgrind \
    python3 file pkg-config
  require_commands cmake ninja g++ clang run-clang-tidy protoc valgrind python3 file pkg-config
}

# Both 32-bit legs need Debian's i386 packages.
add_i386_architecture() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    apt_update
  fi
}

# The i686 Linux build: GCC's multilib and the i386 builds of GoogleTest and the benchmark's
# libraries.
install_i686_tools() {
  add_i386_architecture
  install_missing g++-multilib libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386 \
    libfmt-dev:i386 libprotobuf-dev:i386
}

# The -posix compilers come with g++-mingw-w64-i686; the win32-threads ones cannot build the tests.
install_cross_tools() {
  install_missing g++-mingw-w64-i686
  if ! command -v i686-w64-mingw32-g++-posix >/dev/null ||
    ! command -v i686-w64-mingw32-gcc-posix >/dev/null; then
    apt_install g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  fi
  if ! has_package wine32:i386; then
    add_i386_architecture
    apt_install wine wine32:i386
  fi
  install_missing wine
  require_commands i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix \
    i686-w64-mingw32-objdump wine wineboot wineserver
  [[ -d /usr/src/googletest/googletest ]] || {
    echo "test-all: /usr/src/googletest is missing" >&2
    exit 1
  }
}

install_host_tools
if wants_leg host32; then install_i686_tools; fi
if wants_leg win32; then install_cross_tools; fi

# --- Legs ------------------------------------------------------------------------------------

declare -A leg_result leg_detail leg_seconds leg_note

# Runs one step of a leg, echoing it first; its output goes to the terminal and the leg's log.
step() {
  echo "+ $*"
  "$@" 2>&1 | tee -a "$log"
}

configure_and_build() {
  step cmake --preset "$1" &&
    step cmake --build --preset "$1" --parallel "$jobs"
}

run_tests() {
  step ctest --preset "$1" --parallel "$jobs" --no-tests=error
}

# Builds the shipped preset of a target (release or win32-release: no tests, no test control),
# installs it into build/<preset>/install, checks the install as a client receives it
# (tools/check-install.sh), and proves it with the example client (examples/), configured on its
# own against the install with find_package(zudirod), then run: under Wine on win32, with the
# install's four DLLs on WINEPATH. On host the pkg-config file must build the same client, and
# name the version that the component itself reports.
check_installed_package() {
  local target=$1 preset=release
  if [[ $target == win32 ]]; then preset=win32-release; fi
  local prefix=$root/build/$preset/install client=$root/build/$preset/example
  local configure=(cmake -S examples -B "$client" -G Ninja -DCMAKE_PREFIX_PATH="$prefix")
  if [[ $target == win32 ]]; then
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake")
  fi
  rm -rf "$prefix" "$client"
  configure_and_build "$preset" &&
    step cmake --install "build/$preset" --prefix "$prefix" &&
    step tools/check-install.sh "$prefix" "$target" &&
    step "${configure[@]}" &&
    step cmake --build "$client" || return 1
  if [[ $target == win32 ]]; then
    WINEPATH="$prefix/bin" step tools/wine-run.sh "$client/zudirod_example.exe"
    return
  fi
  local output reported
  output=$("$client/zudirod_example") || {
    echo "$output" | tee -a "$log"
    return 1
  }
  echo "$output" | tee -a "$log"
  # "installed zudirod <version text>, ..." holds the version the component reports: the package
  # files must state the same numbers.
  reported=$(sed -n 's/^installed zudirod \([0-9]*\.[0-9]*\.[0-9]*\)[dabf].*/\1/p' <<<"$output")
  local pkg_config=(env PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config)
  # pkg-config prints a list of flags, which must split into words.
  # shellcheck disable=SC2046
  step "${pkg_config[@]}" --exact-version="${reported:-unknown}" --print-errors zudirod &&
    step g++ -std=c++17 -Wall -Wextra examples/recordValues.cpp \
      $("${pkg_config[@]}" --cflags --libs zudirod) -o "$client/zudirod_example_pkg_config" &&
    LD_LIBRARY_PATH="$prefix/lib" step "$client/zudirod_example_pkg_config"
}

# The DLL must be a 32-bit i386 PE DLL; what it exports, ctest's export_table_test checks.
check_win32_dll() {
  local dll=build/win32/bin/zudirod.dll kind
  if [[ ! -f $dll ]]; then
    echo "test-all: $dll was not built" | tee -a "$log"
    return 1
  fi
  kind=$(file -b "$dll")
  echo "$dll: $kind" | tee -a "$log"
  if [[ $kind != "PE32 "* || $kind != *"Intel 80386"* || $kind != *DLL* ]]; then
    echo "test-all: $dll is not a PE32 i386 DLL" | tee -a "$log"
    return 1
  fi
}

# The win32 leg's own Wine prefix, in the build tree (the win32 test preset names the same one),
# so that its runs share no wineserver with any other Wine program on the machine.
export_wine_prefix() {
  WINEPREFIX=$root/build/win32/wine-prefix
  export WINEPREFIX
}

# Creates the Wine prefix before the tests start, so that no test pays for it or races another
# test to create it, and checks that a console program starts. Mono and Gecko are not needed by
# console programs.
prepare_wine() {
  WINEDLLOVERRIDES="mscoree,mshtml=" step timeout 300 wineboot -i &&
    step timeout 60 wine cmd /c exit
}

# Stops the prefix's wineserver once the leg is done with it.
stop_wine() { timeout 60 wineserver -k 2>/dev/null || true; }

# Says how often tools/wine-run.sh had to start a test program again because Wine failed, and
# how many programs passed only after such a restart; the latter goes into the leg's summary.
report_wine_restarts() {
  local restarts late
  restarts=$(grep -c 'starting it again' "$WINE_RUN_LOG" || true)
  late=$(grep -c 'passed only after a restart' "$WINE_RUN_LOG" || true)
  echo "test-all: Wine failed around a test program and it was started again $restarts time(s)" |
    tee -a "$log"
  if ((restarts > 0)); then tee -a "$log" <"$WINE_RUN_LOG"; fi
  if ((late > 0)); then leg_note[win32]="; $late program(s) passed only after a restart"; fi
}

# Wine finds a DLL only beside the program or among its own, and with WINEDEBUG=-all a missing
# one just makes a test exit without a word: every import must be one of the two.
check_win32_imports() {
  local bin=build/win32/bin windows=${WINEPREFIX:-$HOME/.wine}/drive_c/windows
  local binary name import unresolved=0
  local -A known=()
  for binary in "$bin"/*.dll "$windows"/system32/*.dll "$windows"/syswow64/*.dll; do
    name=${binary##*/}
    if [[ -e $binary ]]; then known[${name,,}]=1; fi
  done
  for binary in "$bin"/*.dll "$bin"/*.exe; do
    [[ -e $binary ]] || continue
    while read -r import; do
      [[ -n ${known[${import,,}]:-} ]] && continue
      echo "test-all: ${binary##*/} imports $import, which is neither built here nor part of Wine" |
        tee -a "$log"
      unresolved=1
    done < <(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
  done
  return "$unresolved"
}

# The host tests that run a program of the build tree (not those an interpreter drives), one per
# line: name, working directory and command, separated by tabs.
host_test_programs() {
  ctest --test-dir build/host --show-only=json-v1 | python3 -c '
import json, sys
build = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or [""]
    if not command[0].startswith(build + "/"):
        continue
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    print("\t".join([test["name"], properties.get("WORKING_DIRECTORY", build)] + command))
' "$root/build/host"
}

# Every host test program under valgrind's memcheck: a memory error or a definite leak fails it.
# Each program's report is kept in build/valgrind/<test>.log.
run_valgrind() {
  local fields name total=0 failures=0
  configure_and_build host || return 1
  while IFS=$'\t' read -r -a fields; do
    name=${fields[0]}
    total=$((total + 1))
    echo "+ valgrind ${fields[*]:2}" | tee -a "$log"
    if ! (cd "${fields[1]}" && valgrind --error-exitcode=99 --leak-check=full \
      --errors-for-leak-kinds=definite --show-leak-kinds=definite --child-silent-after-fork=yes \
      --quiet "${fields[@]:2}") >"build/valgrind/$name.log" 2>&1; then
      failures=$((failures + 1))
      echo "test-all: $name fails under valgrind, see build/valgrind/$name.log" | tee -a "$log"
      tail -n 40 "build/valgrind/$name.log" | tee -a "$log"
    fi
  done < <(host_test_programs)
  echo "valgrind memcheck: $(((total - failures) * 100 / (total > 0 ? total : 1)))% tests passed," \
    "$failures failed out of $total" | tee -a "$log"
  ((total > 0 && failures == 0))
}

# Every fuzz target, built with clang, libFuzzer, ASan and UBSan (preset fuzz): first it replays
# its checked-in corpus input by input, then all targets fuzz at once for ZUDIROD_FUZZ_SECONDS,
# from that corpus. A crash, a failed check, a leak, a sanitizer report, an input that needs more
# than 512 MB or more than 5 s fails the leg; the input that did it and the target's log are kept
# in build/fuzz/runs/<target>/, the inputs it added in build/fuzz/runs/<target>/found/.
run_fuzz() {
  local seconds=${ZUDIROD_FUZZ_SECONDS:-60} runs=build/fuzz/runs target name executions inputs
  local sanitizers=(env ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  local -a names=()
  local -A pids=()
  configure_and_build fuzz || return 1
  rm -rf "$runs"
  for target in build/fuzz/bin/fuzz_*; do
    names+=("${target##*/}")
  done
  for name in "${names[@]}"; do
    step "${sanitizers[@]}" "build/fuzz/bin/$name" "tests/fuzz/corpus/$name"/* || {
      echo "test-all: $name fails on its own corpus" | tee -a "$log"
      return 1
    }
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
  echo "fuzz: $(((${#names[@]} - failures) * 100 / (${#names[@]} > 0 ? ${#names[@]} : 1)))%" \
    "tests passed, $failures of ${#names[@]} targets failed, $seconds s each" | tee -a "$log"
  ((${#names[@]} > 0 && failures == 0))
}

# clang-tidy with the committed configuration (.clang-tidy, every warning an error) over every
# source of the tree in the clang compile database of the preset lint.
run_lint() {
  local files
  configure_and_build lint || return 1
  files=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' \
    build/lint/compile_commands.json)
  step run-clang-tidy -p build/lint -quiet -j "$jobs" \
    "$root/(source|external|objects|tests|tools|bench|examples)/" >/dev/null || {
    grep -E 'error:' "$log" | sort -u | head -n 40
    return 1
  }
  echo "lint: clang-tidy clean over the $files sources of the compile database" | tee -a "$log"
}

run_leg() {
  local preset=$1
  case $preset in
    host | host-asan | host-tsan)
      configure_and_build "$preset" || return 1
      run_tests "$preset" || return 1
      # One short run of the benchmarks, which exits non-zero when an output differs from its
      # baseline's.
      if [[ $preset == host ]]; then
        step timeout 120 build/host/bin/zudirod_bench --benchmark_min_time=0.01 || return 1
        check_installed_package host
      fi
      ;;
    win32)
      configure_and_build win32 || return 1
      check_win32_dll || return 1
      export_wine_prefix
      prepare_wine || {
        echo "test-all: the Wine prefix could not be created" | tee -a "$log"
        stop_wine
        return 1
      }
      WINE_RUN_LOG=$root/build/win32/wine-restarts.log
      : >"$WINE_RUN_LOG"
      export WINE_RUN_LOG
      check_win32_imports && run_tests win32 && check_installed_package win32
      local passed=$?
      report_wine_restarts
      stop_wine
      return "$passed"
      ;;
    host32)
      configure_and_build host32 || return 1
      run_tests host32 || return 1
      # The benchmark's i686 build, one short run as on host.
      configure_and_build host32-bench &&
        step timeout 120 build/host32-bench/bin/zudirod_bench --benchmark_min_time=0.01
      ;;
    valgrind) run_valgrind ;;
    lint) run_lint ;;
    fuzz) run_fuzz ;;
  esac
}

failed=0
for leg in $legs; do
  echo
  echo "=== $leg ==="
  mkdir -p "build/$leg"
  log=build/$leg/test-all.log
  : >"$log"
  start=$SECONDS
  if run_leg "$leg"; then
    leg_result[$leg]=PASS
  else
    leg_result[$leg]=FAIL
    failed=1
  fi
  leg_seconds[$leg]=$((SECONDS - start))
  leg_detail[$leg]=$(grep -E 'tests passed|No tests were found|clang-tidy clean' "$log" |
    tail -n 1 || true)
  if [[ -z ${leg_detail[$leg]} ]]; then
    leg_detail[$leg]="stopped before the tests, see $log"
  fi
done

echo
echo "=== Summary ==="
for leg in $legs; do
  printf '%-10s %-4s %5ss  %s%s\n' "$leg" "${leg_result[$leg]}" "${leg_seconds[$leg]}" \
    "${leg_detail[$leg]}" "${leg_note[$leg]:-}"
done
exit "$failed"
