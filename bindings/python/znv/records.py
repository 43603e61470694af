"""The library's host records, laid out as include/znv.h lays them out.

ctypes gives every field its natural C alignment; the reserved words keep
the offsets the header pins on 32- and 64-bit alike (hdc and the double
that follows it are 8 bytes apart on both, pixels sits at 48).
"""
import ctypes

POINTER_BYTES = ctypes.sizeof(ctypes.c_void_p)

_device_fields = [("hdc", ctypes.c_void_p)]
if POINTER_BYTES == 4:
    _device_fields.append(("reserved0", ctypes.c_uint32))
_device_fields += [
    ("angle", ctypes.c_double),
    ("orientation", ctypes.c_int32),
    ("reserved1", ctypes.c_uint32),
    ("rotationStep", ctypes.c_double),
]


class DeviceTarget(ctypes.Structure):
    _fields_ = _device_fields


class BitmapTarget(ctypes.Structure):
    _fields_ = [
        ("format", ctypes.c_int32),
        ("width", ctypes.c_int32),
        ("height", ctypes.c_int32),
        ("reserved0", ctypes.c_uint32),
        ("stride", ctypes.c_int32),
        ("reserved1", ctypes.c_uint32),
        ("angle", ctypes.c_double),
        ("rotationStep", ctypes.c_double),
        ("orientation", ctypes.c_int32),
        ("reserved2", ctypes.c_uint32),
        ("pixels", ctypes.c_void_p),
    ]


class FontDesc(ctypes.Structure):
    _fields_ = [
        ("height", ctypes.c_int32),
        ("width", ctypes.c_int32),
        ("weight", ctypes.c_int32),
        ("escapement", ctypes.c_int32),
        ("orientation", ctypes.c_int32),
        ("reserved", ctypes.c_uint32 * 2),
        ("italic", ctypes.c_int32),
        ("underline", ctypes.c_int32),
        ("strikeOut", ctypes.c_int32),
        ("faceName", ctypes.c_char * 64),
    ]


class TextRequest(ctypes.Structure):
    _fields_ = [
        ("text", ctypes.c_char_p),
        ("length", ctypes.c_int32),
        ("bkColor", ctypes.c_uint32),
        ("bkMode", ctypes.c_int32),
        ("textColor", ctypes.c_uint32),
        ("direction", ctypes.c_int32),
    ]


class Size(ctypes.Structure):
    _fields_ = [("cx", ctypes.c_int32), ("cy", ctypes.c_int32)]


class TextMetrics(ctypes.Structure):
    _fields_ = [
        ("tmHeight", ctypes.c_int32),
        ("tmAscent", ctypes.c_int32),
        ("tmDescent", ctypes.c_int32),
        ("tmInternalLeading", ctypes.c_int32),
        ("tmExternalLeading", ctypes.c_int32),
        ("tmAveCharWidth", ctypes.c_int32),
        ("tmMaxCharWidth", ctypes.c_int32),
        ("tmWeight", ctypes.c_int32),
        ("tmOverhang", ctypes.c_int32),
        ("tmDigitizedAspectX", ctypes.c_int32),
        ("tmDigitizedAspectY", ctypes.c_int32),
        ("tmFirstChar", ctypes.c_ubyte),
        ("tmLastChar", ctypes.c_ubyte),
        ("tmDefaultChar", ctypes.c_ubyte),
        ("tmBreakChar", ctypes.c_ubyte),
        ("tmItalic", ctypes.c_ubyte),
        ("tmUnderlined", ctypes.c_ubyte),
        ("tmStruckOut", ctypes.c_ubyte),
        ("tmPitchAndFamily", ctypes.c_ubyte),
        ("tmCharSet", ctypes.c_ubyte),
    ]
