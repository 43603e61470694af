// font_instance.h - a face realised at one size with one set of
// simulations: its metrics, its FreeType face and its cache of hinted
// outlines. Instances are shared by every font object that asks for the
// same thing, so their glyph caches outlive CreateFontA/DeleteObject pairs.
#ifndef ZNVGDI_FONT_INSTANCE_H
#define ZNVGDI_FONT_INSTANCE_H

#include "font_face.h"
#include "font_library.h"
#include "font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace znvgdi {

// What selects an instance.
struct InstanceKey {
    const FontFace *face = nullptr;
    LONG ppem = 0;
    int vdmxMax = 0, vdmxMin = 0;  // ascent and descent from a VDMX row (0: none)
    LONG aveWidth = 0;             // |lfWidth|, 0 for the font's own width
    LONG orientation = 0;          // tenths of a degree
    bool fakeBold = false;
    bool fakeItalic = false;
    bool underline = false;
    bool strikeOut = false;
    BYTE charSet = ANSI_CHARSET;  // what the text metrics report
    bool vertical = false;        // an "@" font: upright characters turned for vertical writing
    bool operator==(const InstanceKey &o) const;
};

// How a glyph is hinted: for bitmaps (mono target) or for metrics.
enum class HintMode : uint8_t { Mono = 0, Metrics = 1 };

// A hinted, scaled outline of one glyph, with its metrics as wine adjusts
// them (emboldened, clipped to the font's ascent and descent).
struct GlyphOutline {
    bool ok = false;
    FT_Glyph_Metrics metrics{};
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    int flags = 0;
    // A glyph of a vertical font turned a quarter to the left: its outline
    // and metrics stay upright and the placement turns them; horiAdvance
    // holds the advance it takes, and `shift` moves its origin (26.6,
    // before the font's and the caller's transform).
    bool turned = false;
    FT_Vector shift{};
};

// The glyph that draws a character, and whether it is turned.
struct GlyphChoice {
    FT_UInt index = 0;
    bool turned = false;
};

struct FontInstance {
    InstanceKey key;
    uint64_t id = 0;           // unique for the process, keys the glyph cache
    FaceMetrics base;          // metrics of the face at ppem (before width scaling)
    FaceMetrics reported;      // what GetTextMetricsA reports
    bool transformed = false;  // width, slant or rotation make glyphs go through a matrix
    FT_Matrix unrotated{};     // width scale and slant
    FT_Matrix rotated{};       // and the font's orientation
    // Of wine's full-width rule (AdvanceMetric), made once: the scale of
    // font units to 16.16 pixels, the average width and twice it, scaled.
    struct {
        FT_Fixed scale = 0;
        FT_Pos average = 0, twice = 0;
    } fullWidth;
    // The em so large for the font's units that FreeType's 16.16 scale and
    // 26.6 values no longer fit in 32 bits (its results wrap): no glyph
    // loads, and widths and extents fail with ERROR_ARITHMETIC_OVERFLOW.
    bool beyondArithmetic = false;

    // The outline of `glyph` (a glyph index), loading it on first use,
    // turned for vertical writing if asked. Null when the glyph cannot be
    // loaded.
    std::shared_ptr<const GlyphOutline> Outline(FT_UInt glyph, HintMode mode, bool turned = false);
    // The glyph index of a character (0 when the font lacks it).
    FT_UInt GlyphIndex(uint32_t character);
    // The glyph of a character, or of a glyph index (`byIndex`): in a
    // vertical font its vertical form, turned when it has one or stands
    // upright (glyph indices always).
    GlyphChoice Choose(uint32_t code, bool byIndex);
    // The 1-bit glyph from an embedded bitmap strike of the font's size,
    // emboldened for a fake bold; false when the font has no strike there
    // or the strike lacks the glyph (glyph_strike.cpp).
    bool StrikeGlyph(FT_UInt glyph, struct StrikeBitmap *out);
    // Cell width of a character as GetCharWidthA reports it, cached.
    bool CharWidth(uint32_t character, int *width);

    ~FontInstance();

