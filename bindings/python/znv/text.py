"""str to the bytes the library reads: the process's ANSI code page."""
import codecs

UTF8_CODE_PAGE = 65001


class CodePageError(UnicodeError):
    """The text has characters that the process's code page cannot hold."""


def codec_name(code_page):
    if code_page == UTF8_CODE_PAGE:
        return "utf-8"
    name = "cp%d" % code_page
    try:
        codecs.lookup(name)
    except LookupError:
        raise CodePageError("znv: Python has no codec for the process's code page %d" % code_page) from None
    return name


def encode(text, code_page):
    """The bytes of `text` in `code_page`; CodePageError names every
    character the code page lacks."""
    if not isinstance(text, str):
        raise TypeError("znv: text must be str, not %s" % type(text).__name__)
    name = codec_name(code_page)
    try:
        return text.encode(name)
    except UnicodeEncodeError:
        pass
    missing = []
    for c in text:
        try:
            c.encode(name)
        except UnicodeEncodeError:
            if c not in missing:
                missing.append(c)
    shown = ", ".join("U+%04X %r" % (ord(c), c) for c in missing[:8])
    raise CodePageError(
        "znv: code page %d cannot hold %d character%s of the text: %s%s. Run in a locale whose code page "
        "holds them (LC_ALL=pl_PL.UTF-8 gives 1250, ja_JP.UTF-8 932), or in UTF-8 mode"
        % (code_page, len(missing), "" if len(missing) == 1 else "s", shown, ", ..." if len(missing) > 8 else ""))


def decode(data, code_page):
    """Face names and other texts the library hands back."""
    return data.decode(codec_name(code_page), errors="replace")
