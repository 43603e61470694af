// font_object.h - the logical font object behind an HFONT, and the font
// selected into a DC.
#ifndef ZNVGDI_FONT_OBJECT_H
#define ZNVGDI_FONT_OBJECT_H

#include "objects.h"

#include <memory>
#include <string>

namespace znvgdi {

struct FontInstance;

// A logical font: the LOGFONTA it was made from and the realised font
// that serves it (shared with every other font that asks for the same).
struct FontObject : GdiObject {
    FontObject() : GdiObject(ObjectKind::Font) {}
    LOGFONTA logFont{};
    std::shared_ptr<FontInstance> instance;
    std::string familyName;  // what GetTextFaceA reports
};

// GetObjectA for a font object: when `object` is a font, sets *result to
// what GetObjectA returns for `size` and `buffer` (the LOGFONTA, or its
// size when `buffer` is null) and returns true; false for other objects.
bool FillFontObject(GdiObject &object, int size, void *buffer, int *result);

// The font selected into a DC, or null (bad DC, or no font).
std::shared_ptr<FontObject> SelectedFont(HDC hdc);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_OBJECT_H
