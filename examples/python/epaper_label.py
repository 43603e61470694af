#!/usr/bin/env python3
"""A 296 x 128 one-bit e-paper label: Pillow for the frame, znv for crisp
one-bit text.

    PYTHONPATH=/opt/znv/lib/python3.11/site-packages python3 epaper_label.py label.png
    LC_ALL=pl_PL.UTF-8 python3 epaper_label.py label.png "Salon" "Wilgotność 45%"
    LC_ALL=ja_JP.UTF-8 python3 epaper_label.py label.png "居間" "湿度 45%" "IPAゴシック"

Writes the picture, and beside it the display's own bytes (label.bin: 128
rows of 37 bytes, leftmost pixel in the top bit, 1 for white).
"""
import sys

from PIL import Image, ImageDraw

import znv

WIDTH, HEIGHT = 296, 128
BLACK, WHITE = 0, 1


def label(room, humidity, face):
    image = Image.new("1", (WIDTH, HEIGHT), WHITE)
    ImageDraw.Draw(image).line([(8, 34), (WIDTH - 9, 34)], fill=BLACK, width=2)
    with znv.Context(image) as context:
        # Negative sizes are em heights, as Pillow's; the pen sits on the baseline.
        context.draw(room, 8, 26, font=face, size=-22, color=BLACK)
        context.draw("21.5 °C", 8, 86, font=face, size=-48, weight=700, color=BLACK)
        width, _ = context.measure(humidity, font=face, size=-18)
        context.draw(humidity, WIDTH - 8 - width, 116, font=face, size=-18, color=BLACK)
    return image


def main(argv):
    out = argv[1] if len(argv) > 1 else "label.png"
    room = argv[2] if len(argv) > 2 else "Living room"
    humidity = argv[3] if len(argv) > 3 else "Humidity 45%"
    face = argv[4] if len(argv) > 4 else "DejaVu Sans"
    try:
        image = label(room, humidity, face)
    except znv.CodePageError as error:
        sys.exit(str(error))
    image.save(out)
    with open(out.rsplit(".", 1)[0] + ".bin", "wb") as raw:
        raw.write(image.tobytes())
    print("%s: %d x %d, code page %d" % (out, WIDTH, HEIGHT, znv.code_page()))


if __name__ == "__main__":
    main(sys.argv)
