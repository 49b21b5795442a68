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

def level0(method, name, data, area=b"", attr=0x20, packed=None):
    base = struct.pack("<5sIIIBBB", method, len(data) if packed is None else packed, len(data),
                       (0x3C21 << 16), attr, 0, len(name)) + name + struct.pack("<H", crc16(data)) + area
    return bytes([len(base), sum(base) & 0xFF]) + base

def level2(method, os_id, exts, data, short_by=0, original=None):
    body = b""
    for t, d in exts:
        body += struct.pack("<H", len(d) + 3) + bytes([t]) + d
    body += struct.pack("<H", 0)
    h = struct.pack("<5sIIIBBHB", method, len(data), len(data) if original is None else original, 1262304000,
                    0x20, 2, crc16(data), ord(os_id)) + body
    total = len(h) + 2 - short_by
    return struct.pack("<H", total) + h

def variants():
    text = b"variant member\n" * 4
    mac = bytes([0, 5]) + b"hello" + bytes(67) + b"TEXTttxt" + bytes(9) + struct.pack(">II", len(text), 0) + bytes(37)
    mac = mac[:128].ljust(128, b"\0") + text.ljust(128, b"\0")
    seeds = {
        # A program in front of the archive, as self-extracting archives have.
        "sfx_prefix.exe": b"MZ" + bytes(500) + b"-lh5- in the program's text" + level0(b"-lh0-", b"A.TXT", text) + text + b"\0",
        "os9k_level2.lzh": level2(b"-lh0-", "K", [(0x50, b"\x27\x00"), (0x01, b"gpl.txt")], text, 2) + text + b"\0",
        "unix_links.lzh": level0(b"-lhd-", b"inside|sub/target", b"", area=b"U\0\0\0\0\0\xff\xa1")
        + level2(b"-lhd-", "U", [(0x01, b"etc"), (0x02, b"etc|..\xff..\xff")], b"") + b"\0",
        "macbinary.lzh": level2(b"-lh0-", "m", [(0x01, b"hello")], mac) + mac + b"\0",
        "comment_and_dir.lzh": level0(b"-lh0-", b"NOTE.TXT\0a comment", text) + text
        + level2(b"-lh0-", "M", [(0x01, b""), (0x02, b"SUB\xff"), (0x40, b"\x10\0")], b"") + b"\0",
        "size64.lzh": level2(b"-lh0-", "U", [(0x01, b"BIG.BIN"), (0x42, struct.pack("<QQ", 5 << 30, 5 << 30))], b"")
        + b"\0",
        # Raw streams of the older methods: literals and matches into their
        # starting dictionaries.
        "lz5_stream.lzs": level0(b"-lz5-", b"LZ5.TXT", b"\0" * 30 + b"ab", packed=7) + bytes([0xFC, 0x00, 0xF0, 0x00, 0xFF, 0x61, 0x62]) + b"\0",
        "lzs_stream.lzs": level0(b"-lzs-", b"LZS.TXT", b"a" * 20, packed=4) + bytes([0xB0, 0x80, 0x3F, 0xFF]) + b"\0",
    }
    for name, data in seeds.items():
        open(os.path.join(here, "corpus", name), "wb").write(data)

variants()
