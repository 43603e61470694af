"""znv from Python: one-bit text into frame buffers and Pillow images.

    import znv
    from PIL import Image
    image = Image.new("1", (296, 128), 1)
    with znv.Context(image) as context:
        context.draw("21.5 °C", 8, 60, font="DejaVu Sans bold", size=-40, color=0)

Pure Python over ctypes: it loads libznv (ZNV_LIBRARY names it when it is
not beside the package or on the loader's path).
"""
from .context import DIRECTIONS, Context, Error, Font, Metrics, target_radians
from .records import BitmapTarget, DeviceTarget, FontDesc, TextMetrics, TextRequest
from .targets import (FORMAT_1BPP, FORMAT_8BPP, FORMAT_24BPP, FORMAT_32BPP, FORMAT_32BPP_ALT, ORIENTATIONS,
                      FrameBuffer, colorref)
from .text import CodePageError


def code_page():
    """The process's ANSI code page, in which the library reads text. The
    platform decides it at its first use and keeps it."""
    from .library import GetACP
    return GetACP()


def use_utf8():
    """Asks for UTF-8 (code page 65001) as the code page, so that any text
    goes in one string; returns whether the process has it. On Linux this
    holds only before the first call of the library (the platform decides
    its code page once): call it right after the import. On Windows the
    code page is the Python program's own (its manifest), so this only
    tells it."""
    import os
    from .library import WINDOWS, GetACP
    if not WINDOWS:
        os.environ["ZNV_ACTIVE_CODE_PAGE"] = "UTF-8"
    return GetACP() == 65001


__all__ = ["Context", "FrameBuffer", "Error", "CodePageError", "Font", "Metrics", "code_page", "use_utf8", "colorref",
           "target_radians", "DIRECTIONS", "ORIENTATIONS", "FORMAT_1BPP", "FORMAT_8BPP", "FORMAT_24BPP",
           "FORMAT_32BPP", "FORMAT_32BPP_ALT", "BitmapTarget", "DeviceTarget", "FontDesc", "TextMetrics",
           "TextRequest"]
