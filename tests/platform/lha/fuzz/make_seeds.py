#!/usr/bin/env python3
"""Writes header-level seeds into corpus/ that no writer at hand makes: a
level-3 header and a level-1 header with extended headers. The header tests
read them too."""
import os, struct

def crc16(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc

here = os.path.dirname(os.path.abspath(__file__))

def level3():
    data = b"level three"
    exts = [
        (0x00, b"\0\0"),                                  # header CRC, filled in below
        (0x01, b"\x95\x5c.TXT"),                          # 表.TXT
        (0x02, b"DIR\xff"),
        (0x40, struct.pack("<H", 0x21)),
        (0x41, struct.pack("<QQQ", 0, 1000000000 * 10**7 + 116444736000000000, 0)),
        (0x7e, b"an extension nobody knows"),
    ]
    body = b""
    for t, d in exts:
        body += struct.pack("<I", len(d) + 5) + bytes([t]) + d
    body += struct.pack("<I", 0)
    total = 28 + len(body)
    h = struct.pack("<H5sIIIBBHB", 4, b"-lh0-", len(data), len(data), 0, 0x20, 3, crc16(data), ord("U"))
    h += struct.pack("<I", total) + body
    at = 28 + 4 + 1
    crc = crc16(h)
    h = h[:at] + struct.pack("<H", crc) + h[at + 2:]
    return h + data + b"\0"

def level1():
    data = b"level one"
    name = b"X"
    exts = [(0x01, b"LONGNAME.TXT"), (0x02, b"SUB\xff"), (0x54, struct.pack("<I", 900000000)), (0x50, b"\xa4\x81")]
    ext = b""
    for i, (t, d) in enumerate(exts):
        nxt = len(exts[i + 1][1]) + 3 if i + 1 < len(exts) else 0
        ext += bytes([t]) + d + struct.pack("<H", nxt)
    first = len(exts[0][1]) + 3
    base = struct.pack("<5sIIIBBB", b"-lh0-", len(data) + len(ext), len(data), (0x2E8C << 16) | 0x5000, 0x20, 1,
                       len(name)) + name + struct.pack("<HBH", crc16(data), ord("U"), first)
    h = bytes([len(base), sum(base) & 0xFF]) + base
    return h + ext + data + b"\0"

os.makedirs(os.path.join(here, "corpus"), exist_ok=True)
open(os.path.join(here, "corpus", "level3.lzh"), "wb").write(level3())
open(os.path.join(here, "corpus", "level1_ext.lzh"), "wb").write(level1())
