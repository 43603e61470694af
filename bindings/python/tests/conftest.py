"""What the module's tests need from the build, from the environment that
ctest gives them (bindings/python/CMakeLists.txt):

    ZNV_LIBRARY        libznv to load
    ZNV_RENDER         znv-render of the same build
    FONTCONFIG_FILE    the standard font set
    ZNV_CJK_FONTS      fonts.conf of the East Asian set
    ZNV_LOCALES        a folder for locales made with tests/scripts/make-locale.sh

Run by hand (`python3 -m pytest bindings/python`), each defaults to its
place in the linux-x64 build (ZNV_BUILD: another build folder).
"""
import os
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bindings", "python"))

_BUILD = os.environ.get("ZNV_BUILD", os.path.join(SOURCE, "build", "linux-x64"))
for _name, _place in [("ZNV_LIBRARY", "src/libznv.so.0"), ("ZNV_RENDER", "tools/znv-render"),
                      ("FONTCONFIG_FILE", "fontsets/standard/fonts.conf"),
                      ("ZNV_CJK_FONTS", "fontsets/cjk/fonts.conf"), ("ZNV_LOCALES", "bindings/python/locales")]:
    if not os.environ.get(_name) and os.path.exists(os.path.dirname(os.path.join(_BUILD, _place))):
        os.environ[_name] = os.path.join(_BUILD, _place)
os.environ.setdefault("PYTHONDONTWRITEBYTECODE", "1")


def _needed(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail("%s is not set and no linux-x64 build gives it: build it, or run ctest" % name)
    return value


@pytest.fixture(scope="session")
def render_exe():
    return _needed("ZNV_RENDER")


@pytest.fixture(scope="session")
def cjk_fonts():
    return _needed("ZNV_CJK_FONTS")


@pytest.fixture(scope="session")
def locale_env():
    """env(locale, fonts_conf): the environment of a child process in that
    locale (made privately) with that font set."""
    folder = _needed("ZNV_LOCALES")

    def make(locale, fonts_conf=None):
        env = dict(os.environ)
        if locale:
            subprocess.run(["sh", os.path.join(SOURCE, "tests", "scripts", "make-locale.sh"), locale, folder],
                           check=True)
            env.update(LC_ALL=locale, LOCPATH=folder)
        if fonts_conf:
            env["FONTCONFIG_FILE"] = fonts_conf
        env["PYTHONPATH"] = os.path.join(SOURCE, "bindings", "python")
        return env

    return make
