#!/usr/bin/env python3
"""Peak memory and time of `zudirod dump` on streams of about 20 MB, beside `xxd`.

    bench/dump_memory.py --tool build/host/bin/zudirod [--rounds 7]
    bench/dump_memory.py --tool build/win32/bin/zudirod.exe --emulator tools/checks/wine-run.sh

Two streams, each dumped as text and as JSON with the output thrown away:
- "demo": the demo's stream (`zudirod demo --out`), repeated: many small objects, a
  conflicting-attributes description with its value objects and a generic description each;
- "generic": one generic description holding a million i32 values and a control element for
  each, so that every value is shown twice, in its vector and with its element.

Each round runs `xxd` on the stream and then each dump of it, so that a change in the load of
the machine falls on all of them alike; the figures are the median over the rounds. `xxd`, the
hex dump everyone has, is the yardstick: the targets are the text dump within 1.5 times its
time and the JSON within 2.5 times. Under an emulator the dump's time holds the emulator's own
start and its translation of every system call, while xxd runs natively: the ratio is then no
verdict on the tool.

The peak is the largest resident set of the process and of everything it started and waited
for (under Wine, the Wine process that runs the program), as GNU time (/usr/bin/time) reports
it: a small program, so that the figure is not that of a large parent the process was forked
from. Exits non-zero if a run fails or a peak reaches the target; a missed time target is
reported in its row.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The stream encoder is shared with tests/tool_test.py; importing it leaves no byte code in the
# source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from broker_stream import encode_object, i32, u32  # noqa: E402

GNU_TIME = "/usr/bin/time"
TARGET_MIB = 64
STREAM_BYTES = 20_000_000
# The most time each output may take, as a multiple of xxd's on the same stream.
TARGET_RATIOS = {"text": 1.5, "JSON": 2.5}


def generic_stream():
    """One generic description: n i32 values, then n control elements of data type i32 that
    own one value each; 20 bytes of stream per value."""
    count = (STREAM_BYTES - 100) // 20
    values = b"".join(i32(i) for i in range(count))
    element = i32(1) + i32(0) + u32(1)
    body = (u32(count) + values + u32(0) * 4 + u32(count) + element * count + i32(0) + u32(0))
    return encode_object(b"nVELDRA100::tGenericStatusDescription", body)


def demo_stream(arguments, directory):
    subprocess.run(arguments.command + ["demo", "--out", "demo.bin"], cwd=directory, check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(directory, "demo.bin"), "rb") as saved:
        one = saved.read()
    return one * (STREAM_BYTES // len(one))


def measure(command, path, directory):
    """Runs `command` on the file `path`; returns its exit code, peak RSS in KiB and seconds."""
    report = os.path.join(directory, "time.txt")
    with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.monotonic()
        result = subprocess.run([GNU_TIME, "-f", "%M", "-o", report] + command, stdin=stdin,
                                stdout=stdout, cwd=directory)
        seconds = time.monotonic() - start
    with open(report) as measured:
        peak_kib = int(measured.read().split()[-1])
    return result.returncode, peak_kib, seconds


def spread(values):
    """The range of `values` around their median, in per cent of it."""
    middle = statistics.median(values)
    return 100 * (max(values) - min(values)) / middle if middle else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--rounds", type=int, default=7)
    arguments = parser.parse_args()
    arguments.command = ([os.path.abspath(arguments.emulator)] if arguments.emulator else []) + [
        os.path.abspath(arguments.tool)]
    xxd = shutil.which("xxd")
    outputs = (("text", []), ("JSON", ["--json"]))
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        streams = [("demo", demo_stream(arguments, directory)), ("generic", generic_stream())]
        print("| stream | size (MB) | output | peak RSS (MiB) | median (s) | spread | "
              "throughput (MB/s) | xxd (s) | ratio to xxd | target |")
        print("|---|---:|---|---:|---:|---:|---:|---:|---:|---|")
        for name, stream in streams:
            path = os.path.join(directory, name + ".bin")
            with open(path, "wb") as written:
                written.write(stream)
            times = {output: [] for output, _ in outputs}
            peaks = {output: 0 for output, _ in outputs}
            xxd_times = []
            for _ in range(arguments.rounds):
                if xxd:
                    xxd_times.append(measure([xxd], path, directory)[2])
                for output, options in outputs:
                    code, peak_kib, seconds = measure(arguments.command + ["dump", "-"] + options,
                                                      path, directory)
                    times[output].append(seconds)
                    peaks[output] = max(peaks[output], peak_kib / 1024)
                    if code != 0:
                        failures += 1
                        print("dump_memory: %s as %s: exit code %d" % (name, output, code),
                              file=sys.stderr)
            for output, _ in outputs:
                seconds = statistics.median(times[output])
                row = "| %s | %.1f | %s | %.1f | %.3f | %.0f %% | %.1f |" % (
                    name, len(stream) / 1e6, output, peaks[output], seconds,
                    spread(times[output]), len(stream) / 1e6 / seconds)
                if xxd_times:
                    base = statistics.median(xxd_times)
                    ratio = seconds / base
                    verdict = "met" if ratio <= TARGET_RATIOS[output] else "missed"
                    row += " %.3f | %.2f | %s (%.1f) |" % (base, ratio, verdict,
                                                          TARGET_RATIOS[output])
                else:
                    row += " - | - | no xxd |"
                print(row)
                if peaks[output] >= TARGET_MIB:
                    failures += 1
                    print("dump_memory: %s as %s: peak %.1f MiB (target below %d)"
                          % (name, output, peaks[output], TARGET_MIB), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
