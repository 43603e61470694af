// font_instance.cpp - realised fonts: size, simulations, hinted outlines and
// glyph placement with the load flags, rounding and simulation that wine
// uses, so bitmaps and metrics come out the same on the same font files.
#include "font_instance.h"
#include "mono_raster.h"
#include "font_engine_state.h"

#include "font_vertical.h"
#include "memory_short.h"

#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_TRIGONOMETRY_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <map>

namespace znvgdi {
namespace {

// Loads as wine does for GGO_BITMAP (mono target) and for metrics (normal
// target). Outlines serve every matrix; embedded bitmaps are taken apart
// (glyph_strike.cpp).
FT_Int32 LoadFlags(HintMode mode)
{
    FT_Int32 flags = FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_BITMAP;
    // The metrics target needs no branch: FT_LOAD_TARGET_NORMAL is zero, so leaving the flags
    // alone selects it.
    if (mode == HintMode::Mono)
        flags |= FT_LOAD_TARGET_MONO;
    return flags;
}

// Rounded to the nearest integer, halves up, within the range of a LONG.
LONG RoundHalfUp(double v)
{
    // Halves go up on both sides of zero: 2.5 gives 3, -2.5 gives -2.
    double r = std::floor(v + 0.5);
    // Written as a negated test so that NaN, which fails each comparison, also ends here instead
    // of reaching the cast.
    if (!(r > -2147483648.0))
        return INT32_MIN;
    if (r > 2147483647.0)
        return INT32_MAX;
    return LONG(r);
}

}  // namespace

// The advance of a glyph: wine's rule for full-width characters of fixed
// pitch fonts, the simulated-bold pixel, then rounding up to whole pixels.
FT_Vector AdvanceMetric(const FontInstance &font, FT_Pos base, const FT_Matrix *m)
{
    FT_Vector adv{base, 0};
    FT_Fixed scale = 0;
    bool fullWidth = false;
    const FaceTables &t = font.key.face->tables;
    if (!(font.base.pitchAndFamily & TMPF_FIXED_PITCH)) {
        scale = font.fullWidth.scale;
        const FT_Pos average = font.fullWidth.average;
        fullWidth = average > 0 && ((base + 63) >> 6) == font.fullWidth.twice;
        if (fullWidth && !m)
            adv.x = (average * 2) << 6;
    }
    if (m) {
        FT_Vector_Transform(&adv, m);
        if (fullWidth && adv.y == 0) {
            FT_Vector v{t.avgCharWidth, 0};
            FT_Vector_Transform(&v, m);
            adv.x = FT_MulFix(v.x, scale) * 2 * 64;  // negative when turned: no shift
        }
    }
    if (font.key.fakeBold) {
        if (!m)
            adv.x += 1 << 6;
        else {
            FT_Vector v{1 << 6, 0};
            FT_Vector_Transform(&v, m);
            FT_Fixed length = FT_Vector_Length(&v);
            if (length) {
                adv.x += (v.x * 64) / length;
                adv.y += (v.y * 64) / length;
            }
        }
    }
    adv.x = (adv.x + 63) & -64;
    adv.y = -((adv.y + 63) & -64);
    return adv;
}

bool InstanceKey::operator==(const InstanceKey &o) const
{
    // Keys are equal when neither sorts before the other, so equality cannot disagree with the
    // ordering.
    return !InstanceKeyLess()(*this, o) && !InstanceKeyLess()(o, *this);
}

std::shared_ptr<FontInstance> BuildInstance(const InstanceKey &key, std::shared_ptr<const FontCatalog> catalog)
{
    auto font = std::make_shared<FontInstance>();
    font->key = key;
    font->catalog = std::move(catalog);
    font->id = Engine().instances.nextId.fetch_add(1);
    for (auto &w : font->widths)
        w.store(-1, std::memory_order_relaxed);
    const FaceTables &t = key.face->tables;
    PixelSize size;
    size.ppem = key.ppem;
    size.yMax = key.vdmxMax;
    size.yMin = key.vdmxMin;
    font->base = MetricsAt(t, size, key.fakeBold, key.fakeItalic);
    font->fullWidth.scale = FT_MulDiv(key.ppem, 1 << 16, t.unitsPerEm);
    font->fullWidth.average = FT_MulFix(t.avgCharWidth, font->fullWidth.scale);
    font->fullWidth.twice = FT_MulFix(t.avgCharWidth * 2, font->fullWidth.scale);
    // FreeType's scale is ppem * 64 in 16.16 over the units an em.
    font->beyondArithmetic = t.unitsPerEm > 0 && (int64_t(key.ppem) << 22) / t.unitsPerEm > INT32_MAX;
    font->base.underlined = key.underline ? 255 : 0;
    font->base.struckOut = key.strikeOut ? 255 : 0;
    font->base.charSet = key.charSet;

    // A width far beyond the height is ignored, as Windows does.
    LONG aveWidth = key.aveWidth;
    if (aveWidth && (int64_t(aveWidth) + font->base.height - 1) / std::max<LONG>(1, font->base.height) > 100)
        aveWidth = 0;
    double ratio = aveWidth ? double(aveWidth) / double(font->base.aveCharWidth) : 1.0;
    font->reported = font->base;
    FaceMetrics &r = font->reported;
    if (key.fakeBold) {
        r.aveCharWidth++;
        r.maxCharWidth++;
    }
    r.overhang = RoundHalfUp(r.overhang * ratio);
    r.aveCharWidth = RoundHalfUp(r.aveCharWidth * ratio);
    r.maxCharWidth = RoundHalfUp(r.maxCharWidth * ratio);

    FT_Matrix m{1 << 16, 0, 0, 1 << 16};
    bool transformed = false;
    if (ratio != 1.0) {
        FT_Matrix scale{FT_Fixed(ratio * 0x10000), 0, 0, 1 << 16};
        FT_Matrix_Multiply(&scale, &m);
        transformed = true;
    }
    if (key.fakeItalic) {
        FT_Matrix slant{1 << 16, (1 << 16) >> 2, 0, 1 << 16};
        FT_Matrix_Multiply(&slant, &m);
        transformed = true;
    }
    font->unrotated = m;
    if (key.orientation % 3600) {
        FT_Vector unit;
        FT_Vector_Unit(&unit, FT_MulDiv(1 << 16, key.orientation, 10));
        FT_Matrix rotation{unit.x, -unit.y, unit.y, unit.x};
        FT_Matrix_Multiply(&rotation, &m);
        transformed = true;
    }
    font->rotated = m;
    font->transformed = transformed;
    return font;
}

FontInstance::~FontInstance()
{
    {
        std::lock_guard<std::mutex> lock(Engine().instances.filesMutex.value);
        std::vector<OpenFile> &open = Engine().instances.files.value;
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i].instance == this) {
                open.erase(open.begin() + ptrdiff_t(i));
                break;
            }
    }
    if (face) {
        std::lock_guard<std::mutex> lock(LibraryMutex());
        FT_Done_Face(face);
    }
}

