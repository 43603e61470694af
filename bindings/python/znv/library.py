"""Finds and loads the znv library and declares its exports once."""
import ctypes
import ctypes.util
import os
import sys

from .records import BitmapTarget, DeviceTarget, FontDesc, Size, TextMetrics, TextRequest

WINDOWS = sys.platform == "win32"
if WINDOWS:
    _NAMES = ("znv.dll",)
    _FOLDERS = ("bin", ".")
else:
    _NAMES = ("libznv.so.0", "libznv.so")
    _FOLDERS = ("lib", "lib64", ".", "src")

# The enumeration callback is __stdcall on 32-bit Windows and on Linux i386.
if WINDOWS:
    FONT_ENUM_PROC = ctypes.WINFUNCTYPE(ctypes.c_int, ctypes.POINTER(FontDesc), ctypes.c_ssize_t)
else:
    FONT_ENUM_PROC = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(FontDesc), ctypes.c_ssize_t)
# ctypes knows no stdcall outside Windows: a cdecl callback would leave the
# library's stack 8 bytes out on every call.
ENUMERATION_WORKS = WINDOWS or ctypes.sizeof(ctypes.c_void_p) == 8


def _candidates():
    given = os.environ.get("ZNV_LIBRARY")
    if given:
        yield given
        return
    # Installed: <prefix>/lib/python3.X/site-packages/znv, the library in
    # <prefix>/lib (or <prefix>/bin on Windows).
    here = os.path.dirname(os.path.abspath(__file__))
    folder = here
    for _ in range(5):
        folder = os.path.dirname(folder)
        for sub in _FOLDERS:
            for name in _NAMES:
                path = os.path.join(folder, sub, name)
                if os.path.isfile(path):
                    yield path
    found = ctypes.util.find_library("znv")
    if found:
        yield found
    yield from _NAMES


def _load():
    errors = []
    for path in _candidates():
        try:
            return ctypes.CDLL(path)
        except OSError as error:
            errors.append(str(error))
    raise OSError("znv: the library was not found (set ZNV_LIBRARY to the path of %s): %s"
                  % (_NAMES[0], "; ".join(errors)))


def _declare(lib):
    P = ctypes.POINTER
    c_context = ctypes.c_void_p
    table = {
        "ZNV_Initialize": (c_context, []),
        "ZNV_Release": (ctypes.c_uint8, [c_context]),
        "ZNV_SetDevice": (ctypes.c_uint8, [c_context, P(DeviceTarget), ctypes.c_uint32, P(BitmapTarget),
                                           ctypes.c_uint32]),
        "ZNV_SetTextColor": (ctypes.c_int32, [c_context, ctypes.c_uint32]),
        "ZNV_GetTextColor": (ctypes.c_int32, [c_context]),
        "ZNV_GetCharWidth": (ctypes.c_int32, [c_context, ctypes.c_uint32, P(ctypes.c_int32)]),
        "ZNV_GetTextMetrics": (ctypes.c_int32, [c_context, P(TextMetrics)]),
        "ZNV_GetTextExtent": (ctypes.c_int32, [c_context, ctypes.c_char_p, P(Size)]),
        "ZNV_CreateFont": (ctypes.c_int32, [c_context, P(FontDesc)]),
        "ZNV_EnumFonts": (ctypes.c_int32, [c_context, ctypes.c_char_p, FONT_ENUM_PROC, ctypes.c_ssize_t]),
        "ZNV_ExtTextOut": (ctypes.c_int32, [c_context, ctypes.c_int32, ctypes.c_int32, P(TextRequest),
                                            P(FontDesc)]),
        "ZNV_DrwText": (ctypes.c_int32, [P(TextRequest), ctypes.c_int32, ctypes.c_int32, c_context,
                                         P(FontDesc)]),
    }
    for name, (result, arguments) in table.items():
        function = getattr(lib, name)
        function.restype = result
        function.argtypes = arguments
    return lib


def _code_page_function(lib):
    # GetACP comes from the platform library on Linux (loaded with libznv),
    # from kernel32 on Windows.
    if WINDOWS:
        function = ctypes.windll.kernel32.GetACP
    else:
        try:
            function = lib.GetACP
        except AttributeError:
            function = ctypes.CDLL(ctypes.util.find_library("znvgdi") or "libznvgdi.so.0").GetACP
    function.restype = ctypes.c_uint
    function.argtypes = []
    return function


lib = _declare(_load())
GetACP = _code_page_function(lib)
