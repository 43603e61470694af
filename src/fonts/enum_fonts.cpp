// Font reports: the platform's per-face enumeration on a DC, TrueType fonts
// only, each reported as a font description.
#include <stdlib.h>
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_enum_p.h"

int CALLBACK EnumFaceCallback(const LOGFONTA *font, const TEXTMETRICA *, DWORD fontType, LPARAM param)
{
    FontEnumRecord *record = reinterpret_cast<FontEnumRecord *>(param);
    if (fontType == TRUETYPE_FONTTYPE && !record->exhausted) {
        // A face name from a 32-byte field, terminated even if it is full.
        char face[LF_FACESIZE];
        CopyFaceText(face, font->lfFaceName, LF_FACESIZE - 1);
        EnumFontsA(record->hdc, face, EnumFontCallback, param);
    }
    return 1;
}

int CALLBACK EnumFontCallback(const LOGFONTA *font, const TEXTMETRICA *, DWORD fontType, LPARAM param)
{
    FontEnumRecord *record = reinterpret_cast<FontEnumRecord *>(param);
    if (fontType != TRUETYPE_FONTTYPE || record->exhausted)
        return 1;

    // Zeroed, so the reserved words and the bytes after the name are clear.
    ZNV_FontDesc *description = static_cast<ZNV_FontDesc *>(calloc(1, sizeof(ZNV_FontDesc)));
    if (!description) {
        record->exhausted = 1;
        return 1;
    }
    description->height = font->lfHeight;
    description->width = font->lfWidth;
    description->weight = font->lfWeight;
    description->escapement = font->lfEscapement;
    description->orientation = font->lfOrientation;
    description->italic = font->lfItalic;
    description->underline = font->lfUnderline;
    description->strikeOut = font->lfStrikeOut;
    char face[LF_FACESIZE];
    CopyFaceText(face, font->lfFaceName, LF_FACESIZE - 1);
    memcpy(description->faceName, face, strlen(face) + 1);

    record->callback(description, record->userValue);
    free(description);
    return 1;
}

Result ReportFonts(HDC dc, const char *face, ZNV_FontEnumProc callback, LPARAM userValue)
{
    FontEnumRecord *record = static_cast<FontEnumRecord *>(malloc(sizeof(FontEnumRecord)));
    if (!record)
        return Failure(ERROR_NOT_ENOUGH_MEMORY);
    record->hdc = dc;
    record->callback = callback;
    record->userValue = userValue;
    record->exhausted = 0;

    // Without a DC, or a callback to call, there is nothing to report.
    // The platform reports running out of memory through the last error
    // only: it is cleared for the enumeration and given back after it.
    Result result = Success();
    if (record->hdc && record->callback) {
        const DWORD before = GetLastError();
        SetLastError(ERROR_SUCCESS);
        LPARAM param = reinterpret_cast<LPARAM>(record);
        if (face)
            EnumFontsA(record->hdc, face, EnumFontCallback, param);
        else
            EnumFontsA(record->hdc, nullptr, EnumFaceCallback, param);
        if (record->exhausted || GetLastError() == ERROR_NOT_ENOUGH_MEMORY)
            result = Failure(ERROR_NOT_ENOUGH_MEMORY);  // cut short: some fonts were not reported
        else
            SetLastError(before);
    }
    free(record);
    return result;
}
