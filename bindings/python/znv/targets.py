"""Drawing targets: a frame buffer of the host's own, or a Pillow image."""
import ctypes

from .records import BitmapTarget

FORMAT_1BPP = 1
FORMAT_8BPP = 2
FORMAT_24BPP = 4
FORMAT_32BPP_ALT = 16
FORMAT_32BPP = 32

# Bytes of one stride unit, and bits of one pixel, per format code.
_UNIT_BYTES = {FORMAT_1BPP: 1, FORMAT_8BPP: 1, FORMAT_24BPP: 1, FORMAT_32BPP_ALT: 4, FORMAT_32BPP: 4}
_PIXEL_BITS = {FORMAT_1BPP: 1, FORMAT_8BPP: 8, FORMAT_24BPP: 24, FORMAT_32BPP_ALT: 32, FORMAT_32BPP: 32}

ORIENTATIONS = {"normal": 0, "mirror-x": 1, "flip-y": 2, "mirror-x-flip-y": 3}


def _natural_stride(format, width):
    """Units a row when rows are packed: bytes for 1, 8 and 24 bits, words
    for the 32-bit formats."""
    bits = _PIXEL_BITS[format] * width
    if format in (FORMAT_32BPP, FORMAT_32BPP_ALT):
        return width
    return (bits + 7) // 8


class FrameBuffer:
    """width x height pixels of one of the library's formats in a writable
    buffer (bytearray, memoryview, array, ...); a bytearray of the right
    size is made when none is given. Row 0 is the first row of the buffer;
    `stride` counts bytes (formats 1, 2, 4) or 32-bit words (16, 32).

    The library's bounds (columns 0..width, rows 0..height - 2) are set
    here from the real size, so only the buffer's own pixels are written.
    Nothing is ever cleared by a draw: call clear() between frames."""

    def __init__(self, width, height, format=FORMAT_32BPP, buffer=None, stride=None, orientation="normal"):
        if format not in _UNIT_BYTES:
            raise ValueError("znv: format must be one of 1, 2, 4, 16, 32, not %r" % (format,))
        if not (0 < width <= 0x7FFFFFFE and 0 < height <= 0x7FFFFFFE):
            raise ValueError("znv: width and height must be positive")
        self.width, self.height, self.format = width, height, format
        self.stride = _natural_stride(format, width) if stride is None else stride
        if self.stride < _natural_stride(format, width):
            raise ValueError("znv: a stride of %d units is shorter than a row of %d pixels" % (self.stride, width))
        self.row_bytes = self.stride * _UNIT_BYTES[format]
        needed = self.row_bytes * height
        if buffer is None:
            buffer = bytearray(needed)
        view = memoryview(buffer).cast("B") if memoryview(buffer).format != "B" else memoryview(buffer)
        if view.readonly:
            raise ValueError("znv: the buffer is read-only")
        if view.nbytes < needed:
            raise ValueError("znv: the buffer holds %d bytes; %d x %d pixels of format %d with a stride of %d "
                             "need %d" % (view.nbytes, width, height, format, self.stride, needed))
        self.buffer = buffer
        self._memory = (ctypes.c_char * view.nbytes).from_buffer(view)
        self._view = view
        self.orientation = ORIENTATIONS.get(orientation, orientation)
        if self.orientation not in (0, 1, 2, 3):
            raise ValueError("znv: orientation must be one of %s" % ", ".join(ORIENTATIONS))
        self.target = BitmapTarget()
        self.target.format = format
        self.target.width = width - 1
        self.target.height = height + 1
        self.target.stride = self.stride
        self.target.orientation = self.orientation
        self.target.pixels = ctypes.addressof(self._memory)

    def clear(self, value=0):
        """Sets every byte of the pixels to `value`."""
        ctypes.memset(self._memory, value, self.row_bytes * self.height)

    def ink(self, x, y):
        """Whether pixel (x, y) is nonzero (format 1: its bit is set)."""
        row = y * self.row_bytes
        if self.format == FORMAT_1BPP:
            return bool(self._view[row + x // 8] & (0x80 >> (x % 8)))
        size = _PIXEL_BITS[self.format] // 8
        return any(self._view[row + x * size: row + (x + 1) * size])

    def colorref(self, color):
        """The word the library stores for `color`: an int as it is, an
        (r, g, b) tuple as 0x00BBGGRR."""
        return colorref(color)


def colorref(color):
    if isinstance(color, int):
        return color & 0xFFFFFFFF
    r, g, b = color[:3]
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16


PILLOW_MODES = ("1", "L", "RGB", "RGBA")


class PillowTarget:
    """A Pillow image drawn through a one-bit mask of its size: the glyphs'
    ink is pasted in the draw's colour, every other pixel stays."""

    def __init__(self, image):
        if image.mode not in PILLOW_MODES:
            raise ValueError("znv: Pillow images of mode %r are not supported (only %s)"
                             % (image.mode, ", ".join(PILLOW_MODES)))
        self.image = image
        self.mask = FrameBuffer(image.width, image.height, FORMAT_1BPP)
        self.target = self.mask.target

    def begin(self):
        self.mask.clear()

    def finish(self, color):
        from PIL import Image
        mask = Image.frombytes("1", (self.mask.width, self.mask.height), bytes(self.mask.buffer), "raw", "1",
                               self.mask.row_bytes)
        self.image.paste(color, (0, 0), mask)


def is_pillow_image(value):
    try:
        from PIL import Image
    except ImportError:
        return False
    return isinstance(value, Image.Image)
