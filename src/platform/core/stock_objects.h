// stock_objects.h - the stock objects, made once each (dc.cpp).
#ifndef ZNVGDI_STOCK_OBJECTS_H
#define ZNVGDI_STOCK_OBJECTS_H

#include <znvgdi.h>

#include <atomic>
#include <mutex>

namespace znvgdi {

constexpr int kDefaultBitmap = 20;  // wine gives the new DC's bitmap this index
constexpr int kStockCount = kDefaultBitmap + 1;

struct StockObjects {
    // The brushes, pens, palette and bitmap, made together at first use.
    std::once_flag made;
    std::atomic<bool> ready{false};  // once they are
    HGDIOBJ handles[kStockCount] = {};
    // The fonts, from the font engine, each when first asked for.
    std::mutex fontMutex;
    std::atomic<HGDIOBJ> fonts[kStockCount] = {};
};

}  // namespace znvgdi

#endif  // ZNVGDI_STOCK_OBJECTS_H