    std::atomic<int> fonts{0};  // font objects using the instance

private:
    friend std::shared_ptr<FontInstance> BuildInstance(const InstanceKey &key,
                                                       std::shared_ptr<const FontCatalog> catalog);
    std::shared_ptr<const FontCatalog> catalog;  // keeps key.face alive
    bool OpenFace();                             // with `mutex` held
    bool FinishFace(FT_Face made);               // OpenFace's steps after the face is made
    void CloseFace();                            // with `mutex` held; the file goes with the face
    friend void LetGoOfFiles(const FontInstance *opening);
    std::mutex mutex;  // guards face and outlines
    FT_Face face = nullptr;
    bool faceFailed = false;
    std::shared_ptr<const FontFileData> file;  // the bytes FreeType reads
    // Vertical fonts only, read with the face: the vertical forms of the
    // charset's script, the face's vertical metrics, and the typographic
    // descent at the size (26.6, whole pixels) where turned glyphs sit.
    bool verticalRead = false;
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> verticalForms;
    FT_Pos verticalDescent = 0;
    std::unordered_map<uint64_t, std::shared_ptr<const GlyphOutline>> outlines;
    size_t outlineBytes = 0;           // of `outlines`, roughly
    std::atomic<uint64_t> lastUse{0};  // the file clock when the face was last used
    std::atomic<int> widths[256];      // -1: not yet known
};

// The shared instance for a key (instance_cache.cpp: the one made before
// while it lives, else a new one); `catalog` holds the face. The pointer
// returned counts as one font object using the instance while it or a
// copy of it lives.
std::shared_ptr<FontInstance> RealiseFont(const InstanceKey &key, std::shared_ptr<const FontCatalog> catalog);

// A new instance for a key, its metrics and matrices worked out; its face
// opens at first use.
std::shared_ptr<FontInstance> BuildInstance(const InstanceKey &key, std::shared_ptr<const FontCatalog> catalog);

// The outlines an instance keeps: at most this many bytes, then it starts
// afresh.
constexpr size_t kOutlineCacheBytes = 1u << 20;

// A glyph taken from an embedded bitmap: GGO_BITMAP rows (top first, 32-bit
// padded) and what GetGlyphOutlineA reports for it.
struct StrikeBitmap {
    GLYPHMETRICS gm{};
    std::vector<uint8_t> bits;
};

// Metrics of one glyph as GetGlyphOutlineA reports them, and its ABC
// widths (for the character widths), under an optional caller matrix.
struct GlyphPlacement {
    GLYPHMETRICS gm{};
    int advance = 0;  // abcA + abcB + abcC
    FT_BBox box{};    // pixel box of the bitmap, 26.6
    bool transformed = false;
    FT_Matrix matrix{};  // the whole transform, when transformed
};
// Without `advance`, p.advance is left 0 (the bitmap queries report only
// the cell increment).
GlyphPlacement PlaceGlyph(const FontInstance &font, const GlyphOutline &outline, const FT_Matrix *user,
                          bool advance = true);

// The cell increment of a glyph whose own advance is `base` (26.6), under
// an optional matrix: wine's full-width rule, the fake-bold pixel, whole
// pixels.
FT_Vector AdvanceMetric(const FontInstance &font, FT_Pos base, const FT_Matrix *m);

// Rasterises an outline into a bitmap of the placement's box, rows of
// `pitch` bytes top first: with `maxLevel` 1 one bit a pixel (rows padded
// to 32 bits), else one byte a pixel of 256 levels brought down to
// 0..maxLevel (the anti-aliased formats). `bits` must hold pitch x height.
// False when memory ran short.
bool RasteriseGlyph(const GlyphOutline &outline, const GlyphPlacement &place, int pitch, int maxLevel, uint8_t *bits);

// Large bitmaps are rasterised in tiles of a fixed grid from the bitmap's
// top left corner, each one rasteriser call: FreeType's pixels depend a
// little on where its bitmap starts (lines cut at its edge are rounded
// afresh), so any part made of whole tiles has exactly the pixels of the
// whole bitmap made the same way.
constexpr LONG kTileRows = 256;
constexpr LONG kTileColumns = 512;

// Rasterises the tiles of `part` (in pixels of the whole bitmap, row 0 at
// the top; left and top on the tile grid, right and bottom on it or at the
// bitmap's edge) into `bits`: rows part.top to part.bottom - 1 of `pitch`
// bytes, bit 7 of the first byte being column part.left. False when memory
// ran short.
bool RasteriseGlyphTiles(const GlyphOutline &outline, const GlyphPlacement &place, uint8_t *bits, size_t pitch,
                         const RECT &part);

// Size in bytes of a placement's bitmap.
inline DWORD BitmapSize(const GlyphPlacement &p)
{
    DWORD width = DWORD((p.box.xMax - p.box.xMin) >> 6);
    DWORD height = DWORD((p.box.yMax - p.box.yMin) >> 6);
    return ((width + 31) >> 5) * 4 * height;
}

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_INSTANCE_H