void FontInstance::CloseFace()
{
    // The face goes before the file because FreeType reads straight from the file's bytes.
    // Outlines, widths and vertical forms stay, so cached glyphs are served without reopening.
    if (face) {
        std::lock_guard<std::mutex> lock(LibraryMutex());
        FT_Done_Face(face);
        face = nullptr;
    }
    file.reset();
    faceFailed = false;
}

bool FontInstance::OpenFace()
{
    if (face) {
        lastUse.store(Engine().instances.fileClock.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return true;
    }
    if (faceFailed)
        return false;
    // A file or face that cannot be read is not tried again; one that met
    // a shortage of memory is, at its next use.
    const MemoryWatch watch;
    file = ReadFontFile(key.face->file);
    if (!file) {
        faceFailed = !watch.Short();
        return false;
    }
    FT_Face made = nullptr;
    {
        std::lock_guard<std::mutex> lock(LibraryMutex());
        FT_Library library = FontLibrary();
        // (FreeType's allocator notes a shortage: font_library.cpp.)
        FT_Error error = library ? FT_New_Memory_Face(library, file->bytes, FT_Long(file->size), key.face->index, &made)
                                 : FT_Err_Out_Of_Memory;
        if (error) {
            file.reset();
            faceFailed = !watch.Short();
            return false;
        }
    }
    bool finished = false;
    try {
        finished = FinishFace(made);
        if (finished) {
            std::lock_guard<std::mutex> lock(Engine().instances.filesMutex.value);
            Engine().instances.files.value.push_back(OpenFile{this, file.get(), file->size, false});
            face = made;
            lastUse.store(Engine().instances.fileClock.fetch_add(1, std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
            LetGoOfFiles(this);
        }
    } catch (...) {
        if (face)
            throw;  // only LetGoOfFiles is left, and it cannot throw
        std::lock_guard<std::mutex> lock(LibraryMutex());
        FT_Done_Face(made);
        file.reset();
        throw;
    }
    if (!finished) {
        std::lock_guard<std::mutex> lock(LibraryMutex());
        FT_Done_Face(made);
        file.reset();
        return false;  // memory ran short: tried again at the next use
    }
    return true;
}

// The face's size, charmap and vertical forms; false when memory ran short.
bool FontInstance::FinishFace(FT_Face made)
{
    const MemoryWatch watch;
    FT_Set_Pixel_Sizes(made, 0, FT_UInt(key.ppem));
    if (watch.Short())
        return false;
    // Prefer the Microsoft Unicode cmap, as wine does.
    FT_CharMap chosen = nullptr;
    for (int i = 0; i < made->num_charmaps; i++) {
        FT_CharMap cm = made->charmaps[i];
        if (cm->encoding != FT_ENCODING_UNICODE)
            continue;
        if (cm->platform_id == 3 || !chosen)
            chosen = cm;
    }
    if (!chosen)
        for (int i = 0; i < made->num_charmaps; i++)
            if (made->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
                chosen = made->charmaps[i];
    if (chosen)
        FT_Set_Charmap(made, chosen);
    if (key.vertical && !verticalRead) {
        FT_ULong length = 0;
        std::vector<uint8_t> gsub;
        if (!FT_Load_Sfnt_Table(made, TTAG_GSUB, 0, nullptr, &length) && length) {
            gsub.resize(length);
            if (FT_Load_Sfnt_Table(made, TTAG_GSUB, 0, gsub.data(), &length))
                gsub.clear();
        }
        verticalForms = ReadVerticalForms(gsub.data(), gsub.size(), ScriptOfCharset(key.charSet));
        const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(made, FT_SFNT_OS2));
        FT_Pos descent = FT_MulFix(os2 ? os2->sTypoDescender : made->descender, made->size->metrics.y_scale);
        verticalDescent = (descent + 32) & -64;
        verticalRead = true;
    }
    return true;
}

FT_UInt FontInstance::GlyphIndex(uint32_t character)
{
    // The mutex is not recursive, so a caller must not already hold it.
    std::lock_guard<std::mutex> lock(mutex);
    if (!OpenFace())
        return 0;
    if (face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
        // Symbol cmaps usually place their characters from 0xF000 up: 0x41 is looked up as 0xF041
        // first, then as plain 0x41.
        uint32_t c = character < 0x100 ? character + 0xf000 : character;
        FT_UInt index = FT_Get_Char_Index(face, c);
        return index ? index : FT_Get_Char_Index(face, c - 0xf000);
    }
    return FT_Get_Char_Index(face, character);
}

GlyphChoice FontInstance::Choose(uint32_t code, bool byIndex)
{
    GlyphChoice choice;
    // GlyphIndex locks the mutex itself, so this comes before the lock below.
    choice.index = byIndex ? FT_UInt(code) : GlyphIndex(code);
    if (!key.vertical)
        return choice;
    std::lock_guard<std::mutex> lock(mutex);
    if (!OpenFace())
        return choice;
    // The substitution tables hold 16-bit glyph indices; a larger index would be cut short by the
    // cast.
    if (choice.index <= 0xFFFF) {
        FT_UInt form = VerticalForm(verticalForms, uint16_t(choice.index));
        choice.turned = form != choice.index;
        choice.index = form;
    }
    // A character without a vertical form can still be turned if it stands upright in vertical
    // text. A glyph index says nothing of its character, so it is turned regardless.
    choice.turned = choice.turned || byIndex || UprightInVerticalText(code);
    return choice;
}

std::shared_ptr<const GlyphOutline> FontInstance::Outline(FT_UInt glyph, HintMode mode, bool turned)
{
    uint64_t slot = (uint64_t(glyph) << 2) | (uint64_t(turned) << 1) | uint64_t(mode);
    if (beyondArithmetic)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = outlines.find(slot);
    if (found != outlines.end())
        return found->second;
    if (!OpenFace())
        return nullptr;
    auto out = std::make_shared<GlyphOutline>();
    const bool verticalMetrics = turned && FT_HAS_VERTICAL(face);
    FT_Int32 flags = LoadFlags(mode) | (verticalMetrics ? FT_LOAD_VERTICAL_LAYOUT : 0);
    // A glyph that failed for want of memory is neither kept nor loaded
    // unhinted in its place: the next use loads it again.
    const MemoryWatch watch;
    FT_Error error = FT_Load_Glyph(face, glyph, flags);
    if (error && !watch.Short())
        error = FT_Load_Glyph(face, glyph, flags | FT_LOAD_NO_HINTING);
    if (watch.Short())
        return nullptr;
    if (!error && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot g = face->glyph;
        FT_Glyph_Metrics metrics = g->metrics;
        if (key.fakeBold) {
            FT_Pos strength = FT_MulDiv(key.ppem, 1 << 6, 24);
            if (FT_Outline_Embolden(&g->outline, strength) == 0) {
                FT_BBox box;
                FT_Outline_Get_CBox(&g->outline, &box);
                metrics.width = box.xMax - box.xMin;
                metrics.height = box.yMax - box.yMin;
                metrics.horiBearingX = box.xMin;
                metrics.horiBearingY = box.yMax;
                // Centred on the unchanged vertical advance.
                metrics.vertBearingY = (metrics.vertAdvance - metrics.height) / 2;
            } else if (metrics.width)
                metrics.width += 1 << 6;
        }
        // Glyphs beyond the font's ascent and descent are clipped to them.
        // (Multiplied, not shifted: a damaged font may give negative values.)
        FT_Pos top = std::min<FT_Pos>(metrics.horiBearingY, FT_Pos(base.ascent) * 64);
        FT_Pos bottom = std::max<FT_Pos>(metrics.horiBearingY - metrics.height, -(FT_Pos(base.descent) * 64));
        metrics.horiBearingY = top;
        metrics.height = top - bottom;
        if (turned) {
            // The turned glyph steps on by its vertical advance where the
            // font has vertical metrics, by its own advance otherwise.
            out->turned = true;
            out->shift.x = verticalMetrics ? metrics.horiBearingY + metrics.vertBearingY
                                           : metrics.vertAdvance + verticalDescent;
            out->shift.y = verticalDescent;
            if (verticalMetrics)
                metrics.horiAdvance = metrics.vertAdvance;
        }
        out->metrics = metrics;
        const FT_Outline &o = g->outline;
        out->points.assign(o.points, o.points + o.n_points);
        out->tags.assign(o.tags, o.tags + o.n_points);
        out->contours.assign(o.contours, o.contours + o.n_contours);
        out->flags = o.flags;
        out->ok = true;
    }
    std::shared_ptr<const GlyphOutline> result = out->ok ? out : nullptr;
    // Bytes of the record, its arrays and the map's node, roughly.
    const size_t bytes = 64 + (out->ok ? sizeof(GlyphOutline) + out->points.size() * sizeof(FT_Vector) +
                                             out->tags.size() + out->contours.size() * sizeof(short)
                                       : 0);
    if (outlineBytes + bytes > kOutlineCacheBytes) {
        outlines.clear();
        outlineBytes = 0;
    }
    outlines.emplace(slot, result);
    outlineBytes += bytes;
    return result;
}

bool FontInstance::CharWidth(uint32_t character, int *width)
{
    if (character < 256) {
        int known = widths[character].load(std::memory_order_relaxed);
        if (known >= 0) {
            *width = known;
            return true;
        }
    }
    // A glyph chosen while memory ran short may be the wrong one (a face
    // that could not open has no glyph but 0): not measured, not kept.
    const MemoryWatch watch;
    const GlyphChoice glyph = Choose(character, false);
    std::shared_ptr<const GlyphOutline> outline = Outline(glyph.index, HintMode::Metrics, glyph.turned);
    if (watch.Short() || beyondArithmetic)
        return false;
    if (!outline) {
        // A glyph of a readable face that does not load (a composite that
        // refers to itself, say) measures 0, as in wine, and the text
        // around it still measures.
        std::lock_guard<std::mutex> lock(mutex);
        if (!OpenFace() || watch.Short())
            return false;
        *width = 0;
        // Kept like any other width: once measured, a width is answered
        // again without fail.
        if (character < 256)
            widths[character].store(0, std::memory_order_relaxed);
        return true;
    }
    *width = PlaceGlyph(*this, *outline, nullptr).advance;
    if (character < 256)
        widths[character].store(*width, std::memory_order_relaxed);
    return true;
}

GlyphPlacement PlaceGlyph(const FontInstance &font, const GlyphOutline &outline, const FT_Matrix *user, bool advance)
{
    GlyphPlacement p;
    const FT_Glyph_Metrics &m = outline.metrics;
    FT_Matrix whole = font.rotated, unrotated = font.unrotated;
    bool transformed = font.transformed;
    if (user) {
        FT_Matrix_Multiply(user, &whole);
        if (advance)
            FT_Matrix_Multiply(user, &unrotated);
        transformed = true;
    }
    // A turned glyph is turned first (after the width and slant), then goes
    // the way of the others; its advance and shift are not turned.
    FT_Matrix outlineMatrix = whole;
    if (outline.turned) {
        static const FT_Matrix kQuarterLeft{0, -(1 << 16), 1 << 16, 0};
        outlineMatrix = font.rotated;
        FT_Matrix_Multiply(&kQuarterLeft, &outlineMatrix);
        if (user)
            FT_Matrix_Multiply(user, &outlineMatrix);
    }
    const bool boxTransformed = transformed || outline.turned;
    FT_BBox box{};
    if (!boxTransformed) {
        box.xMin = m.horiBearingX & -64;
        box.xMax = (m.horiBearingX + m.width + 63) & -64;
        box.yMax = (m.horiBearingY + 63) & -64;
        box.yMin = (m.horiBearingY - m.height) & -64;
    } else {
        // The corners in one pass where FT_Vector_Transform's rounding is
        // certain (PlacePoints), else by it.
        FT_Vector corners[4], turned[4];
        for (int xc = 0; xc < 2; xc++)
            for (int yc = 0; yc < 2; yc++)
                corners[2 * xc + yc] = FT_Vector{m.horiBearingX + xc * m.width, m.horiBearingY - yc * m.height};
        if (!PlacePoints(corners, 4, &outlineMatrix, 0, 0, turned))
            for (int i = 0; i < 4; i++) {
                turned[i] = corners[i];
                FT_Vector_Transform(&turned[i], &outlineMatrix);
            }
        for (int xc = 0; xc < 2; xc++)
            for (int yc = 0; yc < 2; yc++) {
                const FT_Vector v = turned[2 * xc + yc];
                if (xc == 0 && yc == 0) {
                    box.xMin = box.xMax = v.x;
                    box.yMin = box.yMax = v.y;
                } else {
                    if (v.x < box.xMin)
                        box.xMin = v.x;
                    else if (v.x > box.xMax)
                        box.xMax = v.x;
                    if (v.y < box.yMin)
                        box.yMin = v.y;
                    else if (v.y > box.yMax)
                        box.yMax = v.y;
                }
            }
        box.xMin &= -64;
        box.xMax = (box.xMax + 63) & -64;
        box.yMin &= -64;
        box.yMax = (box.yMax + 63) & -64;
    }
    if (!transformed) {
        FT_Vector adv = AdvanceMetric(font, m.horiAdvance, nullptr);
        p.gm.gmCellIncX = SHORT(adv.x >> 6);
        p.gm.gmCellIncY = 0;
        p.advance = int(adv.x >> 6);
    } else {
        FT_Vector adv = AdvanceMetric(font, m.horiAdvance, &whole);
        p.gm.gmCellIncX = SHORT(adv.x >> 6);
        p.gm.gmCellIncY = SHORT(adv.y >> 6);
        if (advance) {
            adv = AdvanceMetric(font, m.horiAdvance, &unrotated);
            p.advance = int(FT_Vector_Length(&adv) >> 6);
        }
    }
    p.gm.gmptGlyphOrigin.x = LONG(box.xMin >> 6);
    p.gm.gmptGlyphOrigin.y = LONG(box.yMax >> 6);
    if (outline.turned) {
        // The bitmap stays where the turn put it; only the origin moves,
        // by whole pixels (left and up).
        FT_Vector shift = outline.shift;
        if (transformed)
            FT_Vector_Transform(&shift, &whole);
        p.gm.gmptGlyphOrigin.x = LONG((box.xMin + shift.x) >> 6);
        p.gm.gmptGlyphOrigin.y = LONG((box.yMax + shift.y + 63) >> 6);
    }
    p.gm.gmBlackBoxX = UINT((box.xMax - box.xMin) >> 6);
    p.gm.gmBlackBoxY = UINT((box.yMax - box.yMin) >> 6);
    if (!p.gm.gmBlackBoxX)
        p.gm.gmBlackBoxX = 1;
    if (!p.gm.gmBlackBoxY)
        p.gm.gmBlackBoxY = 1;
    p.box = box;
    p.transformed = boxTransformed;
    p.matrix = outlineMatrix;
    return p;
}

namespace {

// Room for an outline's placed points: on the stack for most glyphs, else
// on the heap. (Not thread_local: see ThreadGlyphsKey.)
struct PlacedPoints {
    static constexpr size_t kLocal = 256;
    FT_Vector local[kLocal];
    std::unique_ptr<FT_Vector[]> heap;
    FT_Vector *Room(size_t n)
    {
        if (n <= kLocal)
            return local;
        heap.reset(new (std::nothrow) FT_Vector[n]);
        if (!heap)
            NoteMemoryShort();
        return heap.get();
    }
};

// The outline's points under the placement's matrix, moved so that the
// box's lower left corner is the origin. Only the points move; the
// rasterisers read tags and contours. False when there is no room.
bool PlacedOutline(const GlyphOutline &outline, const GlyphPlacement &place, PlacedPoints &room, FT_Outline &o)
{
    FT_Vector *points = room.Room(outline.points.size());
    if (!points)
        return false;
    const bool placed = PlacePoints(outline.points.data(), outline.points.size(),
                                    place.transformed ? &place.matrix : nullptr, -place.box.xMin, -place.box.yMin,
                                    points);
    if (!placed)
        std::copy(outline.points.begin(), outline.points.end(), points);
    o = FT_Outline{};
    o.n_points = short(outline.points.size());
    o.n_contours = short(outline.contours.size());
    o.points = points;
    o.tags = const_cast<char *>(outline.tags.data());
    o.contours = const_cast<short *>(outline.contours.data());
    o.flags = outline.flags;
    if (placed)
        return true;
    if (place.transformed)
        FT_Outline_Transform(&o, &place.matrix);
    FT_Outline_Translate(&o, -place.box.xMin, -place.box.yMin);
    return true;
}

}  // namespace

bool RasteriseGlyph(const GlyphOutline &outline, const GlyphPlacement &place, int pitch, int maxLevel, uint8_t *bits)
{
    unsigned width = unsigned((place.box.xMax - place.box.xMin) >> 6);
    unsigned height = unsigned((place.box.yMax - place.box.yMin) >> 6);
    std::memset(bits, 0, size_t(pitch) * height);
    if (!width || !height || outline.points.empty())
        return true;
    PlacedPoints room;
    FT_Outline o;
    if (!PlacedOutline(outline, place, room, o))
        return false;
    const bool mono = maxLevel == 1;
    // Small one-bit glyphs (every glyph of turning text) skip FreeType's
    // render call: the same bits, made in one step.
    if (mono) {
        if (RasteriseSmallMono(o, width, height, pitch, bits))
            return true;
        std::memset(bits, 0, size_t(pitch) * height);
    }
    FT_Bitmap bitmap{};
    bitmap.width = width;
    bitmap.rows = height;
    bitmap.pitch = pitch;
    bitmap.pixel_mode = mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = mono ? 0 : 256;
    bitmap.buffer = bits;
    if (FT_Outline_Get_Bitmap(FontLibrary(), &o, &bitmap) == FT_Err_Out_Of_Memory) {
        NoteMemoryShort();
        return false;
    }
    if (!mono && maxLevel != 255)
        for (unsigned y = 0; y < height; y++)
            for (unsigned x = 0; x < width; x++) {
                uint8_t &v = bits[size_t(y) * unsigned(pitch) + x];
                v = uint8_t((int(v) * (maxLevel + 1)) / 256);
            }
    return true;
}

bool RasteriseGlyphTiles(const GlyphOutline &outline, const GlyphPlacement &place, uint8_t *bits, size_t pitch,
                         const RECT &part)
{
    const LONG width = LONG((place.box.xMax - place.box.xMin) >> 6);
    const LONG height = LONG((place.box.yMax - place.box.yMin) >> 6);
    std::memset(bits, 0, pitch * size_t(part.bottom - part.top));
    if (!width || !height || outline.points.empty())
        return true;
    PlacedPoints room;
    FT_Outline o;
    if (!PlacedOutline(outline, place, room, o))
        return false;
    for (LONG top = part.top; top < part.bottom; top += kTileRows) {
        const LONG rows = std::min<LONG>(kTileRows, height - top);
        for (LONG left = part.left; left < part.right && left < width; left += kTileColumns) {
            const LONG columns = std::min<LONG>(kTileColumns, width - left);
            // The tile's lower left corner becomes the origin, in whole pixels.
            const FT_Pos dx = FT_Pos(left) * 64, dy = FT_Pos(height - top - rows) * 64;
            FT_Outline_Translate(&o, -dx, -dy);
            FT_Bitmap bitmap{};
            bitmap.width = unsigned(columns);
            bitmap.rows = unsigned(rows);
            bitmap.pitch = int(pitch);
            bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
            bitmap.buffer = bits + size_t(top - part.top) * pitch + size_t(left - part.left) / 8;
            const FT_Error error = FT_Outline_Get_Bitmap(FontLibrary(), &o, &bitmap);
            FT_Outline_Translate(&o, dx, dy);
            if (error == FT_Err_Out_Of_Memory) {
                NoteMemoryShort();
                return false;
            }
        }
    }
    return true;
}

}  // namespace znvgdi
