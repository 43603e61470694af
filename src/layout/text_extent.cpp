// Text measurement: the widest line and the height of all lines, with the
// font's external leading between them.
#include <stdint.h>
#include <string.h>

#include "context/attributes.h"
#include "layout/line_break.h"
#include "layout/text_extent.h"

namespace {

// Measures `count` bytes at `line`; an empty line counts as one "l". The
// count is in bytes, as the platform counts, so a line of double-byte
// characters is measured whole.
Result MeasureLine(HDC dc, const char *line, size_t count, SIZE *size)
{
    if (count == 0)
        return GetTextExtentPointA(dc, "l", 1, size) ? Success() : FailureAsLeft();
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
    LONG widest = 0;
    int64_t height = 0;
    int64_t lines = 0;
    const char *position = string;
    for (;;) {
        size_t count = strcspn(position, "\r\n");
        SIZE size;
        RETURN_IF_FAILED(MeasureLine(dc, position, count, &size));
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
    extent->cx = widest;
    extent->cy = static_cast<LONG>(height);
    return Success();
}
