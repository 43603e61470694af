// objects.h - the handle table and the objects behind GDI handles.
//
// A handle is a tagged value: table slot, generation and kind. A null,
// stale, deleted or wrong-kind handle resolves to null, never to freed
// memory. Objects are reference counted, so an object selected into a DC
// stays alive while the DC holds it, even after DeleteObject.
#ifndef ZNVGDI_OBJECTS_H
#define ZNVGDI_OBJECTS_H

#include <znvgdi.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace znvgdi {

enum class ObjectKind : uint8_t {
    None = 0,
    DC = 1,
    Font = 2,
    Bitmap = 3,
    Brush = 4,
    Pen = 5,
    Palette = 6,
};

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    const ObjectKind kind;
    bool stock = false;  // stock objects ignore DeleteObject
    // How many DCs hold the object, and whether DeleteObject came while one
    // did (the handle then ends at the last deselection). Guarded by the
    // selection lock of SelectObject.
    int selectCount = 0;
    bool deletePending = false;
};

// A bitmap: a DIB section or a CreateBitmap bitmap, rows top-down in
// `bits` (bottom-up DIBs keep their row order through `rowOf`).
struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int stride = 0;           // bytes a row, DWORD aligned
    bool bottomUp = false;    // positive biHeight: row 0 is the last in memory
    bool isDIB = false;       // a DIB section (its bits are the host's to read)
    uint8_t *bits = nullptr;  // pixel memory (owned through `storage`)
    std::vector<uint8_t> storage;
    std::vector<RGBQUAD> palette;   // for 1, 4 and 8 bits a pixel
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue bits of a 16- or 32-bit pixel
    uint8_t *rowOf(int y) const { return bits + (size_t)(bottomUp ? height - 1 - y : y) * stride; }
};

// A device context: its selected objects and its colors and modes.
struct DCObject : GdiObject {
    DCObject() : GdiObject(ObjectKind::DC) {}
    std::mutex mutex;  // guards every field below
    // Handles, as SelectObject returns them. The font's is also read
    // without the lock: while it names the font a reader saw, that font is
    // still the one selected.
    std::atomic<HGDIOBJ> fontHandle{nullptr};
    HGDIOBJ bitmapHandle = nullptr;
    HGDIOBJ brushHandle = nullptr;
    HGDIOBJ penHandle = nullptr;
    std::shared_ptr<GdiObject> font;  // keep the selected objects alive
    std::shared_ptr<BitmapObject> bitmap;
    std::shared_ptr<GdiObject> brush;
    std::shared_ptr<GdiObject> pen;
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0x00000000;
    int bkMode = OPAQUE;
};

// Registers an object and returns its new handle (null when the table is
// full, with ERROR_NOT_ENOUGH_MEMORY).
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);

// The live object of a handle, or null for a null, stale, deleted or
// unknown handle. Cheap and safe on any thread.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);

// As FindObject, and null unless the object has the given kind.
template <class T>
std::shared_ptr<T> FindAs(HGDIOBJ handle, ObjectKind kind)
{
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

// The DC of a handle. A miss sets ERROR_INVALID_HANDLE, as most of
// Windows' DC calls do; with `quietUnlessWrongKind` (GetPixel,
// GetCurrentObject) only when the handle names a live object of another kind.
std::shared_ptr<DCObject> FindDC(HDC hdc, bool quietUnlessWrongKind = false);

// The word of the handle table that holds `handle`'s value while the
// handle is live (and another value once it is ended), so that a caller
// holding the object can see with one load that the handle still names it.
// Null when the handle names no slot.
const std::atomic<uintptr_t> *HandleWord(HGDIOBJ handle);

// Ends a handle: later lookups fail; the object lives while others hold it.
bool RemoveObject(HGDIOBJ handle);

}  // namespace znvgdi

#endif  // ZNVGDI_OBJECTS_H
