// mono_raster.cpp - RasteriseSmallMono: FreeType's monochrome scan
// conversion for small outlines, step for step in its integer arithmetic
// (the same crossings, the same order of profiles, the same drop-out
// rules), so that every pixel is the one FreeType sets. The outline is cut
// into profiles (runs of crossings of one direction), swept row by row,
// then, unless the outline asks for one pass, column by column for the
// drop-outs the rows missed.
#include "mono_raster.h"

#include <cstring>
#include <initializer_list>

namespace znvgdi {
namespace {

// FreeType's Long: the same width, so the same arithmetic on every build.
using Long = long;

// FreeType's pool: 16 KiB of Longs, a profile's record taking 8 of them.
// A glyph whose profiles might not fit in one band is left to FreeType,
// which would cut it into bands.
constexpr int kPoolWords = int(16384 / sizeof(Long));
constexpr int kRecordWords = 8;
constexpr int kMaxProfiles = kPoolWords / kRecordWords;
constexpr int kMaxCrossings = kPoolWords;
constexpr int kArcRoom = 3 * 64 + 4;  // Bezier stack (FreeType keeps 32 arcs)

constexpr uint16_t kFlowUp = 0x08;
constexpr uint16_t kOvershootTop = 0x10;
constexpr uint16_t kOvershootBottom = 0x20;

enum class Flow : uint8_t { Unknown, Up, Down };

// Plain data: the scan's arrays stay uninitialised until used.
struct Profile {
    Long x;      // crossing of the current line during a sweep
    int link;    // next in the list it is in
    int next;    // the next profile of its contour (drop-out stubs)
    int offset;  // its crossing of the current line
    int height;  // crossings left
    int start;   // its lowest line
    int countL;  // lines until active; during a line, drop-out mark
    uint16_t flags;
};

// Rounded a * b / c with the signs moved out, as FT_MulDiv.
Long MulDiv(Long a, Long b, Long c)
{
    int s = 1;
    uint64_t ua = uint64_t(a), ub = uint64_t(b), uc = uint64_t(c);
    if (a < 0) {
        ua = 0 - ua;
        s = -s;
    }
    if (b < 0) {
        ub = 0 - ub;
        s = -s;
    }
    if (c < 0) {
        uc = 0 - uc;
        s = -s;
    }
    const uint64_t d = uc > 0 ? (ua * ub + (uc >> 1)) / uc : 0x7FFFFFFFu;
    const Long r = Long(d);
    return s < 0 ? Long(0 - static_cast<unsigned long>(r)) : r;
}

// a * b / c truncated, a, b and c positive.
Long MulDivDown(Long a, Long b, Long c)
{
    return c > 0 ? Long(uint64_t(a) * uint64_t(b) / uint64_t(c)) : Long(0x7FFFFFFF);
}

struct Scan {
    // Precision: bits of a pixel, its size, half of it, the input's scale,
    // the height below which an arc becomes a line, the span tolerance.
    int precisionBits = 6, one = 64, half = 32, scale = 1, step = 32, jitter = 2;
    uint8_t dropout = 0;  // the mode new profiles take
    const FT_Outline *outline = nullptr;
    unsigned width = 0, rows = 0;
    int pitch = 0;
    uint8_t *origin = nullptr;  // the bottom row
    uint8_t *line = nullptr;    // the row of the vertical sweep
    bool horizontal = false;    // which sweep

    // Profiles being made.
    Long lastX = 0, lastY = 0, minY = 0, maxY = 0;
    bool fresh = false, joint = false, started = false;
    Flow flow = Flow::Unknown;
    int current = 0, contourFirst = -1, made = 0;
    int top = 0;     // crossings stored
    int pushed = 0;  // crossings ever stored (the pool's high water)
    // The lines where profiles start or end, as bits: every profile lies
    // within the bitmap's lines (at most kSmallMonoSide + 1 of them).
    static constexpr int kTurnWords = (kSmallMonoSide + 1 + 63) / 64;
    uint64_t turns[kTurnWords];
    Long crossing[kMaxCrossings];
    Profile profile[kMaxProfiles + 1];
    Long arcX[kArcRoom], arcY[kArcRoom];  // the Bezier stack, arc[0] its end

    Long Floor(Long x) const { return x & -Long(one); }
    Long Ceiling(Long x) const { return (x + one - 1) & -Long(one); }
    Long Trunc(Long x) const { return x >> precisionBits; }
    Long Frac(Long x) const { return x & (one - 1); }
    Long Scaled(Long x) const { return x * scale - half; }
    bool BottomOvershoot(Long x) const { return Ceiling(x) - x >= half; }
    bool TopOvershoot(Long x) const { return x - Floor(x) >= half; }
    // Nearer pixel to a drop-out's ends; symmetric cases fall the same way
    // at either precision.
    Long Smart(Long p, Long q) const { return Floor((p + q + one * 63 / 64) >> 1); }

    bool Room(int more) const { return top + more < kMaxCrossings; }
    void Push(Long x)
    {
        crossing[top++] = x;
        ++pushed;
    }

