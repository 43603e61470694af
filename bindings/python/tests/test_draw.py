"""Drawing through the module: frame buffers of every format, Pillow images
against znv-render's pictures, and text in the locales' code pages."""
import json
import os
import subprocess
import sys

import pytest

import znv

LABEL_SIZE = (296, 128)


def render(render_exe, tmp_path, args, env=None):
    out = tmp_path / "render.png"
    subprocess.run([render_exe, "-o", str(out)] + args, check=True, env=env)
    return out


def ink_set(fb):
    return {(x, y) for y in range(fb.height) for x in range(fb.width) if fb.ink(x, y)}


class TestFrameBuffers:
    def test_every_format_receives_the_same_ink_and_stores_its_own_value(self):
        color = (0x12, 0x34, 0x56)
        inks = {}
        for format, pixel in [(znv.FORMAT_1BPP, None), (znv.FORMAT_8BPP, b"\x12"),
                              (znv.FORMAT_24BPP, b"\x56\x34\x12"), (znv.FORMAT_32BPP, b"\x12\x34\x56\x00"),
                              (znv.FORMAT_32BPP_ALT, b"\x12\x34\x56\x00")]:
            fb = znv.FrameBuffer(61, 23, format)
            with znv.Context(fb) as context:
                context.draw("Ag 5", 3, 17, size=-16, color=color)
            inks[format] = ink_set(fb)
            if pixel:
                size = len(pixel)
                values = {bytes(fb.buffer[y * fb.row_bytes + x * size: y * fb.row_bytes + (x + 1) * size])
                          for x, y in inks[format]}
                assert values == {pixel}, format
        assert inks[znv.FORMAT_1BPP]
        assert all(ink == inks[znv.FORMAT_1BPP] for ink in inks.values())

    @pytest.mark.parametrize("format", [znv.FORMAT_1BPP, znv.FORMAT_8BPP, znv.FORMAT_24BPP, znv.FORMAT_32BPP])
    def test_text_across_the_edges_reaches_the_last_row_and_column_and_no_further(self, format):
        # Rows padded with guard bytes, and guard rows after the last one:
        # the library's bounds are one column short and one row long of a
        # naive width and height.
        width, height = 37, 19
        probe = znv.FrameBuffer(width, height, format)
        stride = probe.stride + 2
        memory = bytearray(b"\xA5" * (stride * (probe.row_bytes // probe.stride) * (height + 3)))
        fb = znv.FrameBuffer(width, height, format, buffer=memory, stride=stride)
        fb.clear()
        with znv.Context(fb) as context:
            context.draw("WWWW", 25, height + 4, size=-26, color=0xFFFFFF)
        ink = ink_set(fb)
        assert any(x == width - 1 for x, _ in ink) and any(y == height - 1 for _, y in ink)
        row_pixels = probe.row_bytes
        for y in range(height):
            padding = memory[y * fb.row_bytes + row_pixels: (y + 1) * fb.row_bytes]
            assert padding == bytes(len(padding)), "row %d's padding was written" % y
        assert memory[fb.row_bytes * height:] == b"\xA5" * (len(memory) - fb.row_bytes * height)

    @pytest.mark.parametrize("make, message", [
        (lambda: znv.FrameBuffer(10, 10, znv.FORMAT_32BPP, buffer=bytearray(399)), "holds 399 bytes"),
        (lambda: znv.FrameBuffer(10, 10, znv.FORMAT_24BPP, stride=29), "shorter than a row"),
        (lambda: znv.FrameBuffer(10, 10, 3), "format must be"),
        (lambda: znv.FrameBuffer(10, 10, znv.FORMAT_8BPP, buffer=bytes(100)), "read-only"),
        (lambda: znv.FrameBuffer(0, 10), "positive"),
    ])
    def test_buffers_that_cannot_hold_the_pixels_are_refused(self, make, message):
        with pytest.raises(ValueError, match=message):
            make()

    def test_a_memoryview_of_32_bit_words_is_a_target(self):
        import array
        words = array.array("I", [0]) * (20 * 12)
        fb = znv.FrameBuffer(20, 12, znv.FORMAT_32BPP, buffer=memoryview(words))
        with znv.Context(fb) as context:
            context.draw("H", 2, 10, size=-12, color=0x00C0FFEE)
        assert set(words) == {0, 0x00C0FFEE}


class TestMeasureAndFonts:
    def test_measure_and_metrics_agree_with_znv_render(self, render_exe):
        args = ["--measure", "--json", "-F", "liberation serif bold", "-s", "-40", "Hi\nthere"]
        told = json.loads(subprocess.run([render_exe] + args, check=True, capture_output=True,
                                         text=True).stdout)
        with znv.Context() as context:
            assert context.measure("Hi\nthere", font="liberation serif bold", size=-40) == (
                told["extent"]["width"], told["extent"]["height"])
            metrics = context.metrics(font="liberation serif bold", size=-40)
        assert (metrics.face, metrics.height, metrics.ascent, metrics.weight) == (
            told["matched"], told["metrics"]["height"], told["metrics"]["ascent"], told["metrics"]["weight"])
        assert metrics.weight == 700

    def test_fonts_are_distinct_and_filtered_by_face(self):
        with znv.Context() as context:
            every = context.fonts()
            mono = context.fonts("DejaVu Sans Mono")
        assert len(every) == len(set(every))
        assert {f.face for f in mono} == {"DejaVu Sans Mono"}
        assert {(f.weight, f.italic) for f in mono} == {(400, False), (700, False), (400, True), (700, True)}
        assert set(mono) <= set(every)

    def test_draw_returns_the_matched_face(self):
        with znv.Context(znv.FrameBuffer(40, 20)) as context:
            assert context.draw("a", 1, 15, font="liberation_mono", size=-12) == "Liberation Mono"


pil = pytest.importorskip("PIL.Image")

# (locale, East Asian set?, text, font, size, angle, direction, pen, mode, ink, face drawn)
CASES = [
    ("", False, "Temp 21.5 °C\nHumidity 45%", "DejaVu Sans bold", 30, 0, "ltr", (10, 50), "1", 0, "DejaVu Sans"),
    ("", False, "znv turns", "Liberation Serif", -24, 30, "ltr", (40, 110), "L", 90, "Liberation Serif"),
    ("", False, "abc 123", "DejaVu Sans Mono", -20, 0, "rtl", (280, 60), "RGB", (200, 30, 10), "DejaVu Sans Mono"),
    ("", False, "Down", "DejaVu Sans", -22, 0, "vertical", (140, 100), "RGBA", (0, 0, 255, 255), "DejaVu Sans"),
    ("pl_PL.UTF-8", False, "Wilgotność 45%\nZażółć gęślą jaźń", "DejaVu Sans", 26, 0, "ltr", (10, 50), "1", 0,
     "DejaVu Sans"),
    ("ja_JP.UTF-8", True, "温度 21.5℃\n湿度 45%", "IPAゴシック", 30, 0, "ltr", (10, 50), "1", 0, "IPAゴシック"),
    # UTF-8 mode: three scripts in one string, in a Latin locale.
    ("utf-8", True, "Zażółć\nСъешь 日本", "IPAGothic", 30, 0, "ltr", (10, 50), "1", 0, "IPAGothic"),
]

RENDER_COLORS = {"1": ("black", "white"), "L": ("#5a5a5a", "white"), "RGB": ("#c81e0a", "white"),
                 "RGBA": ("blue", "white")}
BACKGROUND = {"1": 1, "L": 255, "RGB": (255, 255, 255), "RGBA": (255, 255, 255, 255)}

CHILD = r"""
import ast, os, sys, znv
from PIL import Image
text, font, size, angle, direction, x, y, mode, ink, background, out = sys.argv[1:]
if os.environ.get("ZNV_TEST_UTF8"):
    assert znv.use_utf8()
image = Image.new(mode, (296, 128), ast.literal_eval(background))
with znv.Context(image) as context:
    face = context.draw(text, int(x), int(y), font=font, size=int(size), angle=float(angle), direction=direction,
                        color=ast.literal_eval(ink))
image.save(out)
sys.stdout.buffer.write(face.encode("utf-8"))
"""


@pytest.mark.parametrize("case", CASES, ids=lambda c: "%s-%s-%s" % (c[0] or "default", c[8], c[6]))
def test_a_pillow_image_drawn_through_the_module_is_znv_renders_picture(case, render_exe, tmp_path, locale_env,
                                                                       cjk_fonts):
    locale, cjk, text, font, size, angle, direction, (x, y), mode, ink, face = case
    utf8 = locale == "utf-8"
    env = locale_env("en_US.UTF-8" if utf8 else locale, cjk_fonts if cjk else None)
    if utf8:
        env["ZNV_TEST_UTF8"] = "1"
    ours = tmp_path / "module.png"
    drawn = subprocess.run([sys.executable, "-c", CHILD, text, font, str(size), str(angle), direction, str(x), str(y),
                            mode, repr(ink), repr(BACKGROUND[mode]), str(ours)], check=True, env=env,
                           capture_output=True).stdout.decode("utf-8")
    assert drawn == face
    color, background = RENDER_COLORS[mode]
    # znv-render draws in UTF-8 mode unless told to use the locale's code page.
    theirs = render(render_exe, tmp_path, ["--code-page", "utf-8" if utf8 else "ansi", "-F", font, "-s", str(size), "-a", str(angle), "-d", direction,
                                           "--size", "296x128", "--at", "%d,%d" % (x, y), "--format", "1",
                                           "-c", color, "-b", background, text], env=env)
    a = pil.open(ours).convert("RGB")
    b = pil.open(theirs).convert("RGB")
    assert a.size == b.size == LABEL_SIZE
    pixels_a, pixels_b = list(a.getdata()), list(b.getdata())
    # Every line's ink is inside the picture.
    assert len(set(pixels_a)) == 2 and pixels_a.count(pixels_a[0]) > len(pixels_a) // 2
    assert pixels_a == pixels_b


def test_a_character_the_code_page_lacks_is_named(locale_env):
    code = "import znv\ntry:\n    znv.Context().measure('Zażółć')\nexcept znv.CodePageError as e:\n    print(e)\n"
    told = subprocess.run([sys.executable, "-c", code], env=locale_env("en_US.UTF-8"), check=True,
                          capture_output=True, text=True).stdout
    assert "code page 1252 cannot hold 3 characters" in told
    assert "U+017C 'ż'" in told and "U+0142 'ł'" in told and "U+0107 'ć'" in told
    assert "LC_ALL=pl_PL.UTF-8" in told


def test_other_modes_are_refused():
    with pytest.raises(ValueError, match="mode 'P'"):
        znv.Context(pil.new("P", (4, 4)))


def test_the_epaper_example_writes_its_picture_and_the_displays_bytes(tmp_path, locale_env):
    from conftest import SOURCE
    out = tmp_path / "label.png"
    subprocess.run([sys.executable, os.path.join(SOURCE, "examples", "python", "epaper_label.py"), str(out)],
                   check=True, env=locale_env(""), capture_output=True)
    image = pil.open(out)
    assert (image.size, image.mode) == (LABEL_SIZE, "1")
    raw = (tmp_path / "label.bin").read_bytes()
    assert len(raw) == 37 * 128 and raw == image.tobytes()
    assert 0 < list(image.getdata()).count(0) < 296 * 128 // 4
