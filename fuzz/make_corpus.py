#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzers: python3 fuzz/make_corpus.py
(the hostile font seeds need python3-fonttools).

Each seed spells out, in the order the fuzzer reads them, the values of one
plausible input, so the fuzzer starts from inputs that draw. Seeds named
crash-* are inputs that once failed; they are kept as they were found and
this script leaves them alone.
"""
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FORMATS = [1, 2, 4, 16, 32, 0, 3, 8, 24, -1]
SPECIAL_ANGLES = {0.0: 0, 'nan': 2, 'inf': 3, '-inf': 4, 1e300: 5, 'pi/2': 7, 'pi': 8, 0.05: 11, 1e18: 12}


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def rng(v, low):
    return u32(v - low)


def mostly(v, low):
    return b'\x00' + rng(v, low)


def angle(a):
    if a in SPECIAL_ANGLES:
        return bytes([SPECIAL_ANGLES[a]])
    return b'\xff' + struct.pack('<d', a)


def text(s):
    assert len(s) < 255
    return bytes([len(s)]) + s


def font(height=-16, weight=400, face=None, italic=False, escapement=0):
    flags = (1 if italic else 0) | (8 if face is None else 0)
    out = b'\x00' + rng(height, -120)           # height
    out += b'\x00'                              # width 0
    out += mostly(weight, 0)
    out += b'\xff' + mostly(escapement, -3600) if escapement else b'\x00'
    out += b'\x00'                              # orientation = escapement
    out += bytes([flags])
    if italic:
        out += u32(1)
    if face is None:
        return out + b'\x00' + b'\x00'          # face length 0, face 0: arial
    return out + bytes([len(face)]) + face


def request(s, direction=0, color=0x00FFFFFF, length_kind=0):
    return (mostly(direction, 0) + u32(color) + u32(0) + rng(1, 0) + bytes([length_kind]) + text(s))


def point(x, y):
    return mostly(x, -50) + mostly(y, -50)


def api_seed(fmt=32, width=120, height=60, orientation=0, a=0.0, step=0.0, memory=1,
             face=b'DejaVu Sans', ops=b''):
    out = bytes([memory, FORMATS.index(fmt)]) + rng(width, -2) + rng(height, -2)
    out += b'\x00'                              # stride: one row span
    out += mostly(orientation, 0) + angle(a) + angle(step)
    out += mostly(0, 0) + angle(0.0) + angle(0.0)  # device target
    return out + font(face=face) + ops


OP_FONT, OP_CREATE, OP_EXT, OP_DRW, OP_EXTENT, OP_WIDTH, OP_METRICS = range(7)
OP_ATTRS, OP_ENUM, OP_ANGLES, OP_DEVICE, OP_BITMAP, OP_UNBIND, OP_SECOND = range(7, 14)


def op(code, body=b''):
    return bytes([code]) + body


def api_seeds():
    hello = b'Hello, world'
    lines = b'Ag\r\nWy\n\rq\r\r!'
    seeds = []
    for i, fmt in enumerate([1, 2, 4, 16, 32]):
        seeds.append(api_seed(fmt=fmt, orientation=i % 4, memory=i & 1,
                              ops=op(OP_CREATE) + op(OP_DRW, request(hello, direction=i % 4) + point(5, 40))))
    seeds.append(api_seed(a='pi/2', step=0.05, ops=op(OP_ATTRS, u32(0xFF) * 3) + op(OP_CREATE) + op(OP_EXT, request(lines) + point(60, 10)) * 2))
    seeds.append(api_seed(a='nan', ops=op(OP_DRW, request(hello) + point(0, 0))))
    seeds.append(api_seed(width=0, height=2, ops=op(OP_DRW, request(b'I', length_kind=220) + point(0, 1))))
    seeds.append(api_seed(fmt=24, ops=op(OP_DRW, request(hello) + point(0, 30))))
    seeds.append(api_seed(face=b'liberation serif bold italic',
                          ops=op(OP_CREATE) + op(OP_EXTENT, text(lines)) + op(OP_WIDTH, b'\x00A')
                          + op(OP_METRICS) + op(OP_ATTRS, u32(0x123456) + u32(0xFFFFFF) + u32(2))))
    seeds.append(api_seed(ops=op(OP_ENUM, text(b'DejaVu Sans') + b'\x00') + op(OP_ENUM, text(b'') + b'\x01')))
    seeds.append(api_seed(ops=op(OP_DEVICE, b'\x00') + op(OP_DRW, request(hello) + point(2, 30))
                          + op(OP_DEVICE, b'\x02' + u32(0x12345678)) + op(OP_EXT, request(hello) + point(2, 30))
                          + op(OP_BITMAP) + op(OP_UNBIND, b'\x00') + op(OP_EXT, request(hello) + point(2, 30))))
    seeds.append(api_seed(ops=op(OP_SECOND, request(b'\xe9t\xe9', direction=1) + point(60, 30))
                          + op(OP_ANGLES, angle(1e300) + angle('inf') + mostly(3, 0))
                          + op(OP_DRW, request(hello) + point(60, 30))))
    seeds.append(api_seed(ops=op(OP_DRW, request(b'\x82\xa0\x82', direction=3) + point(30, 50))))
    return seeds


def font_file_seeds():
    # font index, cut point (past the end: whole file), then (offset, byte) pairs
    seeds = []
    for index in range(6):
        seeds.append(bytes([index]) + u32(0xFFFFFFFF) + u32(12) + b'\x00')
    seeds.append(bytes([0]) + u32(4096) + u32(904) + b'\x00')
    seeds.append(bytes([3]) + u32(200000) + u32(0) + b'\x00')
    seeds.append(bytes([1]) + u32(0xFFFFFFFF) + u32(4) + b'\xff' + u32(100) + b'\x7f')
    # Whole hostile fonts (first byte 0xFF), from the robustness tests' script.
    sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'robustness'))
    import make_hostile_fonts
    with tempfile.TemporaryDirectory() as folder:
        make_hostile_fonts.write_fonts(folder)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), 'rb') as f:
                seeds.append(b'\xff' + f.read())
    # Liberation Sans (410,712 bytes, whole) with a Japanese code-page bit
    # (OS/2 at 440): a vertical family; its 'subs' feature renamed 'vert'
    # (feature records at 331,822) gives it vertical forms.
    vertical = bytes([3]) + u32(410712) + u32(440 + 79) + b'\x02'
    seeds.append(vertical)
    seeds.append(vertical + b''.join(u32(331840 + i) + c.encode() for i, c in enumerate('vert')))
    return seeds


def write(folder, seeds):
    path = os.path.join(HERE, 'corpus', folder)
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        if name.startswith('seed-'):
            os.remove(os.path.join(path, name))
    for i, seed in enumerate(seeds):
        with open(os.path.join(path, 'seed-%02d.bin' % i), 'wb') as f:
            f.write(seed)


if __name__ == '__main__':
    write('api', api_seeds())
    write('font_file', font_file_seeds())
