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
    """The process's ANSI code page, in which the library reads text."""
    from .library import GetACP
    return GetACP()


__all__ = ["Context", "FrameBuffer", "Error", "CodePageError", "Font", "Metrics", "code_page", "colorref",
           "target_radians", "DIRECTIONS", "ORIENTATIONS", "FORMAT_1BPP", "FORMAT_8BPP", "FORMAT_24BPP",
           "FORMAT_32BPP", "FORMAT_32BPP_ALT", "BitmapTarget", "DeviceTarget", "FontDesc", "TextMetrics",
           "TextRequest"]
