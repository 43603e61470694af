"""A znv rendering context bound to one target."""
import collections
import ctypes
import math

from . import library, text as codepage
from .library import lib
from .records import FontDesc, Size, TextMetrics, TextRequest
from .targets import FORMAT_1BPP, FrameBuffer, PillowTarget, colorref, is_pillow_image


class Error(RuntimeError):
    """The library refused a call; the message says which and its result."""


DIRECTIONS = {"ltr": 0, "rtl": 1, "vertical": 2, "vertical-reversed": 3}

Font = collections.namedtuple("Font", "face height width weight italic underline strikeout")

Metrics = collections.namedtuple(
    "Metrics",
    "face height ascent descent internal_leading external_leading average_width maximum_width weight overhang "
    "digitized_aspect_x digitized_aspect_y first_char last_char default_char break_char italic underlined "
    "struck_out pitch_and_family charset")

# The constants the library turns radians into degrees with.
_LIBRARY_PI = 3.14159265359
_LIBRARY_INVERSE_PI = 0.3183098861837697


def _library_degrees(radians):
    t = _LIBRARY_PI - radians if radians < 0.0 else radians
    return (t * 180.0) * _LIBRARY_INVERSE_PI


def target_radians(degrees):
    """The radians that the library turns back into `degrees` (kept in
    (-180, 180]; it reads -u as 180 + u), exactly for whole degrees."""
    d = math.fmod(degrees, 360.0)
    if d > 180.0:
        d -= 360.0
    elif d <= -180.0:
        d += 360.0
    radians = d * (_LIBRARY_PI / 180.0)
    if d != math.floor(d):
        return radians
    wanted = 180.0 - d if d < 0.0 else d
    below = above = radians
    for _ in range(8):
        if _library_degrees(below) == wanted:
            return below
        if _library_degrees(above) == wanted:
            return above
        below = math.nextafter(below, -10.0)
        above = math.nextafter(above, 10.0)
    return radians


def _style_of(face):
    """Weight and italic as the face text's style words ask: a word that
    begins with bold gives 700, one with italic or oblique the slant."""
    words = face.lower().replace("-", " ").replace("_", " ").split()
    bold = any(w.startswith("bold") for w in words)
    italic = any(w.startswith("italic") or w.startswith("oblique") for w in words)
    return (700 if bold else 400), italic