    bool NewProfile(Flow to, bool overshoot);
    bool EndProfile(bool overshoot);
    bool Finish();
    bool LineUp(Long x1, Long y1, Long x2, Long y2, Long miny, Long maxy);
    bool LineDown(Long x1, Long y1, Long x2, Long y2, Long miny, Long maxy);
    template <int degree>
    bool BezierUp(int arc, Long miny, Long maxy);
    template <int degree>
    bool BezierDown(int arc, Long miny, Long maxy);
    bool LineTo(Long x, Long y);
    bool ConicTo(Long cx, Long cy, Long x, Long y);
    bool CubicTo(Long cx1, Long cy1, Long cx2, Long cy2, Long x, Long y);
    template <int degree>
    bool ArcTo(const Long (&px)[4], const Long (&py)[4]);
    bool Contour(int first, int last);
    bool Convert();
    void Sweep();
    void Span(int y, Long x1, Long x2, const Profile &left);
    void Drop(int y, Long x1, Long x2, const Profile &left, int leftIndex, int rightIndex);
    bool Pass(bool flip, int lastLine);
};

bool Scan::NewProfile(Flow to, bool overshoot)
{
    started = true;
    if (current >= kMaxProfiles)
        return false;
    Profile &p = profile[current];
    p.start = 0;
    p.height = 0;
    p.offset = top;
    p.link = -1;
    p.next = -1;
    p.flags = dropout;
    if (to == Flow::Up) {
        p.flags |= kFlowUp;
        if (overshoot)
            p.flags |= kOvershootBottom;
    } else if (overshoot) {
        p.flags |= kOvershootTop;
    }
    if (contourFirst < 0)
        contourFirst = current;
    flow = to;
    fresh = true;
    joint = false;
    return true;
}

bool Scan::EndProfile(bool overshoot)
{
    Profile &p = profile[current];
    const int h = top - p.offset;
    if (h < 0)
        return false;
    if (h > 0) {
        p.height = h;
        if (overshoot)
            p.flags |= (p.flags & kFlowUp) ? kOvershootTop : kOvershootBottom;
        const int old = current;
        if (++current > kMaxProfiles)
            return false;
        profile[current].height = 0;
        profile[current].offset = top;
        profile[current].flags = 0;
        profile[old].next = current;
        ++made;
    }
    joint = false;
    return true;
}

bool Scan::Finish()
{
    if (made <= 1) {
        made = 0;  // nothing to sweep: FreeType draws no single profile
        return true;
    }
    for (int i = 0; i < made; ++i) {
        Profile &p = profile[i];
        p.link = i + 1 < made ? i + 1 : -1;
        int bottom, topLine;
        if (p.flags & kFlowUp) {
            bottom = p.start;
            topLine = p.start + p.height - 1;
        } else {
            bottom = p.start - p.height + 1;
            topLine = p.start;
            p.start = bottom;
            p.offset += p.height - 1;
        }
        if (bottom < 0 || topLine >= int(kSmallMonoSide))
            return false;  // not within the bitmap's lines: cannot happen
        turns[bottom >> 6] |= uint64_t(1) << (bottom & 63);
        turns[(topLine + 1) >> 6] |= uint64_t(1) << ((topLine + 1) & 63);
    }
    return true;
}

bool Scan::LineUp(Long x1, Long y1, Long x2, Long y2, Long miny, Long maxy)
{
    Long dx = x2 - x1;
    const Long dy = y2 - y1;
    if (dy <= 0 || y2 < miny || y1 > maxy)
        return true;
    int e1, e2, f1, f2;
    if (y1 < miny) {
        x1 += MulDiv(dx, miny - y1, dy);
        e1 = int(Trunc(miny));
        f1 = 0;
    } else {
        e1 = int(Trunc(y1));
        f1 = int(Frac(y1));
    }
    if (y2 > maxy) {
        e2 = int(Trunc(maxy));
        f2 = 0;
    } else {
        e2 = int(Trunc(y2));
        f2 = int(Frac(y2));
    }
    if (f1 > 0) {
        if (e1 == e2)
            return true;
        x1 += MulDiv(dx, one - f1, dy);
        e1 += 1;
    } else if (joint) {
        --top;
        joint = false;
    }
    joint = f2 == 0;
    if (fresh) {
        profile[current].start = e1;
        fresh = false;
    }
    int size = e2 - e1 + 1;
    if (size > 0 && !Room(size))
        return false;
    Long ix, rx;
    if (dx > 0) {
        ix = MulDivDown(one, dx, dy);
        rx = (one * dx) % dy;
        dx = 1;
    } else {
        ix = -MulDivDown(one, -dx, dy);
        rx = (one * -dx) % dy;
        dx = -1;
    }
    Long ax = -dy;
    for (; size > 0; --size) {
        Push(x1);
        x1 += ix;
        ax += rx;
        if (ax >= 0) {
            ax -= dy;
            x1 += dx;
        }
    }
    return true;
}

bool Scan::LineDown(Long x1, Long y1, Long x2, Long y2, Long miny, Long maxy)
{
    const bool wasFresh = fresh;
    const bool ok = LineUp(x1, -y1, x2, -y2, -maxy, -miny);
    if (wasFresh && !fresh)
        profile[current].start = -profile[current].start;
    return ok;
}

// De Casteljau halving of one coordinate of the arc at v[0..degree] (v[0]
// its end): the halves end up at v[0..degree] (the end half) and
// v[degree..2 degree] (the start half, now on top).
inline void SplitConic(Long *v)
{
    v[4] = v[2];
    const Long a = v[0] + v[1], b = v[1] + v[2];
    v[3] = b >> 1;
    v[2] = (a + b) >> 2;
    v[1] = a >> 1;
}

inline void SplitCubic(Long *v)
{
    v[6] = v[3];
    Long a = v[0] + v[1];
    const Long b = v[1] + v[2];
    Long c = v[2] + v[3];
    v[5] = c >> 1;
    c += b;
    v[4] = c >> 2;
    v[1] = a >> 1;
    a += b;
    v[2] = a >> 2;
    v[3] = (a + c) >> 3;
}

template <int degree>
inline void Split(Long *x, Long *y)
{
    if constexpr (degree == 2) {
        SplitConic(x);
        SplitConic(y);
    } else {
        SplitCubic(x);
        SplitCubic(y);
    }
}

// An ascending arc whose points run from arc[degree] (start) to arc[0].
template <int degree>
bool Scan::BezierUp(int arc, Long miny, Long maxy)
{
    Long *const ax = arcX, *const ay = arcY;
    Long y1 = ay[arc + degree], y2 = ay[arc];
    if (y2 < miny || y1 > maxy)
        return true;
    Long e2 = Floor(y2);
    if (e2 > maxy)
        e2 = maxy;
    Long e0 = miny, e;
    if (y1 < miny) {
        e = miny;
    } else {
        e = Ceiling(y1);
        const Long f1 = Frac(y1);
        e0 = e;
        if (f1 == 0) {
            if (joint) {
                --top;
                joint = false;
            }
            if (!Room(1))
                return false;
            Push(ax[arc + degree]);
            e += one;
        }
    }
    if (fresh) {
        profile[current].start = int(Trunc(e0));
        fresh = false;
    }
    if (e2 < e)
        return true;
    if (!Room(int(Trunc(e2 - e)) + 1))
        return false;
    // The loop keeps its state in locals: it is most of a glyph's time.
    const int base = arc;
    const int roof = kArcRoom - 2 * degree - 1;
    Long *out = crossing + top;
    const Long lineStep = one, splitHeight = step;
    bool joined = false;
    if constexpr (degree == 2) {
        // The top piece stays in registers (x0/w0 its end, x2/w2 its
        // start); a halving stores only the end half left below it, so no
        // halving waits for the last one's stores.
        Long x0 = ax[arc], x1 = ax[arc + 1], x2 = ax[arc + 2];
        Long w0 = ay[arc], w1 = ay[arc + 1], w2 = ay[arc + 2];
        for (;;) {
            joined = false;
            if (w0 > e) {
                if (w0 - w2 >= splitHeight) {
                    if (arc >= roof) {
                        top = int(out - crossing);
                        return false;
                    }
                    const Long a = x0 + x1, b = x1 + x2, c = w0 + w1, d = w1 + w2;
                    const Long mx = (a + b) >> 2, mw = (c + d) >> 2;
                    if (mw > e) {
                        // The start half holds line e: it goes on top.
                        ax[arc + 1] = a >> 1;
                        ay[arc + 1] = c >> 1;
                        ax[arc + 2] = mx;
                        ay[arc + 2] = mw;
                        x0 = mx;
                        w0 = mw;
                        x1 = b >> 1;
                        w1 = d >> 1;
                        arc += 2;
                        continue;
                    }
                    // The start half ends at or below line e: it would be
                    // taken off again at once (storing its end if on the
                    // line), leaving the end half on top, which needs no
                    // store.
                    if (mw == e) {
                        joined = true;
                        *out++ = mx;
                        e += lineStep;
                        if (e > e2)
                            break;
                    }
                    x2 = mx;
                    w2 = mw;
                    x1 = a >> 1;
                    w1 = c >> 1;
                    continue;
                }
                *out++ = x2 + (x0 - x2) * (e - w2) / (w0 - w2);
                e += lineStep;
            } else if (w0 == e) {
                joined = true;
                *out++ = x0;
                e += lineStep;
            }
            arc -= 2;
            if (arc < base || e > e2)
                break;
            x0 = ax[arc];
            x1 = ax[arc + 1];
            x2 = ax[arc + 2];
            w0 = ay[arc];
            w1 = ay[arc + 1];
            w2 = ay[arc + 2];
        }
    } else {
        do {
            joined = false;
            y2 = ay[arc];
            if (y2 > e) {
                y1 = ay[arc + degree];
                if (y2 - y1 >= splitHeight) {
                    // Halved down to the piece that holds line e (a halving
                    // keeps the start, so y1 stays).
                    do {
                        if (arc >= roof) {
                            top = int(out - crossing);
                            return false;
                        }
                        Split<degree>(ax + arc, ay + arc);
                        arc += degree;
                        y2 = ay[arc];
                    } while (y2 > e && y2 - y1 >= splitHeight);
                    continue;
                } else {
                    *out++ = ax[arc + degree] + (ax[arc] - ax[arc + degree]) * (e - y1) / (y2 - y1);
                    arc -= degree;
                    e += lineStep;
                }
            } else {
                if (y2 == e) {
                    joined = true;
                    *out++ = ax[arc];
                    e += lineStep;
                }
                arc -= degree;
            }
        } while (arc >= base && e <= e2);
    }
    const int stored = int(out - crossing) - top;
    top += stored;
    pushed += stored;
    joint = joined;
    return true;
}

template <int degree>
bool Scan::BezierDown(int arc, Long miny, Long maxy)
{
    for (int i = 0; i <= degree; ++i)
        arcY[arc + i] = -arcY[arc + i];
    const bool wasFresh = fresh;
    const bool ok = BezierUp<degree>(arc, -maxy, -miny);
    if (wasFresh && !fresh)
        profile[current].start = -profile[current].start;
    arcY[arc] = -arcY[arc];  // only the end point is read again
    return ok;
}

bool Scan::LineTo(Long x, Long y)
{
    switch (flow) {
    case Flow::Unknown:
        if (y > lastY) {
            if (!NewProfile(Flow::Up, BottomOvershoot(lastY)))
                return false;
        } else if (y < lastY) {
            if (!NewProfile(Flow::Down, TopOvershoot(lastY)))
                return false;
        }
        break;
    case Flow::Up:
        if (y < lastY && (!EndProfile(TopOvershoot(lastY)) || !NewProfile(Flow::Down, TopOvershoot(lastY))))
            return false;
        break;
    case Flow::Down:
        if (y > lastY && (!EndProfile(BottomOvershoot(lastY)) || !NewProfile(Flow::Up, BottomOvershoot(lastY))))
            return false;
        break;
    }
    if (flow == Flow::Up && !LineUp(lastX, lastY, x, y, minY, maxY))
        return false;
    if (flow == Flow::Down && !LineDown(lastX, lastY, x, y, minY, maxY))
        return false;
    lastX = x;
    lastY = y;
    return true;
}

bool Scan::ConicTo(Long cx, Long cy, Long x, Long y)
{
    const Long px[4] = {x, cx, lastX, 0}, py[4] = {y, cy, lastY, 0};
    return ArcTo<2>(px, py);
}

bool Scan::CubicTo(Long cx1, Long cy1, Long cx2, Long cy2, Long x, Long y)
{
    const Long px[4] = {x, cx2, cx1, lastX}, py[4] = {y, cy2, cy1, lastY};
    return ArcTo<3>(px, py);
}

// An arc from (lastX, lastY), its points end first, cut where it turns.
template <int degree>
bool Scan::ArcTo(const Long (&px)[4], const Long (&py)[4])
{
    if constexpr (degree == 2) {
        // As below, the top piece in registers (x0/w0 its end, x2/w2 its
        // start); it is stored only for the line walk. The last piece
        // taken off is the one at the bottom, whose end is the arc's.
        Long x0 = px[0], x1 = px[1], x2 = px[2], w0 = py[0], w1 = py[1], w2 = py[2];
        arcX[0] = x0;
        arcY[0] = w0;
        int arc = 0;
        for (;;) {
            const Long low = w2 <= w0 ? w2 : w0, high = w2 <= w0 ? w0 : w2;
            if (w1 < low || w1 > high) {
                // Not monotonic: halved until it is.
                if (arc + 5 >= kArcRoom)
                    return false;
                const Long a = x0 + x1, b = x1 + x2, c = w0 + w1, d = w1 + w2;
                x0 = (a + b) >> 2;
                w0 = (c + d) >> 2;
                arcX[arc + 1] = a >> 1;
                arcY[arc + 1] = c >> 1;
                arcX[arc + 2] = x0;
                arcY[arc + 2] = w0;
                x1 = b >> 1;
                w1 = d >> 1;
                arc += 2;
                continue;
            }
            if (w2 != w0) {  // else flat
                const Flow to = w2 < w0 ? Flow::Up : Flow::Down;
                if (flow != to) {
                    const bool o = to == Flow::Up ? BottomOvershoot(w2) : TopOvershoot(w2);
                    if (flow != Flow::Unknown && !EndProfile(o))
                        return false;
                    if (!NewProfile(to, o))
                        return false;
                }
                if (Ceiling(low) > high) {
                    // No line between its ends (most pieces cut where an
                    // arc turns): all the line walk would do is give a
                    // fresh profile the first line past its start, unless
                    // it lies outside.
                    if (fresh && (to == Flow::Up ? w0 >= minY && w2 <= maxY : w0 <= maxY && w2 >= minY)) {
                        profile[current].start = to == Flow::Up ? int(Trunc(Ceiling(w2))) : -int(Trunc(Ceiling(-w2)));
                        fresh = false;
                    }
                } else {
                    arcX[arc + 1] = x1;
                    arcY[arc + 1] = w1;
                    arcX[arc + 2] = x2;
                    arcY[arc + 2] = w2;
                    if (to == Flow::Up ? !BezierUp<2>(arc, minY, maxY) : !BezierDown<2>(arc, minY, maxY))
                        return false;
                }
            }
            arc -= 2;
            if (arc < 0)
                break;
            x0 = arcX[arc];
            x1 = arcX[arc + 1];
            x2 = arcX[arc + 2];
            w0 = arcY[arc];
            w1 = arcY[arc + 1];
            w2 = arcY[arc + 2];
        }
        lastX = px[0];
        lastY = py[0];
        return true;
    }
    int arc = 0;
    for (int i = 0; i <= degree; ++i) {
        arcX[i] = px[i];
        arcY[i] = py[i];
    }
    Long endX = px[0], endY = py[0];
    do {
        const Long y1 = arcY[arc + degree], y4 = arcY[arc];
        endX = arcX[arc];
        endY = y4;
        const Long ymin1 = y1 <= y4 ? y1 : y4, ymax1 = y1 <= y4 ? y4 : y1;
        Long ymin2, ymax2;
        if constexpr (degree == 2) {
            ymin2 = ymax2 = arcY[arc + 1];
        } else {
            const Long y2 = arcY[arc + 2], y3 = arcY[arc + 1];
            ymin2 = y2 <= y3 ? y2 : y3;
            ymax2 = y2 <= y3 ? y3 : y2;
        }
        if (ymin2 < ymin1 || ymax2 > ymax1) {
            // Not monotonic: halved until it is.
            if (arc + 2 * degree + 1 >= kArcRoom)
                return false;
            Split<degree>(arcX + arc, arcY + arc);
            arc += degree;
        } else if (y1 == y4) {
            arc -= degree;  // flat
        } else {
            const Flow to = (degree == 2 ? y1 < y4 : y1 <= y4) ? Flow::Up : Flow::Down;
            if (flow != to) {
                const bool o = to == Flow::Up ? BottomOvershoot(y1) : TopOvershoot(y1);
                if (flow != Flow::Unknown && !EndProfile(o))
                    return false;
                if (!NewProfile(to, o))
                    return false;
            }
            if (to == Flow::Up ? Ceiling(y1) > y4 : Ceiling(y4) > y1) {
                // No line between its ends (most pieces cut where an arc
                // turns): all the halving would do is give a fresh profile
                // the first line past its start, unless it lies outside.
                if (fresh && (to == Flow::Up ? y4 >= minY && y1 <= maxY : y4 <= maxY && y1 >= minY)) {
                    profile[current].start = to == Flow::Up ? int(Trunc(Ceiling(y1))) : -int(Trunc(Ceiling(-y1)));
                    fresh = false;
                }
            } else if (to == Flow::Up ? !BezierUp<degree>(arc, minY, maxY) : !BezierDown<degree>(arc, minY, maxY)) {
                return false;
            }
            arc -= degree;
        }
    } while (arc >= 0);
    lastX = endX;
    lastY = endY;
    return true;
}

// One contour, points first..last, as lines and arcs.
bool Scan::Contour(int first, int last)
{
    const FT_Vector *points = outline->points;
    const char *tagsOf = outline->tags;
    auto at = [&](int i, Long &x, Long &y) {
        x = Scaled(points[i].x);
        y = Scaled(points[i].y);
        if (horizontal) {
            const Long t = x;
            x = y;
            y = t;
        }
    };
    Long startX, startY, endX, endY;
    at(first, startX, startY);
    at(last, endX, endY);
    int limit = last;
    int i = first;
    if (tagsOf[first] & FT_CURVE_TAG_HAS_SCANMODE)
        dropout = uint8_t(uint8_t(tagsOf[first]) >> 5);
    int tag = FT_CURVE_TAG(tagsOf[first]);
    if (tag == FT_CURVE_TAG_CUBIC)
        return false;
    if (tag == FT_CURVE_TAG_CONIC) {
        if (FT_CURVE_TAG(tagsOf[last]) == FT_CURVE_TAG_ON) {
            startX = endX;
            startY = endY;
            --limit;
        } else {
            startX = (startX + endX) / 2;
            startY = (startY + endY) / 2;
        }
        --i;
    }
    lastX = startX;
    lastY = startY;
    while (i < limit) {
        ++i;
        tag = FT_CURVE_TAG(tagsOf[i]);
        if (tag == FT_CURVE_TAG_ON) {
            Long x, y;
            at(i, x, y);
            if (!LineTo(x, y))
                return false;
            continue;
        }
        if (tag == FT_CURVE_TAG_CONIC) {
            Long controlX, controlY;
            at(i, controlX, controlY);
            for (;;) {
                if (i >= limit) {
                    // The arc back to the start closes the contour.
                    return ConicTo(controlX, controlY, startX, startY);
                }
                ++i;
                tag = FT_CURVE_TAG(tagsOf[i]);
                Long x, y;
                at(i, x, y);
                if (tag == FT_CURVE_TAG_ON) {
                    if (!ConicTo(controlX, controlY, x, y))
                        return false;
                    break;
                }
                if (tag != FT_CURVE_TAG_CONIC)
                    return false;
                if (!ConicTo(controlX, controlY, (controlX + x) / 2, (controlY + y) / 2))
                    return false;
                controlX = x;
                controlY = y;
            }
            continue;
        }
        // Cubic: two control points, then an end point or the start.
        if (i + 1 > limit || FT_CURVE_TAG(tagsOf[i + 1]) != FT_CURVE_TAG_CUBIC)
            return false;
        i += 2;
        Long x1, y1, x2, y2;
        at(i - 2, x1, y1);
        at(i - 1, x2, y2);
        if (i <= limit) {
            Long x3, y3;
            at(i, x3, y3);
            if (!CubicTo(x1, y1, x2, y2, x3, y3))
                return false;
            continue;
        }
        return CubicTo(x1, y1, x2, y2, startX, startY);
    }
    return LineTo(startX, startY);
}

// Every contour into profiles, and the lines where they turn.
bool Scan::Convert()
{
    started = false;
    joint = false;
    fresh = false;
    for (uint64_t &w : turns)
        w = 0;
    current = 0;
    profile[0].offset = 0;
    profile[0].flags = 0;
    made = 0;
    top = 0;
    pushed = 0;
    int first = 0;
    for (int c = 0; c < outline->n_contours; ++c) {
        flow = Flow::Unknown;
        contourFirst = -1;
        const int last = outline->contours[c];
        if (last < first || last >= outline->n_points || !Contour(first, last))
            return false;
        first = last + 1;
        // The contour's last crossing repeats its first one when both
        // profiles run the same way.
        if (Frac(lastY) == 0 && lastY >= minY && lastY <= maxY && contourFirst >= 0 &&
            (profile[contourFirst].flags & kFlowUp) == (profile[current].flags & kFlowUp))
            --top;
        const int lastProfile = current;
        const bool o = top != profile[current].offset && (profile[current].flags & kFlowUp) ? TopOvershoot(lastY)
                                                                                            : BottomOvershoot(lastY);
        if (!EndProfile(o))
            return false;
        if (contourFirst >= 0)
            profile[lastProfile].next = contourFirst;
    }
    // What FreeType's pool held at its fullest, with room for the look
    // ahead of an arc: within one band, or left to FreeType.
    const int side = horizontal ? int(width) : int(rows);
    if (kRecordWords * (made + 2) + pushed + 2 * made + side + 2 >= kPoolWords - kRecordWords)
        return false;
    return Finish();
}

// A list of profiles by index, linked through `link`.
struct Lists {
    Profile *p;
    void Insert(int &head, int item) const
    {
        int *old = &head;
        int cur = head;
        const Long x = p[item].x;
        while (cur >= 0 && !(x < p[cur].x)) {
            old = &p[cur].link;
            cur = *old;
        }
        p[item].link = cur;
        *old = item;
    }
    // Each profile's crossing of the next line, then a stable sort by it.
    void Advance(int &head, const Long *crossing) const
    {
        for (int cur = head; cur >= 0; cur = p[cur].link) {
            p[cur].x = crossing[p[cur].offset];
            p[cur].offset += (p[cur].flags & kFlowUp) ? 1 : -1;
            p[cur].height--;
        }
        int *old = &head;
        int cur = head;
        if (cur < 0)
            return;
        int next = p[cur].link;
        while (next >= 0) {
            if (p[cur].x <= p[next].x) {
                old = &p[cur].link;
                cur = *old;
                if (cur < 0)
                    return;
            } else {
                *old = next;
                p[cur].link = p[next].link;
                p[next].link = cur;
                old = &head;
                cur = head;
            }
            next = p[cur].link;
        }
    }
};

void Scan::Span(int y, Long x1, Long x2, const Profile &left)
{
    if (horizontal) {
        // Only edges exactly on a pixel centre: the row sweep misses them.
        const Long e1 = Ceiling(x1);
        if (x1 == e1) {
            const Long r = Trunc(e1);
            if (r >= 0 && static_cast<unsigned long>(r) < rows)
                origin[(y >> 3) - r * pitch] |= uint8_t(0x80 >> (y & 7));
        }
        const Long e2 = Floor(x2);
        if (x2 == e2) {
            const Long r = Trunc(e2);
            if (r >= 0 && static_cast<unsigned long>(r) < rows)
                origin[(y >> 3) - r * pitch] |= uint8_t(0x80 >> (y & 7));
        }
        return;
    }
    Long e1 = Ceiling(x1), e2 = Floor(x2);
    if ((left.flags & 7) != 2 && x2 - x1 - one <= jitter && e1 != x1 && e2 != x2)
        e2 = e1;
    e1 = Trunc(e1);
    e2 = Trunc(e2);
    if (e2 < 0 || e1 >= Long(width))
        return;
    if (e1 < 0)
        e1 = 0;
    if (e2 >= Long(width))
        e2 = Long(width) - 1;
    int c1 = int(e1 >> 3), c2 = int(e2 >> 3);
    const uint8_t f1 = uint8_t(0xFF >> (e1 & 7));
    const uint8_t f2 = uint8_t(~(0x7F >> (e2 & 7)));
    uint8_t *target = line + c1;
    c2 -= c1;
    if (c2 > 0) {
        target[0] |= f1;
        while (--c2 > 0)
            *++target = 0xFF;
        target[1] |= f2;
    } else {
        *target |= uint8_t(f1 & f2);
    }
}

void Scan::Drop(int y, Long x1, Long x2, const Profile &left, int leftIndex, int rightIndex)
{
    Long e1 = Ceiling(x1), e2 = Floor(x2), pxl = e1;
    const Long extent = horizontal ? Long(rows) : Long(width);
    if (e1 > e2) {
        if (e1 != e2 + one)
            return;
        const int mode = left.flags & 7;
        switch (mode) {
        case 0: pxl = e2; break;
        case 4: pxl = Smart(x1, x2); break;
        case 1:
        case 5:
            // A stub (the two profiles meet at this line's top or bottom
            // end of one contour) is left out unless it overshoots by half
            // a pixel and covers half a pixel.
            if (left.next == rightIndex && left.height <= 0 && !((left.flags & kOvershootTop) && x2 - x1 >= half))
                return;
            if (profile[rightIndex].next == leftIndex && left.start == y &&
                !((left.flags & kOvershootBottom) && x2 - x1 >= half))
                return;
            pxl = mode == 1 ? e2 : Smart(x1, x2);
            break;
        default: return;
        }
        // A pixel outside the bitmap gives way to the one inside.
        if (pxl < 0)
            pxl = e1;
        else if (static_cast<unsigned long>(Trunc(pxl)) >= static_cast<unsigned long>(extent))
            pxl = e2;
        // Nothing when the other pixel is set already.
        const Long other = Trunc(pxl == e1 ? e2 : e1);
        if (other >= 0 && other < extent) {
            const bool set = horizontal ? (origin[(y >> 3) - other * pitch] & (0x80 >> (y & 7)))
                                        : (line[other >> 3] & (0x80 >> (other & 7)));
            if (set)
                return;
        }
    }
    const Long at = Trunc(pxl);
    if (at < 0 || at >= extent)
        return;
    if (horizontal)
        origin[(y >> 3) - at * pitch] |= uint8_t(0x80 >> (y & 7));
    else
        line[at >> 3] |= uint8_t(0x80 >> (at & 7));
}

void Scan::Sweep()
{
    const Lists lists{profile};
    int waiting = -1, left = -1, right = -1;
    int minLine = int(Trunc(maxY)), maxLine = int(Trunc(minY));
    // Every profile waits, in the order made (inserted by a crossing of 0
    // each, they would keep that order: they are linked so already).
    for (int i = 0; i < made; ++i) {
        const int bottom = profile[i].start, topLine = profile[i].start + profile[i].height - 1;
        if (minLine > bottom)
            minLine = bottom;
        if (maxLine < topLine)
            maxLine = topLine;
        profile[i].x = 0;
    }
    waiting = 0;
    line = origin - minLine * pitch;
    for (int i = waiting; i >= 0; i = profile[i].link)
        profile[i].countL = profile[i].start - minLine;
    int y = minLine, stepped = 0;
    // The lowest turn is minLine: the sweep starts there.
    turns[minLine >> 6] &= ~(uint64_t(1) << (minLine & 63));
    int word = 0;
    for (;;) {
        while (word < kTurnWords && !turns[word])
            ++word;
        if (word == kTurnWords)
            break;
        // Profiles that start here leave the waiting list (unlinked where
        // the walk stands) for the drawing lists, sorted in by crossing.
        int *before = &waiting;
        for (int i = waiting; i >= 0;) {
            const int next = profile[i].link;
            profile[i].countL -= stepped;
            if (profile[i].countL == 0) {
                *before = next;
                lists.Insert(profile[i].flags & kFlowUp ? left : right, i);
            } else {
                before = &profile[i].link;
            }
            i = next;
        }
        lists.Advance(left, crossing);
        lists.Advance(right, crossing);
        const int change = word * 64 + __builtin_ctzll(turns[word]);
        turns[word] &= turns[word] - 1;
        stepped = change - y;
        while (y < change) {
            int dropouts = 0;
            for (int l = left, r = right; l >= 0 && r >= 0; l = profile[l].link, r = profile[r].link) {
                Long x1 = profile[l].x, x2 = profile[r].x;
                if (x1 > x2) {
                    const Long t = x1;
                    x1 = x2;
                    x2 = t;
                }
                const Long e1 = Floor(x1), e2 = Ceiling(x2);
                if (x2 - x1 <= one && e1 != x1 && e2 != x2 && (e1 > e2 || e2 == e1 + one)) {
                    // Both ends between the same two pixel centres: a
                    // drop-out, settled after the line's spans.
                    if ((profile[l].flags & 7) != 2) {
                        profile[l].x = x1;
                        profile[r].x = x2;
                        profile[l].countL = 1;
                        ++dropouts;
                    }
                    continue;
                }
                Span(y, x1, x2, profile[l]);
            }
            if (dropouts > 0)
                for (int l = left, r = right; l >= 0 && r >= 0; l = profile[l].link, r = profile[r].link)
                    if (profile[l].countL) {
                        profile[l].countL = 0;
                        Drop(y, profile[l].x, profile[r].x, profile[l], l, r);
                    }
            if (!horizontal)
                line -= pitch;
            ++y;
            if (y < change) {
                lists.Advance(left, crossing);
                lists.Advance(right, crossing);
            }
        }
        for (int *list : {&left, &right}) {
            int *before = list;
            for (int i = *list; i >= 0; i = profile[i].link)
                if (profile[i].height == 0)
                    *before = profile[i].link;
                else
                    before = &profile[i].link;
        }
    }
}

bool Scan::Pass(bool flip, int lastLine)
{
    horizontal = flip;
    minY = 0;
    maxY = Long(lastLine) * one;
    if (!Convert())
        return false;
    if (made > 0)
        Sweep();
    return true;
}

}  // namespace

bool PlacePoints(const FT_Vector *points, size_t count, const FT_Matrix *matrix, FT_Pos dx, FT_Pos dy, FT_Vector *out)
{
    // Products within 2^44 and sums within 2^30: FT_MulFix's result, in any
    // of its forms, is then ab / 2^16 rounded half away from zero.
    constexpr FT_Pos kPoint = FT_Pos(1) << 24;
    constexpr FT_Fixed kEntry = FT_Fixed(1) << 20;
    if (dx < -kPoint || dx > kPoint || dy < -kPoint || dy > kPoint)
        return false;
    if (matrix) {
        for (FT_Fixed v : {matrix->xx, matrix->xy, matrix->yx, matrix->yy})
            if (v < -kEntry || v > kEntry)
                return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (points[i].x < -kPoint || points[i].x > kPoint || points[i].y < -kPoint || points[i].y > kPoint)
            return false;
    auto mulFix = [](FT_Pos a, FT_Fixed b) {
        const int64_t ab = int64_t(a) * int64_t(b);
        return FT_Pos((ab + 0x8000 - (ab < 0)) >> 16);
    };
    if (!matrix) {
        for (size_t i = 0; i < count; ++i)
            out[i] = FT_Vector{points[i].x + dx, points[i].y + dy};
        return true;
    }
    const FT_Fixed xx = matrix->xx, xy = matrix->xy, yx = matrix->yx, yy = matrix->yy;
    for (size_t i = 0; i < count; ++i) {
        const FT_Pos x = points[i].x, y = points[i].y;
        out[i] = FT_Vector{mulFix(x, xx) + mulFix(y, xy) + dx, mulFix(x, yx) + mulFix(y, yy) + dy};
    }
    return true;
}

bool RasteriseSmallMono(const FT_Outline &outline, unsigned width, unsigned rows, int pitch, uint8_t *bits)
{
    if (width > kSmallMonoSide || rows > kSmallMonoSide || pitch <= 0)
        return false;
    if (outline.n_points <= 0 || outline.n_contours <= 0 || !width || !rows)
        return true;  // FreeType draws nothing
    if (!outline.points || !outline.contours || outline.n_points != outline.contours[outline.n_contours - 1] + 1)
        return false;
    // FreeType refuses coordinates beyond 2^24 (26.6) before rasterising.
    // Where its Long has 32 bits, its products of a precision and a width
    // wrap beyond 128 pixels: such outlines (and any beyond 64 pixels a
    // side) stay FreeType's.
    const FT_Pos low = sizeof(Long) >= 8 ? -0x1000000L : -32 * 64, high = sizeof(Long) >= 8 ? 0x1000000L : 96 * 64;
    if (sizeof(Long) < 8 && (width > 64 || rows > 64))
        return false;
    for (int i = 0; i < outline.n_points; ++i) {
        const FT_Pos x = outline.points[i].x, y = outline.points[i].y;
        if (x < low || x > high || y < low || y > high)
            return false;
    }
    Scan scan;
    scan.outline = &outline;
    scan.width = width;
    scan.rows = rows;
    scan.pitch = pitch;
    scan.origin = bits + size_t(rows - 1) * size_t(pitch);
    if (outline.flags & FT_OUTLINE_HIGH_PRECISION) {
        scan.precisionBits = 12;
        scan.step = 256;
        scan.jitter = 30;
    }
    scan.one = 1 << scan.precisionBits;
    scan.half = scan.one >> 1;
    scan.scale = scan.one >> 6;
    if (outline.flags & FT_OUTLINE_IGNORE_DROPOUTS) {
        scan.dropout = 2;
    } else {
        scan.dropout = (outline.flags & FT_OUTLINE_SMART_DROPOUTS) ? 4 : 0;
        if (!(outline.flags & FT_OUTLINE_INCLUDE_STUBS))
            scan.dropout += 1;
    }
    if (!scan.Pass(false, int(rows) - 1))
        return false;
    if (!(outline.flags & FT_OUTLINE_SINGLE_PASS) && !scan.Pass(true, int(width) - 1))
        return false;
    return true;
}

}  // namespace znvgdi
