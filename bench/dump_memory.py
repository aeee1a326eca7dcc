#!/usr/bin/env python3
"""Peak memory and throughput of `zudirod dump` on streams of about 20 MB.

    bench/dump_memory.py --tool build/host/bin/zudirod
    bench/dump_memory.py --tool build/win32/bin/zudirod.exe --emulator tools/wine-run.sh

Two streams, each dumped as text and as JSON with the output thrown away:
- "demo": the demo's stream (`zudirod demo --out`), repeated: many small objects, a
  conflicting-attributes description with its value objects and a generic description each;
- "generic": one generic description holding a million i32 values and a control element for
  each, so that every value is shown twice, in its vector and with its element.

The peak is the largest resident set of the process and of everything it started and waited
for (under Wine, the Wine process that runs the program), as GNU time (/usr/bin/time) reports
it: a small program, so that the figure is not that of a large parent the process was forked
from. The throughput is the stream's size over the wall-clock time of the run. Exits non-zero
if a run fails or a peak reaches the target.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"
TARGET_MIB = 64
STREAM_BYTES = 20_000_000


def encode_object(name, body):
    return b"\x06" + struct.pack("<I", len(name)) + name + body + b"\x07"


def u32(value):
    return b"\x02" + struct.pack("<I", value)


def i32(value):
    return b"\x01" + struct.pack("<i", value)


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator")
    arguments = parser.parse_args()
    arguments.command = ([os.path.abspath(arguments.emulator)] if arguments.emulator else []) + [
        os.path.abspath(arguments.tool)]
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        streams = [("demo", demo_stream(arguments, directory)), ("generic", generic_stream())]
        print("| stream | size (MB) | output | peak RSS (MiB) | throughput (MB/s) |")
        print("|---|---:|---|---:|---:|")
        for name, stream in streams:
            path = os.path.join(directory, name + ".bin")
            with open(path, "wb") as written:
                written.write(stream)
            for output, options in (("text", []), ("JSON", ["--json"])):
                code, peak_kib, seconds = measure(arguments.command + ["dump", "-"] + options,
                                                  path, directory)
                peak_mib = peak_kib / 1024
                print("| %s | %.1f | %s | %.1f | %.1f |" % (
                    name, len(stream) / 1e6, output, peak_mib, len(stream) / 1e6 / seconds))
                if code != 0 or peak_mib >= TARGET_MIB:
                    failures += 1
                    print("dump_memory: %s as %s: exit code %d, peak %.1f MiB (target below %d)"
                          % (name, output, code, peak_mib, TARGET_MIB), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
