#!/usr/bin/env python3
"""The zudirod tool's subcommands, run as a user runs them.

  tool_test.py --tool PATH --version-text VERSION [--emulator WINE] [--shipped]

The demo must pass every step and save its stream; the dump of that stream must show exactly
the values the demo records (listed below, as demoDescriptions.cpp sets them); every
truncation of the stream must be refused with exit code 1 and a byte offset, except the cuts
that fall between two whole objects, which are shorter streams that dump cleanly. With
--shipped, the tool of a shipped build: no demo, and a message that says so.
"""

import argparse
import array
import concurrent.futures
import errno
import fcntl
import json
import math
import os
import re
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import uuid

# The stream encoder is shared with bench/dump_memory.py; importing it leaves no byte code in the
# source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from broker_stream import encode_object, i32, u32, u64, wide, wide_units  # noqa: E402

ARGS = None

STEPS = [
    "Load the module",
    "Record a conflicting-attributes description",
    "Record a generic description with f64 values",
    "Write both as objects to a byte stream",
    "Read them back",
    "Compare",
    "Copy",
    "Clone",
    "Send a status record with the generic description attached",
    "Destroy",
    "Unload the module",
]

CONFLICTING = "nVELDRA100::tConflictingAttributesStatusDescription"
GENERIC = "nVELDRA100::tGenericStatusDescriptionWithF64"


def guid_text(*words):
    """The registry form of a GUID held as four little-endian words, by Python's own uuid."""
    return "{" + str(uuid.UUID(bytes_le=struct.pack("<4I", *words))).upper() + "}"


# What the demo records: (attribute ID, value class, data type, value) per entry. In JSON a u64
# is a string of its digits.
EXPECTED_ENTRIES = [
    (0x1150, "nVELDRA100::tVariantAttributeData<i32>", 0, -5),
    (0x1151, "nVELDRA100::tVariantAttributeData<u32>", 1, 48000),
    (0x1152, "nVELDRA100::tVariantAttributeData<u64>", 2, str((1 << 40) + 2)),
    (0x1153, "nVELDRA100::tVariantAttributeData<f64>", 3, 0.1),
    (0x1154, "nVELDRA100::tVariantAttributeData<_STL::wstring>", 4, "range 0 .. 10 V"),
]

EXPECTED_GUID = guid_text(0x12345678, 0x9ABCDEF0, 0x01020304, 0x05060708)

# (usage, data type, count, what the element owns) per control element of the generic
# description, in recording order.
EXPECTED_ELEMENTS = [
    (1, -1, 0, {}),
    (2, 0, 1, {"values": [-7]}),
    (3, 1, 1, {"values": [4000000000]}),
    (4, 2, 2, {"values": [0.1, -2.5e-3]}),
    (5, 3, 1, {"values": [EXPECTED_GUID]}),
    (6, 4, 1, {"values": ["input out of range"]}),
    (7, 4, 1, {"values": ["channel 3"]}),
    (8, 6, 1, {"values": [str(0xFEDCBA9876543210)]}),
    (9, 7, 1, {"values": [0x1160]}),
    (43, 8, 1, {"attributeID": 0x1161}),
    (83, 1, 1, {"values": [10]}),
    (10, 9, 1, {"attributeID": 0x1162, "values": [3]}),
]

EXPECTED_VECTORS = {
    "f64Values": [0.1, -2.5e-3],
    "i32Values": [-7, 0x1160, 0x1161, 0x1162, 3],
    "u32Values": [4000000000, 10],
    "u64Values": [str(0xFEDCBA9876543210)],
    "guids": [EXPECTED_GUID],
    "wideStrings": ["input out of range", "channel 3"],
}

SUCCESS_STATUS = {"code": 0, "codeMeaning": "success", "codeName": "success", "hasOrigin": 0}

# The dump's output is at most this many times the stream's size, plus MAX_FIXED_OUTPUT bytes, per
# form: the longest output of the construct that gives most per byte, over its bytes (docs/tool.md
# derives them; tests/fuzz/fuzz_dump.cpp asserts the same).
MAX_GROWTH = {"text": 114 / 7, "offsets": 458 / 15, "json": 368 / 7}
MAX_FIXED_OUTPUT = 4096

# The device every write to fails with ENOSPC, on host.
FULL_DEVICE = "/dev/full"


def run(arguments, stdin=None, cwd=None):
    """Runs the tool. Input and output go through files, not pipes: processes that Wine starts
    in the background inherit the tool's output and would hold a pipe open after the tool ends.
    Without `stdin` the tool reads /dev/null, so that the emulator's wrapper may start it again
    should Wine fail; one fed an input is never started again."""
    command = ([ARGS.emulator] if ARGS.emulator else []) + [ARGS.tool] + arguments
    environment = dict(os.environ)
    environment.setdefault("WINEDEBUG", "-all")
    # Wine makes the arguments UTF-16 by the locale's encoding.
    environment["LC_ALL"] = "C.UTF-8"
    with tempfile.TemporaryFile() as stdin_file, tempfile.TemporaryFile() as stdout, \
            tempfile.TemporaryFile() as stderr:
        stdin_file.write(stdin or b"")
        stdin_file.seek(0)
        result = subprocess.run(command, stdin=subprocess.DEVNULL if stdin is None else stdin_file,
                                cwd=cwd, env=environment, stdout=stdout, stderr=stderr,
                                timeout=120)
        stdout.seek(0)
        stderr.seek(0)
        return subprocess.CompletedProcess(command, result.returncode, stdout.read(),
                                           stderr.read())


def run_piped(arguments, stdin):
    """Runs the tool with `stdin` arriving through a pipe; its output still goes to files."""
    command = ([ARGS.emulator] if ARGS.emulator else []) + [ARGS.tool] + arguments
    environment = dict(os.environ)
    environment.setdefault("WINEDEBUG", "-all")
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=stdout, stderr=stderr,
                                   env=environment)
        # The tool stops reading an input it finds corrupt.
        try:
            process.stdin.write(stdin)
        except BrokenPipeError:
            pass
        try:
            process.stdin.close()
        except BrokenPipeError:
            pass
        process.wait(timeout=120)
        stdout.seek(0)
        stderr.seek(0)
        return subprocess.CompletedProcess(command, process.returncode, stdout.read(),
                                           stderr.read())


def run_native_into(arguments, stdout, cwd=None, ignore_sigpipe=False):
    """Runs the tool natively with its standard output on `stdout` (a path, or subprocess.PIPE,
    which is closed at once); returns its exit code and standard error."""
    with tempfile.TemporaryFile() as stderr:
        target = open(stdout, "wb") if stdout != subprocess.PIPE else subprocess.PIPE
        try:
            # Python ignores SIGPIPE; without restoring the signals the tool ignores it too.
            process = subprocess.Popen([ARGS.tool] + arguments, cwd=cwd, stdin=subprocess.DEVNULL,
                                       stdout=target, stderr=stderr,
                                       restore_signals=not ignore_sigpipe)
            if target == subprocess.PIPE:
                process.stdout.close()
            process.wait(timeout=120)
        finally:
            if target != subprocess.PIPE:
                target.close()
        stderr.seek(0)
        return process.returncode, stderr.read()


def text(output):
    return output.decode("utf-8", errors="replace").replace("\r\n", "\n")


def tool_path(path):
    """An absolute path as the tool names it: under Wine through the drive Z:, which is /."""
    return "Z:" + path.replace("/", "\\") if ARGS.emulator else path


def nested_stream_around(innermost):
    """Objects nested as deep as the broker allows (32): conflicting-attributes descriptions,
    each the value object of the one entry of the next (the dump takes an object of any class
    there), around the object `innermost`, whose own objects are one level deeper still."""
    stream = innermost
    for level in range(30):
        stream = encode_object(CONFLICTING.encode(),
                               u32(1) + i32(level) + u32(1) + stream + i32(0) + u32(0))
    return stream


