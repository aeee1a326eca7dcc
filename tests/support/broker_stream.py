"""Values in the broker's byte-stream encoding (external/kaplo/ENCODING.md), for the scripts that
build streams for the tool: tests/tool_test.py and bench/dump_memory.py.

Each function returns the bytes of one value, its tag first; a stream is their concatenation.
They encode what they are given, including what the reader refuses (a name of length 0, a
count past the end), so that the tests can build hostile streams with them too.
"""

import struct


def encode_object(name, body):
    """An object of the class `name` (bytes) around `body`, the bytes of its values."""
    return b"\x06" + struct.pack("<I", len(name)) + name + body + b"\x07"


def i32(value):
    return b"\x01" + struct.pack("<i", value)


def u32(value):
    return b"\x02" + struct.pack("<I", value)


def u64(value):
    return b"\x03" + struct.pack("<Q", value)


def wide_units(units):
    """A wide string of the 16-bit units `units`, paired or not."""
    return b"\x05" + struct.pack("<I", len(units)) + struct.pack("<%dH" % len(units), *units)


def wide(value):
    """A wide string of the text `value`, as UTF-16."""
    return wide_units(struct.unpack("<%dH" % len(value), value.encode("utf-16-le")))
