"""The ctypes records against the C compiler's view of include/znv.h."""
import ctypes
import os
import shutil
import subprocess

import pytest

import znv
from conftest import SOURCE

RECORDS = {
    "ZNV_DeviceTarget": znv.DeviceTarget,
    "ZNV_BitmapTarget": znv.BitmapTarget,
    "ZNV_FontDesc": znv.FontDesc,
    "ZNV_TextRequest": znv.TextRequest,
    "TEXTMETRICA": znv.TextMetrics,
}


def test_every_offset_and_size_is_the_compilers(tmp_path):
    compiler = shutil.which("cc") or shutil.which("gcc")
    if not compiler:
        pytest.skip("no C compiler")
    lines = ['#include <stdio.h>', '#include <znv.h>', 'int main(void) {']
    for c_name, record in RECORDS.items():
        lines.append('printf("%s size %%zu\\n", sizeof(%s));' % (c_name, c_name))
        for field, _ in record._fields_:
            if field.startswith("reserved"):
                continue
            lines.append('printf("%s %s %%zu\\n", offsetof(%s, %s));' % (c_name, field, c_name, field))
    lines.append("return 0; }")
    source = tmp_path / "layout.c"
    source.write_text("\n".join(lines))
    exe = tmp_path / "layout"
    bits = "-m%d" % (8 * ctypes.sizeof(ctypes.c_void_p))
    subprocess.run([compiler, bits, "-I", os.path.join(SOURCE, "include"),
                    "-I", os.path.join(SOURCE, "src", "platform", "include"), "-o", str(exe), str(source)],
                   check=True)
    expected = subprocess.run([str(exe)], check=True, capture_output=True, text=True).stdout.splitlines()
    seen = []
    for c_name, record in RECORDS.items():
        seen.append("%s size %d" % (c_name, ctypes.sizeof(record)))
        for field, _ in record._fields_:
            if not field.startswith("reserved"):
                seen.append("%s %s %d" % (c_name, field, getattr(record, field).offset))
    assert seen == expected
