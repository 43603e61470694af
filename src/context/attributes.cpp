// The attribute and metric calls: queries, and setters that give what they
// replaced; the platform's value unchanged, 0 with no active DC.
#include "context/attributes.h"

namespace {

// The known attributes serve only the context's own memory DC.
bool OwnDC(const ZNV_Context *context, HDC dc)
{
    return dc && dc == context->memDC;
}

template <class Get>
uint32_t ReadKnown(KnownAttribute *attribute, bool own, Get get)
{
    if (own && attribute->known)
        return attribute->value;
    const uint32_t value = get();
    if (own) {
        attribute->value = value;
        attribute->known = 1;
    }
    return value;
}

// A set of the value set last changes nothing, and returns what the DC
// reads: made without the call once that is known. The set after the
// first returns it.
template <class Set>
uint32_t WriteKnown(KnownAttribute *attribute, bool own, uint32_t wanted, uint32_t failure, Set set)
{
    if (own && attribute->set && attribute->setTo == wanted && attribute->known)
        return attribute->value;
    const uint32_t previous = set();
    if (!own)
        return previous;
    if (previous == failure) {
        attribute->set = 0;
        attribute->known = 0;
        return previous;
    }
    const bool again = attribute->set && attribute->setTo == wanted;
    attribute->set = 1;
    attribute->setTo = wanted;
    attribute->known = again;
    attribute->value = previous;
    return previous;
}

// A colour from the platform: CLR_INVALID is its failure.
Result ColorResult(COLORREF value, COLORREF *color)
{
    *color = value;
    return value == CLR_INVALID ? FailureAsLeft() : Success();
}

// A mode from the platform: 0 is its failure.
Result ModeResult(int value, int *mode)
{
    *mode = value;
    return value == 0 ? FailureAsLeft() : Success();
}

}  // namespace

Result QueryBkColor(ZNV_Context *context, COLORREF *color)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? ReadKnown(&context->known.bkColor, OwnDC(context, dc), [dc] { return GetBkColor(dc); }) : 0,
                       color);
}

Result ReplaceBkColor(ZNV_Context *context, COLORREF color, COLORREF *previous)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? WriteKnown(&context->known.bkColor, OwnDC(context, dc), color, CLR_INVALID,
                                       [dc, color] { return SetBkColor(dc, color); })
                          : 0,
                       previous);
}

Result QueryBkMode(ZNV_Context *context, int *mode)
{
    HDC dc = ActiveDC(context);
    if (!dc) {
        *mode = 0;
        return Success();
    }
    return ModeResult(
        (int)ReadKnown(&context->known.bkMode, OwnDC(context, dc), [dc] { return (uint32_t)GetBkMode(dc); }), mode);
}

Result ReplaceBkMode(ZNV_Context *context, int mode, int *previous)
{
    HDC dc = ActiveDC(context);
    if (!dc) {
        *previous = 0;
        return Success();
    }
    return ModeResult((int)WriteKnown(&context->known.bkMode, OwnDC(context, dc), (uint32_t)mode, 0u,
                                      [dc, mode] { return (uint32_t)SetBkMode(dc, mode); }),
                      previous);
}

Result QueryTextColor(ZNV_Context *context, COLORREF *color)
{
    HDC dc = ActiveDC(context);
    return ColorResult(
        dc ? ReadKnown(&context->known.textColor, OwnDC(context, dc), [dc] { return GetTextColor(dc); }) : 0, color);
}

Result ReplaceTextColor(ZNV_Context *context, COLORREF color, COLORREF *previous)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? WriteKnown(&context->known.textColor, OwnDC(context, dc), color, CLR_INVALID,
                                       [dc, color] { return SetTextColor(dc, color); })
                          : 0,
                       previous);
}

Result ReplaceDrawAttributes(ZNV_Context *context, COLORREF bkColor, int bkMode, COLORREF textColor)
{
    COLORREF previousColor;
    int previousMode;
    Result last = ReplaceBkColor(context, bkColor, &previousColor);
    const Result mode = ReplaceBkMode(context, bkMode, &previousMode);
    last = mode.failed ? mode : last;
    const Result text = ReplaceTextColor(context, textColor, &previousColor);
    return text.failed ? text : last;
}

// A null output record would be written through by the platform (wine
// faults on it): refused with the invalid-parameter code instead.
Result QueryCharWidth(const ZNV_Context *context, UINT code, INT *width)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FailureAsLeft();
    if (!width)
        return Failure(ERROR_INVALID_PARAMETER);
    // Windows under wine writes two widths for a code whose high byte leads
    // no character of the font's code page: never past the host's one.
    INT widths[2] = {0, 0};
    // With UTF-8 (65001) as the ANSI code page the code is a Unicode
    // scalar value.
    if (GetACP() == 65001) {
        if (!GetCharWidth32W(dc, code, code, widths))
            return FailureAsLeft();
    } else if (!GetCharWidthA(dc, code, code, widths)) {
        return FailureAsLeft();
    }
    *width = widths[0];
    return Success();
}

Result QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FailureAsLeft();
    if (!metrics)
        return Failure(ERROR_INVALID_PARAMETER);
    return GetTextMetricsA(dc, metrics) ? Success() : FailureAsLeft();
}
