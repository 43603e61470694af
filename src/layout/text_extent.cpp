// Text measurement: the widest line and the height of all lines, with the
// font's external leading between them.
#include <stdint.h>
#include <string.h>

#include <stdlib.h>

#include "context/attributes.h"
#include "layout/line_break.h"
#include "layout/text_extent.h"
#include "layout/utf8_text.h"
#include "platform/fast_paths.h"

namespace {

// Lines up to this many bytes are decoded on the stack.
const size_t SHORT_LINE_UNITS = 256;

// Measures a line of UTF-8 text by its UTF-16 units: each character as the
// walk draws it, each half of a pair as its own unit.
Result MeasureUtf8Line(HDC dc, const char *line, size_t count, SIZE *size)
{
    if (count > INT32_MAX)
        return Failure(ERROR_INVALID_PARAMETER);
    WCHAR shortLine[SHORT_LINE_UNITS];
    WCHAR *units = shortLine;
    if (count > SHORT_LINE_UNITS) {
        units = static_cast<WCHAR *>(malloc(count * sizeof(WCHAR)));
        if (!units)
            return Failure(ERROR_NOT_ENOUGH_MEMORY);
    }
    const size_t n = Utf8ToUtf16(line, count, units);
    const Result measured = GetTextExtentPoint32W(dc, units, static_cast<int>(n), size) ? Success() : FailureAsLeft();
    if (units != shortLine)
        free(units);
    return measured;
}

// Measures `count` bytes at `line`; an empty line counts as one "l". The
// count is in bytes, as the platform counts, so a line of double-byte
// characters is measured whole.
Result MeasureLine(HDC dc, const char *line, size_t count, bool utf8, SIZE *size)
{
    if (count == 0)
        return GetTextExtentPointA(dc, "l", 1, size) ? Success() : FailureAsLeft();
    if (utf8)
        return MeasureUtf8Line(dc, line, count, size);
    if (count > INT32_MAX)
        return Failure(ERROR_INVALID_PARAMETER);
    return GetTextExtentPointA(dc, line, static_cast<int>(count), size) ? Success() : FailureAsLeft();
}

}  // namespace

Result MeasureTextExtent(const ZNV_Context *context, const char *string, SIZE *extent)
{
    if (!string || !extent)
        return Failure(ERROR_INVALID_PARAMETER);
    // With no active DC the platform is asked with a null DC and fails,
    // leaving its own error code.
    HDC dc = ActiveDC(context);
    const bool utf8 = TextIsUtf8();
    LONG widest = 0;
    int64_t height = 0;
    int64_t lines = 0;
    const char *position = string;
    for (;;) {
        size_t count = strcspn(position, "\r\n");
        SIZE size;
        RETURN_IF_FAILED(MeasureLine(dc, position, count, utf8, &size));
        if (size.cx > widest)
            widest = size.cx;
        height += size.cy;
        ++lines;
        const char *end = position + count;
        int breakLength = LineBreakLength(end);
        if (breakLength == 0)
            break;  // that was the last line
        position = end + breakLength;
    }
    if (lines > 1) {
        // A failed metrics query adds no leading.
        TEXTMETRICA metrics;
        memset(&metrics, 0, sizeof metrics);
        (void)QueryTextMetrics(context, &metrics);
        height += static_cast<int64_t>(metrics.tmExternalLeading) * (lines - 1);
    }
    if (height > INT32_MAX || height < INT32_MIN)
        return Failure(ERROR_ARITHMETIC_OVERFLOW);  // refused rather than wrapped
    extent->cx = widest;
    extent->cy = static_cast<LONG>(height);
    return Success();
}

Result MeasureEmptyText(ZNV_Context *context, UINT codePage)
{
    KnownState *known = &context->known;
    if (known->emptyMeasured && known->emptyCodePage == codePage)
        return Success();
    SIZE extent;
    const Result measured = MeasureTextExtent(context, "", &extent);
    // Its one "l" was measured in the context's own font and DC: asked
    // again, the platform would answer the same and keep nothing new.
    const HDC dc = ActiveDC(context);
    if (kPlatformRemeasuresSurely && !measured.failed && dc && dc == context->memDC && known->fontPrivate) {
        known->emptyMeasured = 1;
        known->emptyCodePage = codePage;
    }
    return measured;
}