class Context:
    """Draws into `target`: a FrameBuffer, a Pillow Image of mode "1",
    "L", "RGB" or "RGBA", or nothing (for measuring and listing only).

    Text is a str; it reaches the library in the process's ANSI code page
    (or as UTF-8 when that code page is 65001), and CodePageError names the
    characters the code page cannot hold."""

    def __init__(self, target=None):
        self._handle = None
        if target is None:
            target = FrameBuffer(1, 1, FORMAT_1BPP)
        if is_pillow_image(target):
            self._pillow = PillowTarget(target)
            bound = self._pillow.target
        elif isinstance(target, FrameBuffer):
            self._pillow = None
            bound = target.target
        else:
            raise TypeError("znv: the target must be a znv.FrameBuffer or a Pillow Image, not %s"
                            % type(target).__name__)
        self.target = target
        self._bound = bound
        handle = lib.ZNV_Initialize()
        if not handle:
            raise MemoryError("znv: ZNV_Initialize failed")
        self._handle = handle
        if lib.ZNV_SetDevice(handle, None, 0, ctypes.byref(bound), 0) != 0:
            self.close()
            raise Error("znv: ZNV_SetDevice could not bind the target")
        self.code_page = library.GetACP()

    def close(self):
        if self._handle:
            lib.ZNV_Release(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    def _live(self):
        if not self._handle:
            raise Error("znv: the context is closed")
        return self._handle

    def encode(self, text):
        return codepage.encode(text, self.code_page)

    def _font(self, font, size, weight, italic, underline=False, strikeout=False):
        desc = FontDesc()
        desc.height = int(size)
        style_weight, style_italic = _style_of(font)
        desc.weight = style_weight if weight is None else int(weight)
        desc.italic = int(style_italic if italic is None else bool(italic))
        desc.underline = int(bool(underline))
        desc.strikeOut = int(bool(strikeout))
        # 63 bytes at most, cut between characters.
        name = b""
        for c in font:
            piece = self.encode(c)
            if len(name) + len(piece) > 63:
                break
            name += piece
        desc.faceName = name
        return desc

    def _select(self, font, size, weight, italic):
        desc = self._font(font, size, weight, italic)
        result = lib.ZNV_CreateFont(self._live(), ctypes.byref(desc))
        if result != 0:
            raise Error("znv: font %r at size %d: ZNV_CreateFont returned %d" % (font, size, result))
        return desc

    def draw(self, text, x, y, font="DejaVu Sans", size=32, color=None, angle=0.0, direction="ltr", weight=None,
             italic=None, underline=False, strikeout=False):
        """Draws `text` with its first baseline at (x, y). size is the
        library's height: positive a cell height, negative an em height
        (Pillow's size 22 is size=-22); with a negative size the later lines
        go above the first. angle is in degrees, counter-clockwise; CR and
        LF break lines. color: an int COLORREF (0x00BBGGRR) or (r, g, b) for
        a frame buffer, any Pillow colour for an image. Returns the face
        the library matched."""
        handle = self._live()
        data = self.encode(text)
        desc = self._font(font, size, weight, italic, underline, strikeout)
        request = TextRequest()
        request.text = data
        request.length = len(data)
        request.bkMode = 1
        request.direction = DIRECTIONS.get(direction, direction)
        if request.direction not in (0, 1, 2, 3):
            raise ValueError("znv: direction must be one of %s" % ", ".join(DIRECTIONS))
        if self._pillow:
            request.textColor = 1
            self._pillow.begin()
        else:
            request.textColor = colorref(0xFFFFFF if color is None else color)
        self._bound.angle = target_radians(float(angle))
        self._bound.rotationStep = 0.0
        result = lib.ZNV_DrwText(ctypes.byref(request), int(x), int(y), handle, ctypes.byref(desc))
        if result != 0:
            raise Error("znv: font %r: ZNV_DrwText could not draw (result %d)" % (font, result))
        if self._pillow:
            from PIL import ImageColor
            ink = ImageColor.getcolor("white", self.target.mode) if color is None else color
            self._pillow.finish(ink)
        return codepage.decode(desc.faceName, self.code_page)

    def measure(self, text, font="DejaVu Sans", size=32, weight=None, italic=None):
        """(width, height): the widest line and the height of all lines."""
        if "\0" in text:
            raise ValueError("znv: measure() takes text without NUL characters")
        self._select(font, size, weight, italic)
        extent = Size()
        result = lib.ZNV_GetTextExtent(self._live(), self.encode(text), ctypes.byref(extent))
        if result != 0:
            raise Error("znv: ZNV_GetTextExtent returned %d" % result)
        return extent.cx, extent.cy

    def metrics(self, font="DejaVu Sans", size=32, weight=None, italic=None):
        """The metrics of the font the description selects, and its face."""
        desc = self._select(font, size, weight, italic)
        tm = TextMetrics()
        result = lib.ZNV_GetTextMetrics(self._live(), ctypes.byref(tm))
        if result != 0:
            raise Error("znv: ZNV_GetTextMetrics returned %d" % result)
        values = [getattr(tm, name) for name, _ in TextMetrics._fields_]
        return Metrics(codepage.decode(desc.faceName, self.code_page), *values)

    def char_width(self, char, font="DejaVu Sans", size=32, weight=None, italic=None):
        """The advance of one character, in pixels."""
        self._select(font, size, weight, italic)
        data = self.encode(char)
        code = int.from_bytes(data, "big") if self.code_page != codepage.UTF8_CODE_PAGE else ord(char)
        width = ctypes.c_int32()
        result = lib.ZNV_GetCharWidth(self._live(), code, ctypes.byref(width))
        if result != 0:
            raise Error("znv: ZNV_GetCharWidth returned %d" % result)
        return width.value

    def fonts(self, face=None):
        """The distinct installed fonts (of one face, when given), in the
        library's order."""
        if not library.ENUMERATION_WORKS:
            raise Error("znv: fonts() needs a 64-bit Python or Windows (the callback is stdcall)")
        seen = []

        def collect(desc, _user):
            d = desc.contents
            font = Font(codepage.decode(d.faceName, self.code_page), d.height, d.width, d.weight, bool(d.italic),
                        bool(d.underline), bool(d.strikeOut))
            if font not in seen:
                seen.append(font)
            return 1

        callback = library.FONT_ENUM_PROC(collect)
        lib.ZNV_EnumFonts(self._live(), None if face is None else self.encode(face), callback, 0)
        return seen
