#!/usr/bin/env python3
"""znv-render.exe under wine: it draws, its PNGs decode with the type each
format gives, and --font-file, -o - and the style words work as on Linux.

Usage: windows_render_check.py RUNNER EXE WORK_DIR FONT_FILE ARGUMENTS_PROBE
RUNNER runs a Windows program (cmake/wine-run.sh); ARGUMENTS_PROBE prints
the arguments as the tool reads them, from a program without its manifest.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def decode(data):
    """(width, height, colour type, bit depth, rows of raw bytes); raises on
    a damaged file. Rows are unfiltered, one list of bytes each."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, chunks = 8, []
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        crc, = struct.unpack(">I", data[at + 8 + size:at + 12 + size])
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, "bad CRC in " + kind.decode()
        chunks.append((kind, body))
        at += 12 + size
    assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND"
    width, height, depth, colour = struct.unpack(">IIBB", chunks[0][1][:10])
    raw = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else:
                assert kind == 0, "unknown filter %d" % kind
        rows.append(row)
        previous = row
    return width, height, colour, depth, rows


def ink(rows, colour):
    """Bytes that are not background: index 0 on palettes, white otherwise."""
    if colour == 3:
        return sum(1 for row in rows for v in row if v)
    return sum(1 for row in rows for v in row if v != 255)


def main():
    runner, exe, work, font, probe = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    failures = []

    def run(*args, env=None, program=exe):
        # Files, not pipes: the wineserver that the first run starts keeps
        # its pipes open for seconds after the program ends.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            r = subprocess.run(["sh", runner, program] + list(args), stdout=out, stderr=err,
                               stdin=subprocess.DEVNULL, cwd=work, timeout=120, env=env)
            out.seek(0)
            err.seek(0)
            return r.returncode, out.read(), err.read().decode("latin-1")

    def check(what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
        if not ok:
            failures.append(what)

    # Each format's PNG type, with ink.
    for fmt, colour, depth in (("32", 6, 8), ("24", 2, 8), ("8", 3, 8), ("1", 3, 1)):
        out = os.path.join(work, "format-%s.png" % fmt)
        status, _, err = run("--format", fmt, "-F", "Liberation Serif Bold Italic", "-o", out,
                             "Hello wine")
        try:
            w, h, c, d, rows = decode(open(out, "rb").read())
            check("format %s draws" % fmt, status == 0 and (c, d) == (colour, depth) and
                  ink(rows, c) > 100, "status %d, type %d/%d, %s" % (status, c, d, err))
        except Exception as e:  # noqa: BLE001 - any decoding failure is the finding
            check("format %s decodes" % fmt, False, "%s (%s)" % (e, err))

    # Standard output holds the same PNG as a file.
    status, data, err = run("-F", "DejaVu Sans", "-o", "-", "Hi")
    run("-F", "DejaVu Sans", "-o", os.path.join(work, "same.png"), "Hi")
    check("-o - writes the PNG", status == 0 and data == open(os.path.join(work, "same.png"), "rb").read(),
          "status %d, %d bytes, %s" % (status, len(data), err))

    # The style words and a font from a file, as the measurement reports.
    status, data, err = run("--measure", "--json", "-F", "liberation_mono bold", "x")
    text = data.decode("latin-1")
    check("style word sets the weight", status == 0 and '"weight": 700' in text, text + err)
    status, data, err = run("--font-file", font, "--measure", "--json", "-F", "tinos", "x")
    text = data.decode("latin-1")
    check("--font-file adds the face", status == 0 and '"face": "Tinos", "matched": "Tinos"' in text,
          text + err)
    status, data, err = run("--measure", "-F", "tinos", "x")
    check("without --font-file the face is not there", status == 0 and "drawn with" in err, err)

    # The chart draws.
    out = os.path.join(work, "chart.png")
    status, _, err = run("--chart", "0x41-0x5A", "-s", "16", "-o", out)
    try:
        w, h, c, d, rows = decode(open(out, "rb").read())
        check("--chart draws", status == 0 and ink(rows, c) > 300, err)
    except Exception as e:  # noqa: BLE001
        check("--chart decodes", False, "%s (%s)" % (e, err))

    # Arguments beyond ASCII arrive whole in every code page: the text drawn
    # from the command line is the text drawn from a UTF-8 file. Wine reads
    # the Unix arguments in the locale's code set, so the locales are made.
    here = os.path.dirname(os.path.abspath(__file__))
    locales = os.path.join(work, "locales")
    for locale, text in (("pl_PL.UTF-8", "Za\u017c\u00f3\u0142\u0107"), ("pl_PL.UTF-8", "caf\u00e9"),
                         ("ja_JP.UTF-8", "caf\u00e9"), ("ja_JP.UTF-8", "\u6e29\u5ea6")):
        subprocess.run(["sh", os.path.join(here, "..", "scripts", "make-locale.sh"), locale, locales], check=True)
        env = dict(os.environ, LC_ALL=locale, LOCPATH=locales)
        source = os.path.join(work, "text.txt")
        with open(source, "wb") as f:
            f.write(text.encode("utf-8"))
        argument, from_file = os.path.join(work, "argument.png"), os.path.join(work, "file.png")
        status, _, err = run("-F", "DejaVu Sans", "-o", argument, text, env=env)
        file_status, _, file_err = run("-F", "DejaVu Sans", "-o", from_file, "--file", source, env=env)
        check("%s argument %r draws as from a file" % (locale, text),
              status == 0 and file_status == 0 and open(argument, "rb").read() == open(from_file, "rb").read(),
              err + file_err)
        for name in (argument, from_file):
            if os.path.exists(name):
                os.remove(name)
        # In the locale's own code page too (932 holds no "é", 1250 no "温"),
        # the arguments arrive whole.
        status, out, err = run(text, "-F", env=env, program=probe)
        lines = out.decode("ascii", "replace").split()
        check("%s argument %r read whole without the manifest" % (locale, text),
              status == 0 and lines[:2] == [text.encode("utf-8").hex(), "2d46"], "%r %s" % (lines, err))

    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
