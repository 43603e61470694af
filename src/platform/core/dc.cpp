// dc.cpp - memory DCs, selection, deletion and the stock objects.
//
// Selection keeps a count per object (under SelectionMutex()) so that
// DeleteObject of an object still selected only marks it; its handle stays
// valid until the last DC lets go of it, as Windows does.
#include "core_state.h"
#include "font_engine.h"
#include "objects.h"

#include <atomic>
#include <cstring>

namespace znvgdi {
namespace {

// The stock objects znvgdi.h does not name, by their Windows indices.
constexpr int kLtGrayBrush = 1;
constexpr int kGrayBrush = 2;
constexpr int kDkGrayBrush = 3;
constexpr int kDcBrush = 18;
constexpr int kDcPen = 19;
constexpr int kNullPen = 8;
constexpr UINT kObjPal = 5;

std::mutex &SelectionMutex()
{
    return Core().selectionMutex;
}

HGDIOBJ AddStock(std::shared_ptr<GdiObject> object)
{
    object->stock = true;
    return AddObject(std::move(object));
}

// Made together, once, at the first call of Stock().
__attribute__((noinline)) const StockObjects &MakeStock()
{
    StockObjects &stock = Core().stock;
    std::call_once(stock.made, [&s = stock] {
        for (int i : {WHITE_BRUSH, kLtGrayBrush, kGrayBrush, kDkGrayBrush, BLACK_BRUSH, NULL_BRUSH, kDcBrush})
            s.handles[i] = AddStock(std::make_shared<GdiObject>(ObjectKind::Brush));
        for (int i : {WHITE_PEN, BLACK_PEN, kNullPen, kDcPen})
            s.handles[i] = AddStock(std::make_shared<GdiObject>(ObjectKind::Pen));
        s.handles[DEFAULT_PALETTE] = AddStock(std::make_shared<GdiObject>(ObjectKind::Palette));
        auto mono = std::make_shared<BitmapObject>();
        mono->width = 1;
        mono->height = 1;
        mono->bitCount = 1;
        mono->stride = 4;
        mono->storage.assign(4, 0);
        mono->bits = mono->storage.data();
        mono->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        s.handles[kDefaultBitmap] = AddStock(mono);
        s.ready.store(true, std::memory_order_release);
    });
    return stock;
}

// A new DC asks every time: one load once the objects are made.
const StockObjects &Stock()
{
    if (Core().stock.ready.load(std::memory_order_acquire))
        return Core().stock;
    return MakeStock();
}

bool IsStockFont(int index)
{
    return (index >= OEM_FIXED_FONT && index <= DEVICE_DEFAULT_FONT) || index == SYSTEM_FIXED_FONT ||
           index == DEFAULT_GUI_FONT;
}

// The logical font behind each stock font, as wine describes them.
LOGFONTA StockFontDescription(int index)
{
    struct Row {
        int index;
        LONG height, width, weight;
        BYTE charSet, pitchAndFamily;
        const char *face;
    };
    static const Row rows[] = {
        {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, ""},
        {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
        {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
        {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
        {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
    };
    LOGFONTA lf{};
    for (const Row &row : rows) {
        if (row.index == index) {
            lf.lfHeight = row.height;
            lf.lfWidth = row.width;
            lf.lfWeight = row.weight;
            lf.lfCharSet = row.charSet;
            lf.lfPitchAndFamily = row.pitchAndFamily;
            std::strcpy(lf.lfFaceName, row.face);
        }
    }
    return lf;
}

// Stock fonts come from the font engine, once each, when first asked for;
// after that a read of one atomic (a new DC asks every time).
HGDIOBJ StockFont(int index)
{
    std::mutex &mutex = Core().stock.fontMutex;
    std::atomic<HGDIOBJ> *fonts = Core().stock.fonts;
    if (HGDIOBJ font = fonts[index].load(std::memory_order_acquire))
        return font;
    const FontEngineOps *engine = FontEngine();
    if (!engine)
        return nullptr;
    std::lock_guard<std::mutex> guard(mutex);
    if (!fonts[index].load(std::memory_order_relaxed)) {
        LOGFONTA lf = StockFontDescription(index);
        HGDIOBJ font = engine->createFont(&lf);
        if (std::shared_ptr<GdiObject> object = FindObject(font)) {
            object->stock = true;
            fonts[index].store(font, std::memory_order_release);
        }
    }
    return fonts[index].load(std::memory_order_relaxed);
}

// The slot of a DC that an object of this kind goes into.
struct Selection {
    HGDIOBJ *handle;
    std::shared_ptr<GdiObject> *object;
};

// Drops one selection of an object; ends its handle when a DeleteObject
// was waiting for this. Call with SelectionMutex() held.
void Deselect(HGDIOBJ handle, GdiObject *object)
{
    if (!object)
        return;
    if (--object->selectCount == 0 && object->deletePending)
        RemoveObject(handle);
}

bool Selectable(const BitmapObject &bitmap)
{
    return bitmap.isDIB || bitmap.bitCount == 1 || bitmap.bitCount == 32;
}

// Lets go of the DC's objects and ends its handle. A DC being destroyed
// is marked (deletePending), so that a racing DeleteDC fails and a racing
// SelectObject cannot leave an object counted as selected; false when the
// DC was already on its way out.
bool DestroyDC(HDC hdc, DCObject &dc)
{
    std::lock_guard<std::mutex> selection(SelectionMutex());
    if (dc.deletePending)
        return false;
    dc.deletePending = true;
    std::lock_guard<std::mutex> guard(dc.mutex);
    Deselect(dc.fontHandle.load(std::memory_order_relaxed), dc.font.get());
    Deselect(dc.bitmapHandle, dc.bitmap.get());
    Deselect(dc.brushHandle, dc.brush.get());
    Deselect(dc.penHandle, dc.pen.get());
    RemoveObject(hdc);
    return true;
}

}  // namespace
}  // namespace znvgdi

using namespace znvgdi;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc)
try {
    if (hdc && !FindDC(hdc, true))
        return nullptr;
    const StockObjects &stock = Stock();
    auto dc = std::make_shared<DCObject>();
    HGDIOBJ font = StockFont(SYSTEM_FONT);
    dc->fontHandle.store(font, std::memory_order_relaxed);
    dc->font = FindObject(font);
    dc->bitmapHandle = stock.handles[kDefaultBitmap];
    dc->bitmap = FindAs<BitmapObject>(dc->bitmapHandle, ObjectKind::Bitmap);
    dc->brushHandle = stock.handles[WHITE_BRUSH];
    dc->brush = FindObject(dc->brushHandle);
    dc->penHandle = stock.handles[BLACK_PEN];
    dc->pen = FindObject(dc->penHandle);
    {
        std::lock_guard<std::mutex> selection(SelectionMutex());
        for (GdiObject *object :
             {dc->font.get(), static_cast<GdiObject *>(dc->bitmap.get()), dc->brush.get(), dc->pen.get()})
            if (object)
                ++object->selectCount;
    }
    HDC handle = static_cast<HDC>(AddObject(dc));
    if (!handle)
        DestroyDC(nullptr, *dc);
    return handle;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

BOOL WINAPI DeleteDC(HDC hdc)
try {
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!DestroyDC(hdc, *dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle)
try {
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object)
        return nullptr;
    // An object waiting for deletion may still be selected, as wine allows.
    std::lock_guard<std::mutex> selection(SelectionMutex());
    if (dc->deletePending) {  // DeleteDC on another thread got there first
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(dc->mutex);
    HGDIOBJ previous;
    switch (object->kind) {
    case ObjectKind::Font:
        previous = dc->fontHandle.load(std::memory_order_relaxed);
        if (previous == handle)
            return previous;
        Deselect(previous, dc->font.get());
        dc->font = object;
        dc->fontHandle.store(handle, std::memory_order_release);
        break;
    case ObjectKind::Bitmap:
        previous = dc->bitmapHandle;
        if (previous == handle)
            return previous;
        // A bitmap lives in one DC at a time (the stock bitmap in any), and
        // a memory DC takes device bitmaps of 1 or 32 bits only.
        if ((!object->stock && object->selectCount > 0) || !Selectable(static_cast<BitmapObject &>(*object))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        Deselect(dc->bitmapHandle, dc->bitmap.get());
        dc->bitmap = std::static_pointer_cast<BitmapObject>(object);
        dc->bitmapHandle = handle;
        break;
    case ObjectKind::Brush:
        previous = dc->brushHandle;
        if (previous == handle)
            return previous;
        Deselect(dc->brushHandle, dc->brush.get());
        dc->brush = object;
        dc->brushHandle = handle;
        break;
    case ObjectKind::Pen:
        previous = dc->penHandle;
        if (previous == handle)
            return previous;
        Deselect(dc->penHandle, dc->pen.get());
        dc->pen = object;
        dc->penHandle = handle;
        break;
    default:  // DCs and palettes are not selected this way
        return nullptr;
    }
    ++object->selectCount;
    return previous;
} catch (...) {
    // Removing a displaced object marked for deletion records its slot
    // as free, which may allocate.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
try {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->kind == ObjectKind::DC) {
        return DestroyDC(static_cast<HDC>(handle), static_cast<DCObject &>(*object)) ? TRUE : FALSE;
    }
    std::lock_guard<std::mutex> selection(SelectionMutex());
    if (object->selectCount > 0) {
        object->deletePending = true;
        return TRUE;
    }
    return RemoveObject(handle) ? TRUE : FALSE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

HGDIOBJ WINAPI GetStockObject(int index)
try {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    if (IsStockFont(index))
        return StockFont(index);
    return Stock().handles[index];
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
try {
    std::shared_ptr<DCObject> dc = FindDC(hdc, true);
    if (!dc)
        return nullptr;
    std::lock_guard<std::mutex> guard(dc->mutex);
    switch (type) {
    case OBJ_FONT: return dc->fontHandle.load(std::memory_order_relaxed);
    case OBJ_BITMAP: return dc->bitmapHandle;
    case OBJ_BRUSH: return dc->brushHandle;
    case OBJ_PEN: return dc->penHandle;
    case kObjPal: return Stock().handles[DEFAULT_PALETTE];
    default: return nullptr;
    }
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle)
try {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case ObjectKind::DC: return OBJ_MEMDC;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Palette: return kObjPal;
    default: return 0;
    }
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
try {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object)
        return 0;
    if (object->kind == ObjectKind::Font) {
        int result = 0;
        const FontEngineOps *engine = FontEngine();
        if (engine && engine->fillFontObject(*object, size, buffer, &result))
            return result;
        return 0;
    }
    if (object->kind != ObjectKind::Bitmap)
        return 0;
    const BitmapObject &bitmap = static_cast<const BitmapObject &>(*object);
    if (!buffer)
        return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP)))
        return 0;
    BITMAP info{};
    info.bmWidth = bitmap.width;
    info.bmHeight = bitmap.height;
    // A device-dependent bitmap reports WORD-aligned rows, as Windows does.
    info.bmWidthBytes = bitmap.isDIB ? bitmap.stride : ((bitmap.width * bitmap.bitCount + 15) / 16) * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = WORD(bitmap.bitCount);
    info.bmBits = bitmap.isDIB ? bitmap.bits : nullptr;
    std::memcpy(buffer, &info, sizeof info);
    return int(sizeof info);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

}  // extern "C"