def sparse_file(directory, name, size):
    """A file of `size` zero bytes that takes no room on disk."""
    path = os.path.join(directory, name)
    with open(path, "wb") as created:
        created.truncate(size)
    return name


def run_limited(arguments, address_space, cwd):
    """Runs the tool natively with its address space capped at `address_space` bytes."""
    def cap():
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
    return subprocess.run([ARGS.tool] + arguments, cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, preexec_fn=cap, timeout=120)


def peak_memory_kib(arguments, input_path):
    """Runs the tool natively on `input_path`; returns its exit code and its peak resident set
    in KiB. Under AddressSanitizer freed memory is held back only up to a small quarantine."""
    environment = dict(os.environ)
    asan = environment.get("ASAN_OPTIONS", "")
    environment["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "quarantine_size_mb=8"
    with open(input_path, "rb") as stdin, tempfile.TemporaryFile() as stdout:
        process = subprocess.Popen([ARGS.tool] + arguments, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.DEVNULL, env=environment)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        return process.returncode, usage.ru_maxrss


def reading_peak_kib(input_path):
    """Pipes `input_path` into `zudirod dump -`, run natively on Linux, and returns the tool's
    peak resident set in KiB when it has read every byte and waits for the end of the input:
    what the reading took. The kernel's VmHWM counts the tool's memory alone, from its exec on
    (a child's ru_maxrss would count what the parent held when it started the child)."""
    process = subprocess.Popen([ARGS.tool, "dump", "-"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(input_path, "rb") as data:
            shutil.copyfileobj(data, process.stdin)
        process.stdin.flush()
        pending = array.array("i", [0])
        deadline = time.monotonic() + 120
        # Asleep with the pipe empty: blocked in the read that waits for the end.
        while True:
            fcntl.ioctl(process.stdin.fileno(), termios.FIONREAD, pending)
            with open("/proc/%d/stat" % process.pid) as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            if pending[0] == 0 and state == "S":
                break
            if time.monotonic() > deadline:
                raise TimeoutError("the tool did not take its input")
            time.sleep(0.01)
        with open("/proc/%d/status" % process.pid) as status:
            peak = next(line for line in status if line.startswith("VmHWM:"))
    finally:
        process.stdin.close()
        process.wait(timeout=120)
    return process.returncode, int(peak.split()[1])


def check_version(test):
    """`zudirod --version` names the version the component was built as."""
    result = run(["--version"])
    test.assertEqual(result.returncode, 0, text(result.stderr))
    test.assertEqual(text(result.stdout), "zudirod %s\n" % ARGS.version_text)


class ShippedToolTest(unittest.TestCase):
    """The tool of a shipped build, which has no test control and so no demo."""

    def test_version_is_the_component_version(self):
        check_version(self)

    def test_demo_is_named_as_not_in_this_build(self):
        for arguments in (["demo"], ["demo", "--help"], ["demo", "--out", "report.bin"]):
            result = run(arguments)
            self.assertEqual(result.returncode, 2, arguments)
            self.assertEqual(result.stdout, b"", arguments)
            self.assertRegex(text(result.stderr), r"^zudirod: the command 'demo' is not in this "
                                                  r"build: it watches the module through the "
                                                  r"libraries' test control", arguments)
        result = run(["--help"])
        self.assertEqual(result.returncode, 0, text(result.stderr))
        self.assertNotRegex(text(result.stdout), r"(?m)^  demo ")
        self.assertRegex(text(result.stdout), r"(?m)^  dump ")
        self.assertIn("unknown command 'demos'", text(run(["demos"]).stderr))

    def test_dump_prints_a_stream(self):
        device = encode_object(b"nVELDRA100::tDeviceGUIDStatusDescription", u32(1) * 5)
        result = run(["dump", "--json"], stdin=device)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        fields = json.loads(result.stdout)["values"][0]["fields"]
        self.assertEqual(fields, {"validity": 1, "guid": guid_text(1, 1, 1, 1)})


class ToolTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.demo = run(["demo", "--out", "demo.bin"], cwd=cls.directory.name)
        cls.stream = b""
        path = os.path.join(cls.directory.name, "demo.bin")
        if os.path.exists(path):
            with open(path, "rb") as saved:
                cls.stream = saved.read()

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def dump_json(self, stream):
        result = run(["dump", "-", "--json"], stdin=stream)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        return json.loads(result.stdout)

    def test_version_is_the_component_version(self):
        check_version(self)

    def test_help_documents_commands_and_exit_codes(self):
        for arguments in (["--help"], ["demo", "--help"], ["dump", "--help"]):
            result = run(arguments)
            self.assertEqual(result.returncode, 0, "%s: %s" % (arguments, text(result.stderr)))
            output = text(result.stdout)
            self.assertIn("Usage: zudirod", output)
            for code in range(6):
                self.assertRegex(output, r"(?m)^  %d  \S" % code, arguments)

    def test_output_is_written_byte_for_byte(self):
        # On win32 a standard output in text mode would write every line feed as \r\n.
        outputs = [("demo", self.demo.stdout)]
        for arguments in (["--help"], ["dump", "--help"], ["dump", "demo.bin"],
                          ["dump", "demo.bin", "--json"]):
            result = run(arguments, cwd=self.directory.name)
            self.assertEqual(result.returncode, 0, text(result.stderr))
            outputs.append((arguments, result.stdout))
        for arguments, output in outputs:
            self.assertIn(b"\n", output, arguments)
            self.assertFalse(b"\r" in output, arguments)

    def test_write_failures_are_named_and_exit_3(self):
        if ARGS.emulator:
            self.skipTest("the emulator's wrapper takes the program's output into a file of its "
                          "own, so the program never meets the device")
        if not os.path.exists(FULL_DEVICE):
            self.skipTest("no %s here" % FULL_DEVICE)
        no_space = os.strerror(errno.ENOSPC)
        cases = [
            (["--help"], "zudirod"),
            (["dump", "--help"], "zudirod dump"),
            (["demo", "--help"], "zudirod demo"),
            (["demo"], "zudirod demo"),
            (["dump", "demo.bin"], "zudirod dump"),
            (["dump", "demo.bin", "--json"], "zudirod dump"),
            (["dump", "demo.bin", "demo.bin", "--json"], "zudirod dump"),
            (["--version"], "zudirod"),
        ]
        for arguments, who in cases:
            code, message = run_native_into(arguments, FULL_DEVICE, cwd=self.directory.name)
            self.assertEqual(code, 3, arguments)
            self.assertEqual(text(message),
                             "%s: cannot write standard output: %s\n" % (who, no_space),
                             arguments)

    def test_dump_stops_at_the_first_failed_write(self):
        if ARGS.emulator:
            self.skipTest("the emulator's wrapper takes the program's output into a file of its "
                          "own, so the program never meets the failure")
        large = os.path.join(self.directory.name, "stops.bin")
        with open(large, "wb") as written:
            written.write(self.stream * ((4 << 20) // len(self.stream)))
        size = os.path.getsize(large)
        cases = [(FULL_DEVICE, os.strerror(errno.ENOSPC)),
                 # A reader that went away, with SIGPIPE ignored as a daemon may run the tool.
                 (subprocess.PIPE, os.strerror(errno.EPIPE))]
        for target, reason in cases:
            code, message = run_native_into(["dump", large], target, ignore_sigpipe=True)
            message = text(message)
            self.assertEqual(code, 3, message)
            found = re.fullmatch(r"zudirod dump: cannot write standard output: %s; the dump "
                                 r"stopped at byte offset (\d+) of %d\n" % (reason, size),
                                 message)
            self.assertTrue(found, message)
            # Far short of the end: the first 64 KiB of output hold some 8 KiB of the stream.
            self.assertLess(int(found.group(1)), size // 4, message)

    def test_demo_that_cannot_save_its_stream_says_so(self):
        # A folder cannot be opened as a file; a full device takes no write (there the bytes
        # are buffered at first, and the write fails when they go out).
        targets = [self.directory.name]
        if os.path.exists(FULL_DEVICE):
            targets.append(FULL_DEVICE)
        for target in map(tool_path, targets):
            result = run(["demo", "--out", target])
            output = text(result.stdout)
            self.assertEqual(result.returncode, 3, output + text(result.stderr))
            self.assertNotIn("every step came out as expected", output, target)
            self.assertIn("\ndemo: the stream could not be saved\n", output, target)
            self.assertNotIn("FAILED", output, target)
            self.assertRegex(text(result.stderr), r"^zudirod demo: cannot write \S+: \S", target)

    def test_usage_errors_exit_2(self):
        # An option after an input is an option still.
        for arguments in ([], ["frobnicate"], ["dump", "--bogus"], ["dump", "a", "--bogus"],
                          ["demo", "--out"], ["demo", "extra"]):
            result = run(arguments)
            self.assertEqual(result.returncode, 2, arguments)
            self.assertEqual(result.stdout, b"", arguments)

    def test_every_failure_is_explained_on_standard_error(self):
        d = self.directory.name
        cut = self.stream[:100]
        # (arguments, standard input, exit code, the first line on standard error)
        cases = [
            ([], b"", 2, r"zudirod: no command given"),
            (["frobnicate"], b"", 2, r"zudirod: unknown command 'frobnicate'"),
            (["dump", "--bogus"], b"", 2, r"zudirod dump: unknown option '--bogus'"),
            (["dump", "--offsets", "--json"], b"", 2,
             r"zudirod dump: --offsets shows the text output; it does not go with --json"),
            (["demo", "--out"], b"", 2, r"zudirod demo: --out needs a file name"),
            (["demo", "extra"], b"", 2, r"zudirod demo: unknown argument 'extra'"),
            (["dump", "missing.bin"], b"", 3, r"zudirod dump: cannot read missing\.bin: \S"),
            # A folder: opened but not read on Linux, not opened on win32.
            (["dump", "."], b"", 3, r"zudirod dump: cannot read \.: \S"),
            (["dump"], b"", 1, r"zudirod dump: corrupt stream at byte offset 0: expected an "
                               r"object, but the stream is empty"),
            (["dump", "-"], cut, 1, r"zudirod dump: corrupt stream at byte offset 71: expected "),
            (["dump", "--json", "-", "demo.bin"], cut, 1,
             r"zudirod dump: standard input: corrupt stream at byte offset 71: expected "),
        ]
        for arguments, stdin, code, first_line in cases:
            result = run(arguments, stdin=stdin, cwd=d)
            message = text(result.stderr)
            self.assertEqual(result.returncode, code, (arguments, message))
            self.assertRegex(message.split("\n")[0], "^" + first_line, arguments)

    def test_several_inputs_each_under_a_heading(self):
        d = self.directory.name
        device = encode_object(b"nVELDRA100::tDeviceGUIDStatusDescription", u32(1) * 5)
        for name, stream in (("device.bin", device), ("cut.bin", self.stream[:100])):
            with open(os.path.join(d, name), "wb") as written:
                written.write(stream)
        inputs = ["demo.bin", "missing.bin", "-", "cut.bin", "device.bin"]
        single_text = {name: text(run(["dump", name], cwd=d).stdout)
                       for name in ("demo.bin", "device.bin")}
        single_json = {name: json.loads(run(["dump", "--json", name], cwd=d).stdout)
                       for name in ("demo.bin", "device.bin")}

        result = run(["dump"] + inputs, stdin=device, cwd=d)
        # Each input that fails is named; the first failure gives the exit code.
        self.assertEqual(result.returncode, 3, text(result.stderr))
        messages = text(result.stderr).splitlines()
        self.assertEqual(len(messages), 2, messages)
        self.assertRegex(messages[0], r"^zudirod dump: cannot read missing\.bin: \S")
        self.assertRegex(messages[1], r"^zudirod dump: cut\.bin: corrupt stream at byte "
                                      r"offset 71: expected ")
        self.assertEqual(text(result.stdout),
                         "==> demo.bin <==\n" + single_text["demo.bin"] +
                         "\n==> standard input <==\n" + single_text["device.bin"] +
                         "\n==> device.bin <==\n" + single_text["device.bin"])

        # In JSON every input stands in the one document, a failed one with its error.
        result = run(["dump", "--json"] + inputs, stdin=device, cwd=d)
        self.assertEqual(result.returncode, 3, text(result.stderr))
        self.assertEqual(text(result.stderr).splitlines(), messages)
        streams = json.loads(result.stdout)["inputs"]
        self.assertEqual([stream.pop("input") for stream in streams], inputs)
        missing, cut = streams[1].pop("error"), streams[3].pop("error")
        self.assertEqual(missing["kind"], "unreadable")
        self.assertRegex(missing["message"], r"^cannot read missing\.bin: \S")
        self.assertEqual((cut["kind"], cut["offset"]), ("corrupt", 71))
        self.assertIn(cut["message"], messages[1])
        self.assertEqual(streams, [single_json["demo.bin"], {}, single_json["device.bin"],
                                   {"size": 100}, single_json["device.bin"]])

    def test_double_dash_ends_the_options(self):
        d = self.directory.name
        device = encode_object(b"nVELDRA100::tDeviceGUIDStatusDescription", u32(1) * 5)
        for name in ("--json", "-h"):
            with open(os.path.join(d, name), "wb") as written:
                written.write(device)
        result = run(["dump", "--", "--json", "-h"], cwd=d)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        output = text(result.stdout)
        self.assertTrue(output.startswith("==> --json <==\nstream of %d bytes" % len(device)),
                        output)
        self.assertIn("\n\n==> -h <==\nstream of %d bytes" % len(device), output)
        # Options before the --, and - for standard input after it.
        result = run(["dump", "--json", "--", "-"], stdin=device, cwd=d)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        self.assertEqual(json.loads(result.stdout)["size"], len(device))

    def test_missing_input_exits_3(self):
        result = run(["dump", "no-such-file.bin"], cwd=self.directory.name)
        self.assertEqual(result.returncode, 3)
        self.assertIn("no-such-file.bin", text(result.stderr))

    def test_demo_passes_every_step_and_saves_its_stream(self):
        output = text(self.demo.stdout)
        self.assertEqual(self.demo.returncode, 0, output + text(self.demo.stderr))
        for number, title in enumerate(STEPS, 1):
            self.assertIn("[%d/%d] %s\n" % (number, len(STEPS), title), output)
        self.assertNotIn("FAILED", output)
        self.assertIn("Stream size: %d bytes" % len(self.stream), output)
        self.assertIn("demo: every step came out as expected", output)
        self.assertIn("ok: writeObject reported status 0 (success)\n", output)

    def test_dump_shows_the_values_the_demo_wrote(self):
        dump = self.dump_json(self.stream)
        self.assertEqual(dump["size"], len(self.stream))
        conflicting, generic = dump["values"]
        self.assertEqual((conflicting["class"], conflicting["known"]), (CONFLICTING, True))
        self.assertEqual((generic["class"], generic["known"]), (GENERIC, True))
        self.assertEqual((conflicting["offset"], generic["end"]), (0, len(self.stream)))
        self.assertEqual(conflicting["end"], generic["offset"])

        fields = conflicting["fields"]
        entries = [(e["attributeID"], e["value"]["class"], e["value"]["fields"]["dataType"],
                    e["value"]["fields"]["value"]) for e in fields["entries"]]
        self.assertEqual(entries, EXPECTED_ENTRIES)
        self.assertTrue(all(e["present"] == 1 for e in fields["entries"]))
        self.assertEqual(fields["status"], SUCCESS_STATUS)

        fields = generic["fields"]
        for name, values in EXPECTED_VECTORS.items():
            self.assertEqual(fields[name], values, name)
        elements = []
        for element in fields["controlElements"]:
            owned = {key: element[key] for key in ("attributeID", "values") if key in element}
            elements.append((element["usage"], element["dataType"], element["count"], owned))
            self.assertNotIn("missing", element)
        self.assertEqual(elements, EXPECTED_ELEMENTS)
        self.assertFalse([name for name in fields if name.startswith("unowned")])
        self.assertEqual(fields["status"], SUCCESS_STATUS)

    def test_json_output_passes_json_tool(self):
        result = run(["dump", "--json", "-"], stdin=self.stream)
        self.assertEqual(result.returncode, 0)
        checked = subprocess.run([sys.executable, "-m", "json.tool"], input=result.stdout,
                                 capture_output=True)
        self.assertEqual(checked.returncode, 0, text(checked.stderr))

    def test_text_dump_names_classes_fields_and_values(self):
        result = run(["dump", "demo.bin"], cwd=self.directory.name)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        output = text(result.stdout)
        self.assertEqual(output, text(run(["dump"], stdin=self.stream).stdout))
        self.assertIn("stream of %d bytes, 2 top-level values" % len(self.stream), output)
        for expected in ("[0] object " + CONFLICTING + " (offset 0, ",
                         "[1] object " + GENERIC + " (offset ",
                         'value: "range 0 .. 10 V"', "attributeID: 4432",
                         "[9] usage: 43 (attribute name), dataType: 8 (attribute name), count: 1, "
                         "attributeID: 4449",
                         "guids (1): " + EXPECTED_GUID,
                         "status: code: 0 (success), hasOrigin: 0"):
            self.assertIn(expected, output)

    def test_offsets_name_where_each_field_starts(self):
        result = run(["dump", "--offsets", "-"], stdin=self.stream)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        lines = text(result.stdout).splitlines()
        self.assertEqual(lines[0], "stream of %d bytes, 2 top-level values" % len(self.stream))
        # Every line names the offset of what it shows, which the stream's bytes there bear out:
        # an object's begin tag and class name, a list's count, an integer's tag and value. The
        # values an element owns are listed where they lie in their vector.
        checked = {"object": 0, "list": 0, "owned": 0, "number": 0}
        for number, line in enumerate(lines[1:], 1):
            found = re.fullmatch(r"( {0,9}\d+| {10})  ( *)(.*)", line)
            self.assertTrue(found, line)
            offset, shown = found.group(1).strip(), found.group(3)
            if not offset:
                # What the dump concludes rather than reads has no offset.
                self.assertRegex(shown, r"^(consistent|inconsistent|missing|notCarried): ", line)
                continue
            at = int(offset)
            thing = re.fullmatch(r"(?:\[\d+\]|\w+:) object (\S+) \(offset (\d+), \d+ bytes\)", shown)
            if thing:
                name = thing.group(1).encode()
                self.assertEqual(int(thing.group(2)), at, line)
                self.assertEqual(self.stream[at:at + 5 + len(name)],
                                 b"\x06" + struct.pack("<I", len(name)) + name, line)
                checked["object"] += 1
                continue
            thing = re.fullmatch(r"(\w+) \((\d+)\):?", shown)
            if thing and thing.group(1) == "values":
                self.assertEqual(lines[number + 1][:10], line[:10], line)
                checked["owned"] += 1
                continue
            if thing:
                self.assertEqual(self.stream[at:at + 5], u32(int(thing.group(2))), line)
                checked["list"] += 1
                continue
            thing = re.fullmatch(r"(?:\[\d+\]|\w+:) (-?\d+)(?: \(.*\))?", shown)
            if thing:
                value = int(thing.group(1))
                forms = [encode(value) for encode, low, high in
                         ((i32, -(1 << 31), 1 << 31), (u32, 0, 1 << 32), (u64, 0, 1 << 64))
                         if low <= value < high]
                self.assertTrue(any(self.stream[at:at + len(form)] == form for form in forms),
                                line)
                checked["number"] += 1
        # Both objects with their value objects, every list, and the numbers among the fields.
        self.assertEqual(checked["object"], 7)
        self.assertEqual(checked["list"], 6 + 1 + 1)
        self.assertEqual(checked["owned"], 10)
        self.assertGreater(checked["number"], 60)

    def test_offsets_show_a_corrupt_stream_to_its_last_byte(self):
        for length in (100, 300, 500, len(self.stream) - 1):
            cut = self.stream[:length]
            plain = run(["dump", "-"], stdin=cut)
            result = run(["dump", "--offsets", "-"], stdin=cut)
            # It fails as the dump without offsets does, and says so alike.
            self.assertEqual((result.returncode, result.stderr), (1, plain.stderr), length)
            message = re.fullmatch(r"zudirod dump: corrupt stream at byte offset (\d+): (.*)\n",
                                   text(result.stderr))
            self.assertTrue(message, text(result.stderr))
            failed = int(message.group(1))
            lines = text(result.stdout).splitlines()
            self.assertEqual(lines[0], "stream of %d bytes, corrupt at byte offset %d"
                             % (length, failed))
            why = lines.index("%10d  cannot decode from here: %s" % (failed, message.group(2)))
            # What decodes before the failure is shown, each line at an offset before it.
            self.assertGreater(why, 5, length)
            for line in lines[1:why]:
                if line[:10].strip():
                    self.assertLess(int(line[:10]), failed, line)
                else:
                    self.assertRegex(line[12:].strip(), r"^(consistent|inconsistent|missing|notCarried): ",
                                     line)
            # Then every byte from the failure on, 16 a line, in hexadecimal and as ASCII.
            shown = b""
            for number, line in enumerate(lines[why + 1:]):
                found = re.fullmatch(r"( *\d+)  ((?:[0-9A-F]{2} |   ){8} (?:[0-9A-F]{2} |   ){8}) "
                                     r"\|([ -~]*)\|", line)
                self.assertTrue(found, line)
                self.assertEqual(int(found.group(1)), failed + 16 * number, line)
                piece = bytes.fromhex(found.group(2))
                self.assertEqual(found.group(3), "".join(
                    chr(byte) if 0x20 <= byte < 0x7F else "." for byte in piece))
                shown += piece
            self.assertEqual(shown, cut[failed:], length)
        self.assertIn("%10d        attributeID: 4432" % 61,
                      text(run(["dump", "--offsets", "-"], stdin=self.stream[:100]).stdout))

    def test_pipe_input_dumps_as_a_file_does(self):
        # Several reads, and the checks of the bytes so far at 64, 128 and 256 KiB.
        stream = self.stream * ((300 << 10) // len(self.stream))
        path = os.path.join(self.directory.name, "piped.bin")
        with open(path, "wb") as written:
            written.write(stream)
        from_file = run(["dump", "piped.bin"], cwd=self.directory.name)
        from_pipe = run_piped(["dump", "-"], stream)
        self.assertEqual(from_pipe.returncode, 0, text(from_pipe.stderr))
        self.assertIn(b"stream of %d bytes" % len(stream), from_pipe.stdout)
        self.assertEqual(from_pipe.stdout, from_file.stdout)
        if not ARGS.emulator:
            # Found corrupt at the check at 512 KiB, long before the end. (Under Wine a process
            # it starts in the background may hold the pipe open, so the writer would wait.)
            corrupt = run_piped(["dump", "-"], stream + b"\x07" + stream * 8)
            self.assertEqual(corrupt.returncode, 1, text(corrupt.stderr))
            self.assertIn("corrupt stream at byte offset %d: " % len(stream),
                          text(corrupt.stderr))

    def test_deepest_nesting_stays_within_the_output_bound(self):
        # The most output per byte of each form, at the deepest nesting: in text and JSON empty
        # objects of a one-byte class name that must be escaped, each a line or eight; in text
        # with offsets control elements whose values are all missing, each seven lines. Raw
        # scalars give a line each, less per byte.
        elements = encode_object(b"nVELDRA100::tGenericStatusDescription",
                                 u32(0) * 5 + u32(2000) +
                                 (i32(-(1 << 31)) + i32(9) + u32(0xFFFFFFFF)) * 2000 +
                                 i32(0) + u32(0))
        cases = [
            ("empty objects", encode_object(b"other::tDeepest", encode_object(b"\x80", b"") * 3000),
             ("text", "json")),
            ("raw scalars",
             encode_object(b"other::tDeepest", (i32(-(1 << 31)) + wide_units([])) * 2000), ()),
            ("control elements", elements, ("offsets",)),
        ]
        for name, innermost, worst in cases:
            stream = nested_stream_around(innermost)
            for arguments, bound in (([], "text"), (["--offsets"], "offsets"),
                                     (["--json"], "json")):
                result = run(["dump", "-"] + arguments, stdin=stream)
                self.assertEqual(result.returncode, 0, text(result.stderr))
                self.assertLessEqual(len(result.stdout),
                                     MAX_GROWTH[bound] * len(stream) + MAX_FIXED_OUTPUT,
                                     (name, arguments))
                if bound in worst:
                    # The worst case of its form comes near the bound: within what offsets of 10
                    # digits and list indices of 9 would add.
                    self.assertGreater(len(result.stdout), 0.8 * MAX_GROWTH[bound] * len(stream),
                                       (name, arguments))
            value = json.loads(run(["dump", "-", "--json"], stdin=stream).stdout)["values"][0]
            for _ in range(30):
                self.assertEqual(value["class"], CONFLICTING)
                value = value["fields"]["entries"][0]["value"]
            self.assertEqual(value["class"], json.loads(run(["dump", "--json", "-"],
                                                            stdin=innermost).stdout)
                             ["values"][0]["class"])

    def test_every_truncation_is_refused_with_an_offset(self):
        self.assertTrue(self.stream)
        dump = self.dump_json(self.stream)
        ends = [value["end"] for value in dump["values"]]
        def dump_prefix(length):
            return length, run(["dump", "-"], stdin=self.stream[:length])

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(dump_prefix, range(len(self.stream))))
        for length, result in results:
            if length in ends:
                # A cut between whole objects leaves a shorter, sound stream.
                self.assertEqual(result.returncode, 0, "length %d" % length)
                whole = ends.index(length) + 1
                self.assertIn(b"%d top-level value" % whole, result.stdout)
                continue
            message = text(result.stderr)
            self.assertEqual(result.returncode, 1, "length %d: %s" % (length, message))
            self.assertEqual(result.stdout, b"", "length %d" % length)
            found = re.search(r"corrupt stream at byte offset (\d+): expected ", message)
            self.assertTrue(found, "length %d: %s" % (length, message))
            self.assertLessEqual(int(found.group(1)), length, message)

    def test_hostile_streams_are_refused(self):
        huge_count = encode_object(CONFLICTING.encode(), b"\x02" + struct.pack("<I", 0xFFFFFFFF))
        wrong_tag = encode_object(GENERIC.encode(), b"\x01" + struct.pack("<i", 0))
        empty_vectors = (b"\x02" + struct.pack("<I", 0)) * 6
        bad_origin = encode_object(b"nVELDRA100::tGenericStatusDescription", empty_vectors +
                                   b"\x01" + struct.pack("<i", 0) + b"\x02" + struct.pack("<I", 2))
        nested = b""
        for _ in range(33):
            nested = encode_object(b"deep", nested)
        cases = [
            (huge_count, 5 + len(CONFLICTING) + 5, "entries[0]"),
            (wrong_tag, 5 + len(GENERIC), "the count of f64Values"),
            (bad_origin, 5 + 37 + 30 + 5, "hasOrigin of the status record"),
            (nested, 32 * 9, "nest deeper than 32"),
            (b"\x07", 0, "no object open"),
            (b"\x06" + struct.pack("<I", 0), 0, "class name is empty"),
            (b"\x06" + struct.pack("<I", 300) + b"x" * 300 + b"\x07", 0, "300 bytes long"),
            (b"\x06" + struct.pack("<I", 3) + b"a\x00b\x07", 0, "zero byte"),
            (b"\x05" + struct.pack("<I", 0x80000000), 0, "2147483648 units"),
        ]
        for stream, offset, expected in cases:
            result = run(["dump", "-"], stdin=stream)
            message = text(result.stderr)
            self.assertEqual(result.returncode, 1, message)
            self.assertIn("at byte offset %d: " % offset, message)
            self.assertIn(expected, message)

    def test_status_codes_show_their_names(self):
        # The component's own code, the broker's, and codes that nothing raises.
        cases = [
            (-50352, "error", "kStatusContainerFailure", "(error: kStatusContainerFailure)"),
            (-88404, "error", "kStatusUnknownClass", "(error: kStatusUnknownClass)"),
            (0, "success", "success", "(success)"),
            (-7, "error", "unknown error", "(error: unknown error)"),
            (7, "warning", "unknown warning", "(warning: unknown warning)"),
        ]
        for code, kind, name, shown in cases:
            stream = encode_object(b"nVELDRA100::tConflictingAttributesStatusDescription",
                                   u32(0) + i32(code) + u32(0))
            status = self.dump_json(stream)["values"][0]["fields"]["status"]
            self.assertEqual(status, {"code": code, "codeMeaning": kind, "codeName": name,
                                      "hasOrigin": 0})
            self.assertIn("status: code: %d %s, hasOrigin: 0\n" % (code, shown),
                          text(run(["dump", "-"], stdin=stream).stdout))

    def test_control_elements_own_values_by_the_ordering_invariant(self):
        # What an invalid description can hold: an element whose values are missing, one of a
        # data type the component does not produce, and values that no element owns.
        body = (u32(3) + i32(1) + i32(2) + i32(3) + u32(0) + u32(0) + u32(0) + u32(0) +
                u32(3) + i32(1) + i32(0) + u32(2) + i32(2) + i32(5) + u32(1) +
                i32(3) + i32(6) + u32(1) +
                i32(-50352) + u32(1) + wide("zudirod") + wide("tGenericStatusDescription") +
                u32(7))
        stream = encode_object(b"nVELDRA100::tGenericStatusDescription", body)
        fields = self.dump_json(stream)["values"][0]["fields"]
        first, unknown, short = fields["controlElements"]
        self.assertEqual(first["values"], [1, 2])
        self.assertNotIn("values", unknown)
        self.assertEqual((unknown["dataTypeMeaning"], unknown["inconsistent"]),
                         ("unknown", "unknown data type"))
        self.assertEqual((short["dataTypeMeaning"], short["values"], short["missing"],
                          short["inconsistent"]), ("u64", [], 1, "values missing"))
        self.assertEqual(fields["unownedI32Values"], [3])
        self.assertEqual(fields["status"], {"code": -50352, "codeMeaning": "error",
                                            "codeName": "kStatusContainerFailure", "hasOrigin": 1,
                                            "component": "zudirod",
                                            "file": "tGenericStatusDescription", "line": 7})
        self.assertEqual((fields["consistent"], fields["consistentMeaning"],
                          fields["consistentName"]),
                         (False, "the component reads it as invalid",
                          "kStatusInconsistentContent"))

    def test_control_elements_are_marked_as_the_component_reads_them(self):
        # The i32, u32, u64, GUID and wide-string values are accounted for exactly, the f64 values
        # not: a plain description carries none of an f64 element's values, one with f64 values
        # as many as remain. An attribute name must be followed by an element of usage 83 of
        # another data type. (class, f64 values, i32 values, u32 values, elements, what the dump
        # shows of each element beyond usage, data type and count, consistent)
        plain, with_f64 = b"nVELDRA100::tGenericStatusDescription", GENERIC.encode()
        cases = [
            (plain, None, [], [], [(1, -1, 5)],
             [{"inconsistent": "count on data type none"}], False),
            (plain, None, [], [], [(1, -1, 0)], [{}], True),
            (plain, None, [], [], [(4, 2, 2)], [{"notCarried": 2}], True),
            (with_f64, [0.5], [], [], [(4, 2, 3)], [{"values": [0.5], "notCarried": 2}], True),
            (with_f64, [0.5, 1.5, 2.5], [], [], [(4, 2, 1)], [{"values": [0.5]}], True),
            (with_f64, [0.5], [], [], [], [], True),
            (plain, None, [7], [10], [(43, 8, 1), (83, 1, 1)],
             [{"attributeID": 7, "usageMeaning": "attribute name"},
              {"values": [10], "usageMeaning": "corresponding value"}], True),
            (plain, None, [7], [], [(43, 8, 1)],
             [{"attributeID": 7, "usageMeaning": "attribute name",
               "inconsistent": "no value element follows"}], False),
            (plain, None, [7, 8], [], [(43, 8, 1), (83, 8, 1)],
             [{"attributeID": 7, "usageMeaning": "attribute name",
               "inconsistent": "no value element follows"},
              {"attributeID": 8, "inconsistent": "no value element follows"}], False),
            (plain, None, [7], [10], [(43, 8, 1), (84, 1, 1)],
             [{"attributeID": 7, "usageMeaning": "attribute name",
               "inconsistent": "no value element follows"}, {"values": [10]}], False),
            # Usage 43 and 83 name nothing on elements of other data types.
            (plain, None, [7], [10], [(43, 0, 1), (83, 1, 1)],
             [{"values": [7]}, {"values": [10]}], True),
            (plain, None, [], [], [(1, 5, 0)],
             [{"dataTypeMeaning": "unknown", "inconsistent": "unknown data type"}], False),
            (plain, None, [1, 2], [], [(1, 0, 1)], [{"values": [1]}], False),
        ]
        for name, f64s, i32s, u32s, elements, shown, consistent in cases:
            body = b""
            if f64s is not None:
                body += u32(len(f64s)) + b"".join(b"\x04" + struct.pack("<d", v) for v in f64s)
            body += (u32(len(i32s)) + b"".join(map(i32, i32s)) + u32(len(u32s)) +
                     b"".join(map(u32, u32s)) + u32(0) * 3 + u32(len(elements)) +
                     b"".join(i32(a) + i32(b) + u32(c) for a, b, c in elements) + i32(0) + u32(0))
            case = (name, f64s, i32s, u32s, elements)
            fields = self.dump_json(encode_object(name, body))["values"][0]["fields"]
            self.assertEqual(fields["consistent"], consistent, case)
            self.assertEqual("consistentName" in fields, not consistent, case)
            for element, expected in zip(fields["controlElements"], shown):
                if element["dataType"] not in (-1, 8, 5) and "notCarried" not in expected:
                    expected.setdefault("values", [])
                if element["dataType"] == 2 and f64s is not None:
                    expected.setdefault("values", [])
                got = {key: value for key, value in element.items()
                       if key not in ("usage", "dataType", "count", "dataTypeMeaning")}
                got.update({"dataTypeMeaning": element["dataTypeMeaning"]}
                           if "dataTypeMeaning" in expected else {})
                self.assertEqual(got, expected, case)
            self.assertEqual(len(fields["controlElements"]), len(shown), case)
            if f64s is not None and len(f64s) > 1 and elements:
                self.assertEqual(fields["unownedF64Values"], f64s[1:], case)
        # The text says the same, on the element's line and at the end of the description.
        output = text(run(["dump", "-"], stdin=encode_object(plain, u32(0) * 5 + u32(1) + i32(1) +
                                                           i32(-1) + u32(5) + i32(0) + u32(0))).stdout)
        self.assertIn("[0] usage: 1, dataType: -1 (none), count: 5, inconsistent: count on data "
                      "type none\n", output)
        self.assertIn("\n  consistent: no (the component reads it as invalid: "
                      "kStatusInconsistentContent)\n", output)

    def test_usage_names_are_shown_beside_their_codes(self):
        # The client's names stand beside codes that mean nothing of the component's own: usage
        # 43 stays "attribute name" on an attribute-name element, and takes the client's name on
        # an i32 element. A code named twice keeps its first name.
        d = self.directory.name
        with open(os.path.join(d, "names.txt"), "w") as names:
            names.write("# usage names\n5 sample rate\n\n43\tclient 43 \n5 second\n")
        body = u32(2) + i32(7) + i32(-3) + u32(2) + u32(9) + \
            u32(48000) + u32(0) * 3 + u32(4) + i32(5) + i32(1) + u32(1) + i32(43) + i32(8) + \
            u32(1) + i32(83) + i32(1) + u32(1) + i32(43) + i32(0) + u32(1) + i32(0) + u32(0)
        with open(os.path.join(d, "named.bin"), "wb") as stream:
            stream.write(encode_object(b"nVELDRA100::tGenericStatusDescription", body))
        result = run(["dump", "--usage-names", "names.txt", "named.bin"], cwd=d)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        usages = re.findall(r"\] (usage: .*?), dataType: (\d+)", text(result.stdout))
        self.assertEqual(usages, [("usage: 5 (sample rate)", "1"), ("usage: 43 (attribute name)", "8"),
                                  ("usage: 83 (corresponding value)", "1"),
                                  ("usage: 43 (client 43)", "0")])
        result = run(["dump", "--json", "named.bin", "--usage-names", "names.txt"], cwd=d)
        elements = json.loads(result.stdout)["values"][0]["fields"]["controlElements"]
        self.assertEqual([e.get("usageMeaning") for e in elements],
                         ["sample rate", "attribute name", "corresponding value", "client 43"])
        # A file that is not a list of names is a usage error naming its line; one that cannot
        # be read is named as such.
        with open(os.path.join(d, "wrong.txt"), "w") as names:
            names.write("5 sample rate\nfive rate\n")
        for arguments, code, message in [
                (["--usage-names", "wrong.txt"], 2,
                 "zudirod dump: wrong.txt line 2: expected a usage code and a name"),
                (["--usage-names", "absent.txt"], 3, "zudirod dump: cannot read absent.txt: "),
                (["--usage-names"], 2, "zudirod dump: --usage-names needs a FILE")]:
            result = run(["dump"] + arguments + ["named.bin"] * (arguments[-1] != "--usage-names"),
                         cwd=d)
            self.assertEqual(result.returncode, code, arguments)
            self.assertTrue(text(result.stderr).startswith(message), text(result.stderr))
            self.assertEqual(result.stdout, b"", arguments)

    def test_unknown_classes_show_their_raw_values(self):
        inner = encode_object(b"other::tInner", b"\x04" + struct.pack("<d", float("inf")))
        body = (b"\x01" + struct.pack("<i", -3) + b"\x03" + struct.pack("<Q", 1 << 63) +
                b"\x05" + struct.pack("<I", 2) + "\u00e9\"".encode("utf-16-le") + inner)
        stream = encode_object(b"other::tOuter", body) + b"\x02" + struct.pack("<I", 9)
        outer, trailing = self.dump_json(stream)["values"]
        self.assertEqual((outer["class"], outer["known"]), ("other::tOuter", False))
        raw = [(v["type"], v["value"]) for v in outer["values"][:3]]
        self.assertEqual(raw, [("i32", -3), ("u64", str(1 << 63)), ("wide string", "\u00e9\"")])
        self.assertEqual(outer["values"][3]["class"], "other::tInner")
        self.assertEqual(outer["values"][3]["values"][0]["value"], "Infinity")
        self.assertEqual((trailing["type"], trailing["value"]), ("u32", 9))
        # 32 nested objects are as deep as the broker goes: still a sound stream.
        nested = b""
        for _ in range(32):
            nested = encode_object(b"deep", nested)
        self.assertEqual(len(self.dump_json(nested)["values"]), 1)

    def test_doubles_read_back_as_doubles(self):
        # Every double is a JSON number with a fraction or an exponent, so that readers that keep
        # integers apart do not read -0.0 as the integer 0; the values that have no number are
        # spelt the same in the text and in JSON.
        values = [-0.0, 5.0, 0.1, 1e300, float("inf"), float("-inf"), float("nan")]
        stream = encode_object(b"other", b"".join(b"\x04" + struct.pack("<d", v) for v in values))
        output = text(run(["dump", "-", "--json"], stdin=stream).stdout)
        self.assertEqual(re.findall(r'"value": (\S+)\n', output),
                         ["-0.0", "5.0", "0.1", "1e+300", '"Infinity"', '"-Infinity"', '"NaN"'])
        read = [v["value"] for v in json.loads(output)["values"][0]["values"]]
        self.assertEqual(math.copysign(1, read[0]), -1)
        self.assertEqual([type(v) for v in read[:4]], [float] * 4)
        shown = re.findall(r"\] f64 (\S+) ", text(run(["dump", "-"], stdin=stream).stdout))
        self.assertEqual(shown, ["-0", "5", "0.1", "1e+300", "Infinity", "-Infinity", "NaN"])

    def test_json_names_inputs_by_their_characters(self):
        # A UTF-8 file name is its characters in JSON, not its bytes one by one; a name that is
        # no UTF-8 (host only: Windows names are UTF-16) keeps its bytes beside its text.
        d = self.directory.name
        device = encode_object(b"nVELDRA100::tDeviceGUIDStatusDescription", u32(1) * 5)
        names = ["caf\u00e9.bin", "\U0001F600.bin"]
        for name in names:
            with open(os.path.join(d, name), "wb") as written:
                written.write(device)
        result = run(["dump", "--json"] + names, cwd=d)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        self.assertEqual([i["input"] for i in json.loads(result.stdout)["inputs"]], names)
        self.assertTrue(result.stdout.isascii())
        if ARGS.emulator:
            return
        raw = b"caf\xe9.bin"
        with open(os.path.join(os.fsencode(d), raw), "wb") as written:
            written.write(device)
        result = subprocess.run([ARGS.tool, "dump", "--json", raw, raw], cwd=d,
                                capture_output=True)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        self.assertEqual(json.loads(result.stdout)["inputs"][0]["input"],
                         {"text": "caf\ufffd.bin", "bytes": list(raw)})

    def test_a_corrupt_input_alone_still_gives_a_json_document(self):
        cut = self.stream[:100]
        result = run(["dump", "--json", "-"], stdin=cut)
        self.assertEqual(result.returncode, 1, text(result.stderr))
        document = json.loads(result.stdout)
        self.assertEqual((document["size"], document["error"]["kind"], document["error"]["offset"]),
                         (100, "corrupt", 71))
        self.assertIn(document["error"]["message"], text(result.stderr))

    def test_64_bit_integers_read_back_exactly_from_json(self):
        # Every place a u64 of the stream shows: a generic description's vector and the element
        # that owns it, a variant value, a raw value of an unknown class and one at the top.
        largest = (1 << 64) - 1
        generic = encode_object(b"nVELDRA100::tGenericStatusDescription",
                                u32(0) * 2 + u32(2) + u64(largest) + u64(1 << 53 | 1) +
                                u32(0) * 2 + u32(1) + i32(5) + i32(6) + u32(2) + i32(0) + u32(0))
        variant = encode_object(b"nVELDRA100::tVariantAttributeData<u64>", i32(2) + u64(largest))
        stream = generic + variant + encode_object(b"other::tRaw", u64(largest)) + u64(largest)
        result = run(["dump", "-", "--json"], stdin=stream)
        self.assertEqual(result.returncode, 0, text(result.stderr))
        # A reader that takes every number as a double, as JavaScript and jq do.
        document = json.loads(result.stdout, parse_int=float)
        generic, variant, raw, top = document["values"]
        shown = (generic["fields"]["u64Values"] + generic["fields"]["controlElements"][0]["values"] +
                 [variant["fields"]["value"], raw["values"][0]["value"], top["value"]])
        self.assertEqual(shown, [str(largest), str(1 << 53 | 1)] * 2 + [str(largest)] * 3)
        self.assertEqual([int(value) for value in shown],
                         [largest, 1 << 53 | 1] * 2 + [largest] * 3)
        # The text shows the number itself.
        self.assertIn("u64Values (2): %d, %d\n" % (largest, 1 << 53 | 1),
                      text(run(["dump", "-"], stdin=stream).stdout))

    def test_enumerated_value_of_the_largest_count_misses_two_to_the_32(self):
        # count + 1 values for the largest count: more than 32 bits can count.
        body = (u32(0) * 5 + u32(1) + i32(10) + i32(9) + u32(0xFFFFFFFF) + i32(0) + u32(0))
        stream = encode_object(b"nVELDRA100::tGenericStatusDescription", body)
        element = self.dump_json(stream)["values"][0]["fields"]["controlElements"][0]
        self.assertEqual((element["count"], element["values"], element["missing"]),
                         (0xFFFFFFFF, [], 1 << 32))
        self.assertIn("missing: 4294967296, inconsistent: values missing\n",
                      text(run(["dump", "-"], stdin=stream).stdout))

    def test_outside_text_is_escaped(self):
        # A class name that would clear the terminal and start a fake object line of its own.
        name = b"\x1b[2J\nobject fake\\\xff"
        shown = b"\\x1B[2J\\x0Aobject fake\\\\\\xFF"
        sound = encode_object(name, b"")
        corrupt = encode_object(name, b"\x09")
        cases = [
            (["dump", "-"], sound, 0, "stdout"),
            (["dump", "-"], corrupt, 1, "stderr"),
            (["dump", "-"], b"\x06" + struct.pack("<I", len(name)) + name, 1, "stderr"),
            (["dump", "--\x1b[2J\nx"], b"", 2, "stderr"),
            (["\x1b[2J\nx"], b"", 2, "stderr"),
            (["demo", "\x1b[2J\nx"], b"", 2, "stderr"),
        ]
        for arguments, stream, code, channel in cases:
            result = run(arguments, stdin=stream)
            self.assertEqual(result.returncode, code, text(result.stderr))
            output = getattr(result, channel).replace(b"\r\n", b"\n")
            self.assertNotIn(b"\x1b", output, arguments)
            self.assertFalse(re.search(rb"[^\n -~]", output), output)
            self.assertFalse(re.search(rb"(?m)^(object fake|x)", output), output)
            if stream:
                self.assertIn(shown, output)
        self.assertEqual(self.dump_json(sound)["values"][0]["class"], name.decode("latin-1"))

    def test_lone_surrogates_give_valid_utf8_json(self):
        lone = [0xD800, 0x41, 0xDC00, 0xD83D, 0xDE00, 0xDBFF]
        replaced = {"text": "\ufffdA\ufffd\U0001F600\ufffd", "units": lone}
        empty_vectors = u32(0) * 6
        status_with_origin = (i32(-1) + u32(1) + wide_units(lone) + wide("file") + u32(3))
        cases = [
            (encode_object(b"other::tText", wide_units(lone)),
             lambda dump: dump["values"][0]["values"][0]["value"], replaced),
            (encode_object(b"nVELDRA100::tGenericStatusDescription",
                           empty_vectors + status_with_origin),
             lambda dump: dump["values"][0]["fields"]["status"]["component"], replaced),
            (wide_units([0xD83D, 0xDE00]), lambda dump: dump["values"][0]["value"],
             "\U0001F600"),
        ]
        for stream, find, expected in cases:
            result = run(["dump", "--json", "-"], stdin=stream)
            self.assertEqual(result.returncode, 0, text(result.stderr))
            document = json.loads(result.stdout.decode("ascii"))
            self.assertEqual(find(document), expected)
            # Encoding fails on any lone surrogate the document decoded to.
            json.dumps(document, ensure_ascii=False).encode("utf-8")

    def test_input_larger_than_any_stream_stops_promptly(self):
        # Zero bytes are corrupt at once; a refusal for size shows the size was checked first.
        too_large = sparse_file(self.directory.name, "too-large.bin", (1 << 32) + 1)
        result = run(["dump", too_large], cwd=self.directory.name)
        self.assertEqual(result.returncode, 1, text(result.stderr))
        self.assertIn("4294967297 bytes, more than any broker stream", text(result.stderr))
        self.assertEqual(result.stdout, b"")
        if not ARGS.emulator and os.path.exists("/dev/zero"):
            # An endless input: found corrupt at its start rather than read until memory ends.
            result = run(["dump", "/dev/zero"])
            self.assertEqual(result.returncode, 1, text(result.stderr))
            self.assertIn("corrupt stream at byte offset 0: ", text(result.stderr))

    def test_an_input_that_does_not_fit_in_memory_fails_alone(self):
        d = self.directory.name
        device = encode_object(b"nVELDRA100::tDeviceGUIDStatusDescription", u32(1) * 5)
        with open(os.path.join(d, "device.bin"), "wb") as written:
            written.write(device)
        if ARGS.emulator:
            # More than a 32-bit process has room for, in one piece.
            name = sparse_file(d, "no-room.bin", 2_000_000_000)
            dump = lambda arguments: run(["dump"] + arguments, cwd=d)
        else:
            limit = 192 << 20
            if run_limited(["--help"], limit, d).returncode != 0:
                self.skipTest("the tool does not start in %d MiB of address space (a "
                              "sanitizer build reserves more)" % (limit >> 20))
            name = sparse_file(d, "no-room.bin", 2 * limit)
            dump = lambda arguments: run_limited(["dump"] + arguments, limit, d)
        inputs = ["device.bin", name, "device.bin"]
        result = dump(inputs)
        self.assertEqual(result.returncode, 5, text(result.stderr))
        self.assertEqual(text(result.stderr), "zudirod dump: no-room.bin does not fit in memory\n")
        single = text(run(["dump", "device.bin"], cwd=d).stdout)
        self.assertEqual(text(result.stdout), "==> device.bin <==\n" + single +
                         "\n==> device.bin <==\n" + single)
        result = dump(["--json"] + inputs)
        self.assertEqual(result.returncode, 5, text(result.stderr))
        streams = json.loads(result.stdout)["inputs"]
        self.assertEqual([stream["input"] for stream in streams], inputs)
        self.assertEqual(streams[1]["error"], {"kind": "outOfMemory",
                                               "message": "no-room.bin does not fit in memory"})
        self.assertEqual(streams[0], streams[2])

    def test_32_bit_tool_refuses_an_input_past_2_gib_before_reading_it(self):
        # Pointer arithmetic spans at most 2 GiB in a 32-bit process; a stream that would claim
        # more is cut short only at its end, so the tool must find before reading that it cannot
        # hold it, rather than read 2 GiB into a range it cannot index.
        with open(ARGS.tool, "rb") as tool:
            header = tool.read(0x200)
        pe = header[:2] == b"MZ"
        if not pe and header[4] != 1:
            self.skipTest("a 64-bit tool holds such a stream")
        name = "past-2-gib.bin"
        size = (2 << 30) + (1 << 20)
        with open(os.path.join(self.directory.name, name), "wb") as written:
            written.write(encode_object(b"other", b"")[:-1] + b"\x05" +
                          struct.pack("<I", (size - 16) // 2))
            written.truncate(size)
        started = time.monotonic()
        result = run(["dump", name], cwd=self.directory.name)
        self.assertEqual((result.returncode, text(result.stderr)),
                         (5, "zudirod dump: %s does not fit in memory\n" % name))
        self.assertLess(time.monotonic() - started, 30)
        if ARGS.emulator:
            return
        # From a pipe, whose size shows only as it arrives, the range fills up instead.
        with open(os.path.join(self.directory.name, name), "rb") as source:
            cat = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
            result = subprocess.run([ARGS.tool, "dump", "-"], stdin=cat.stdout,
                                    capture_output=True, timeout=120)
            cat.stdout.close()
            cat.kill()
            cat.wait()
        self.assertEqual((result.returncode, text(result.stderr)),
                         (5, "zudirod dump: standard input does not fit in memory\n"))

    def test_dump_memory_does_not_grow_with_the_stream(self):
        if ARGS.emulator:
            self.skipTest("peak memory is measured on the native build (see bench/)")
        if "TSAN_OPTIONS" in os.environ:
            self.skipTest("ThreadSanitizer's shadow memory grows with all memory the tool touches")
        small = os.path.join(self.directory.name, "demo.bin")
        large = os.path.join(self.directory.name, "large.bin")
        with open(large, "wb") as written:
            written.write(self.stream * ((16 << 20) // len(self.stream)))
        size_kib = os.path.getsize(large) >> 10
        for arguments in (["dump", "-"], ["dump", "-", "--json"]):
            code, baseline = peak_memory_kib(arguments, small)
            self.assertEqual(code, 0)
            code, peak = peak_memory_kib(arguments, large)
            self.assertEqual(code, 0)
            # The input held once, and a margin far below what holding the output would take.
            self.assertLess(peak - baseline, size_kib + (16 << 10), arguments)

    def test_piped_input_is_held_once(self):
        if ARGS.emulator:
            self.skipTest("peak memory is measured on the native build (see bench/)")
        if "TSAN_OPTIONS" in os.environ:
            self.skipTest("ThreadSanitizer's shadow memory grows with all memory the tool touches")
        # Just over 32 MiB, one wide string that is quick to dump: a buffer that doubled as the
        # bytes arrived would hold 32 MiB while it copied them into room for 64. The file is
        # written in pieces: a child's peak counts what this process held when it started it.
        piece = 1 << 20
        inputs = {}
        for name, pieces in (("small", 1), ("large", 33)):
            inputs[name] = os.path.join(self.directory.name, "piped-%s.bin" % name)
            units = pieces * piece // 2
            with open(inputs[name], "wb") as written:
                written.write(b"\x06" + struct.pack("<I", 5) + b"other" + b"\x05" +
                              struct.pack("<I", units))
                for _ in range(pieces):
                    written.write(b"A\x00" * (piece // 2))
                written.write(b"\x07")
        code, baseline = reading_peak_kib(inputs["small"])
        self.assertEqual(code, 0)
        code, peak = reading_peak_kib(inputs["large"])
        self.assertEqual(code, 0)
        size_kib = os.path.getsize(inputs["large"]) >> 10
        self.assertLess(peak - baseline, size_kib + (8 << 10))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--version-text", required=True,
                        help="the version the component was built as, such as 1.6.0f0")
    parser.add_argument("--shipped", action="store_true",
                        help="the tool of a shipped build, without the demo")
    ARGS, rest = parser.parse_known_args()
    ARGS.tool = os.path.abspath(ARGS.tool)
    tests = ShippedToolTest if ARGS.shipped else ToolTest
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2,
                  defaultTest=[tests.__name__])


if __name__ == "__main__":
    main()
