/*
 * Draws into 32-bit pixel buffers in software, with alpha in the top byte and colours
 * premultiplied by it. Premultiply and Unpremultiply convert whole pictures; Fill, Copy,
 * MaskedOver and Triangles cut their area to a box and blend source over destination row by row.
 * Triangles passes runs of one colour on to Fill, directly or through FillConvexFan, and shades
 * the rest pixel by pixel. Strides count pixels, not bytes. Where SSE2 is available it handles
 * kWide pixels at a time and the plain loop finishes the row, so both must give equal results or a
 * pixel's colour would depend on its position in the run.
 */
#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PixelBlendOps.h"

namespace Engine::PixelBlend {

using namespace Ops;

// Works in place and returns whether every pixel had full alpha, which is also the answer for an
// empty picture. Running it twice on the same pixels would darken the translucent ones again.
bool Premultiply(uint32_t* pixels, int width, int height, int stride) {
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255) continue;
            opaque = false;
            // Only the colour bytes come from Scale; the alpha goes back as it was.
            row[x] = (Scale(p, a) & 0x00FFFFFFu) | (a << 24);
        }
    }
    return opaque;
}

void Unpremultiply(const uint32_t* pixels, int width, int height, int stride, uint32_t* out, int outStride) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        uint32_t* to = out + static_cast<ptrdiff_t>(y) * outStride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Alpha 0 cannot be divided by and becomes 0 whatever its colour bits; full alpha
            // needs no change.
            if (a == 255 || a == 0) {
                to[x] = a == 0 ? 0 : p;
                continue;
            }
            auto channel = [&](int shift) {
                // Adding a / 2 rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. The cap holds a channel that is larger than its alpha.
                return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
            };
            to[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

// Takes a straight colour and premultiplies it once for the whole area. The clip must lie inside
// the buffer, as the box is not cut to the buffer's size.
void Fill(const PixelSpan& dst, const PixelRect& clip, const PixelRect& area, PixelTint color) {
    const PixelRect box = area.Intersection(clip);
    if (box.Empty() || color.a == 0) return;
    const uint32_t straight = (255u << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    const uint32_t src = (Scale(straight, color.a) & 0x00FFFFFFu) | (uint32_t{color.a} << 24);
    // The share of the old pixel that remains: alpha 128 keeps 127 of 255, and full alpha keeps
    // nothing, so those rows are simply overwritten.
    const uint32_t keep = 255u - color.a;
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* row = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride + box.x;
        if (keep == 0) {
            std::fill(row, row + box.w, src);
            continue;
        }
        int x = 0;
#if defined(__SSE2__)
        const __m128i source = _mm_set1_epi32(static_cast<int>(src)), factor = _mm_set1_epi16(static_cast<short>(keep));
        for (; x + kWide <= box.w; x += kWide) {
            const __m128i d = Wide::Load(row + x), zero = _mm_setzero_si128();
            // Bytes are widened to 16 bits so the product with the factor fits, then packed back.
            const __m128i kept = _mm_packus_epi16(Wide::Mul(_mm_unpacklo_epi8(d, zero), factor),
                                                  Wide::Mul(_mm_unpackhi_epi8(d, zero), factor));
            // This add does not saturate; it relies on the two parts of a channel never passing
            // 255 together. At alpha 100 the source gives at most 100 and the kept pixel at most
            // 155.
            Wide::Store(row + x, _mm_add_epi8(source, kept));
        }
#endif
        // One integer add covers all four channels, so a sum above 255 would carry into the
        // neighbouring channel.
        for (; x < box.w; ++x) row[x] = src + Scale(row[x], keep);
    }
}

void Copy(const PixelSpan& dst, const PixelRect& clip, const PremultipliedPicture& picture, const PixelRect& src, int x,
          int y, PixelTint tint) {
    // A source rectangle that reaches past the picture is cut, not stretched: the part that exists
    // keeps its place in the buffer.
    const PixelRect part = src.Intersection({0, 0, picture.width, picture.height});
    if (part.Empty() || tint.a == 0) return;
    const int ox = x - src.x, oy = y - src.y;  // buffer position of picture pixel (0, 0)
    // With src.x 5 and x 20 the offset is 15, so picture column 5 lands at 20; if the clip starts
    // at 22, reading starts at column 7. The clip has to lie inside the buffer here too.
    const PixelRect box = PixelRect{part.x + ox, part.y + oy, part.w, part.h}.Intersection(clip);
    if (box.Empty()) return;
    const Tinter tinted(tint);
    // White at full alpha leaves a picture as it is, so the tint step can be skipped.
    const bool plain = tint.a == 255 && tint.White();
#if defined(__SSE2__)
    const __m128i factors = Wide::Factors(tinted);
#endif
    for (int row = box.y; row < box.y + box.h; ++row) {
        uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(row) * dst.stride + box.x;
        const uint32_t* in = picture.pixels + static_cast<ptrdiff_t>(row - oy) * picture.stride + (box.x - ox);
        // Rows are copied without blending, so the picture's opaque flag must be set only when all
        // its alphas are 255; otherwise its translucent pixels would replace what is beneath them.
        if (plain && picture.opaque) {
            std::memcpy(out, in, static_cast<size_t>(box.w) * sizeof(uint32_t));
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        for (; i + kWide <= box.w; i += kWide) {
            __m128i s = Wide::Load(in + i);
            if (!plain) s = Wide::Tint(s, factors);
            Wide::Store(out + i, Wide::Over(s, Wide::Load(out + i)));
        }
#endif
        if (plain) {
            for (; i < box.w; ++i) out[i] = Over(in[i], out[i]);
        } else {
            // A pixel with no alpha adds nothing, so it is neither tinted nor blended.
            for (; i < box.w; ++i)
                if (in[i] >> 24) out[i] = Over(tinted(in[i]), out[i]);
        }
    }
}

// Both layer and coverage are addressed with the buffer's own coordinates and share one stride, so
// pixel (x, y) means the same place in all three. Only the alpha byte of coverage counts.
void MaskedOver(const PixelSpan& dst, const PixelRect& area, const uint32_t* layer, const uint32_t* coverage,
                int stride) {
    const PixelRect box = area.Intersection({0, 0, dst.width, dst.height});
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride;
        const uint32_t* in = layer + static_cast<ptrdiff_t>(y) * stride;
        const uint32_t* cover = coverage + static_cast<ptrdiff_t>(y) * stride;
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint32_t c = in[x];
            const uint32_t k = cover[x] >> 24;
            if (c == 0 || k == 0) continue;
            // Scaling all of a premultiplied pixel lowers its alpha along with its colour, so it
            // can go straight into Over.
            out[x] = Over(k == 255 ? c : Scale(c, k), out[x]);
        }
    }
}

namespace {

// Twice the signed area of (a, b, p): which side of a->b the point p is on.
inline float EdgeAt(float ax, float ay, float bx, float by, float px, float py) {
    // For a (0, 0), b (10, 0) and p (0, 10) this is 100, twice the triangle's area of 50. Swapping
    // two of the points flips the sign.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top and left edges own the pixels centred exactly on them (y grows downwards).
inline bool OwnsTies(float ax, float ay, float bx, float by) {
    return (ay == by && bx < ax) || by < ay;
}

// Triangles this many pixels wide or more are filled a run of pixels a row at a time.
constexpr int kRunFromWidth = 24;

inline uint32_t Premultiplied(PixelTint c) {
    const uint32_t straight = (255u << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    return (Scale(straight, c.a) & 0x00FFFFFFu) | (uint32_t{c.a} << 24);
}

// Two premultiplied colours multiplied channel by channel.
inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return (Mul255(a >> 24, b >> 24) << 24) | (Mul255((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Mul255((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Mul255(a & 0xFF, b & 0xFF);
}

uint32_t SampleBilinear(const PremultipliedPicture& p, float u, float v) {
    // u, v in picture pixels, sample centres at +0.5.
    const int64_t fu = std::llround((u - 0.5f) * 256.0f), fv = std::llround((v - 0.5f) * 256.0f);
    // Positions carry 8 fraction bits. A u of 2.75 becomes 576: texel 2 with weight 64, a quarter
    // of the way to texel 3. The shift rounds down for negative positions as well, so the weight
    // stays between 0 and 255.
    const int64_t iu = fu >> 8, iv = fv >> 8;
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        // Positions outside the picture repeat its border pixels. This needs a width and height of
        // at least 1, which Triangles checks.
        x = std::clamp<int64_t>(x, 0, p.width - 1);
        y = std::clamp<int64_t>(y, 0, p.height - 1);
        return p.pixels[y * p.stride + x];
    };
    const auto wu = static_cast<uint32_t>(fu & 0xFF), wv = static_cast<uint32_t>(fv & 0xFF);
    return Lerp(Lerp(texel(iu, iv), texel(iu + 1, iv), wu), Lerp(texel(iu, iv + 1), texel(iu + 1, iv + 1), wu), wv);
}

}  // namespace

namespace {

// A closed fan of one colour around a centre whose rim is convex (a particle's rounded square or
// circle, a turned panel): filled as one polygon a row at a time, each pixel once, instead of
// as a score of thin slices whose boxes overlap. The rim's edges keep the tie rules they have as
// the slices' outer edges, so the pixels are those the slices would cover. Returns how many
// triangles it filled, 0 when the ones at `indices` are no such fan.
size_t FillConvexFan(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
                     const int* indices, size_t triangles) {
    // The upper limit sizes the edge array on the stack. A fan with more slices has not closed by
    // then, so it is refused and drawn triangle by triangle.
    constexpr size_t kMinSlices = 4, kMaxSlices = 64;
    if (triangles < kMinSlices) return 0;
    const int centre = indices[0];
    size_t n = 0;
    float orientation = 0;
    // Follows slices that share the first index and each start where the last one ended: 0 1 2, 0
    // 2 3, 0 3 4, 0 4 1 is a closed fan of four. A slice that does not fit ends the walk; whether
    // the rim closed is decided after the loop.
    for (; n < triangles && n < kMaxSlices; ++n) {
        const int* tri = indices + 3 * n;
        if (tri[0] != centre || (n > 0 && tri[1] != indices[3 * (n - 1) + 2])) break;
        if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 ||
            static_cast<size_t>(std::max({tri[0], tri[1], tri[2]})) >= vertexCount)
            return 0;
        const PixelVertex &a = vertices[tri[0]], &b = vertices[tri[1]], &c = vertices[tri[2]];
        const float area = EdgeAt(a.x, a.y, b.x, b.y, c.x, c.y);
        // A slice without area, or one wound against the others, means the fan folds over itself
        // or has no usable edge, so the general path takes it.
        if (std::fabs(area) < 1e-6f || (orientation != 0 && (area > 0) != (orientation > 0))) return 0;
        orientation = area;
        const PixelTint& k = vertices[centre].color;
        // A second colour needs shading across the triangle, which a plain fill cannot give.
        for (const PixelVertex* v : {&b, &c})
            if (v->color.r != k.r || v->color.g != k.g || v->color.b != k.b || v->color.a != k.a) return 0;
        if (tri[2] == indices[1]) {
            ++n;
            break;  // closed
        }
    }
    // Closing is judged by index: a rim whose last vertex merely has the same position as its
    // first does not count.
    if (n < kMinSlices || indices[3 * (n - 1) + 2] != indices[1]) return 0;
    // The rim, each edge pointed so the inside is on its left as in the slices.
    struct Edge {
        float ax, ay, bx, by;
        bool ties;
        // perY is how far x moves per row. slope is how the edge value changes per pixel to the
        // right: positive means the edge bounds the row on the left, negative on the right, zero
        // that it is level.
        float perY, slope;
    };
    Edge edges[kMaxSlices];
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        const PixelVertex* b = &vertices[indices[3 * i + 1]];
        const PixelVertex* c = &vertices[indices[3 * i + 2]];
        // With the ends swapped for the other winding, the inside has an edge value of zero or
        // more in both cases.
        if (orientation < 0) std::swap(b, c);
        const float dy = c->y - b->y;
        edges[i] = {b->x, b->y, c->x, c->y, OwnsTies(b->x, b->y, c->x, c->y), dy != 0 ? (c->x - b->x) / dy : 0, -dy};
        // Every corner of a closed rim is the start of exactly one edge, so the starts alone give
        // the extent.
        minX = std::min(minX, b->x);
        maxX = std::max(maxX, b->x);
        minY = std::min(minY, b->y);
        maxY = std::max(maxY, b->y);
    }
    // Convex: every corner of the rim turns the same way.
    for (size_t i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        const Edge& next = edges[(i + 1) % n];
        // Swapped edges run against the order of the array, so there the next entry leads into
        // this one.
        const Edge& from = orientation > 0 ? e : next;
        const Edge& to = orientation > 0 ? next : e;
        if (EdgeAt(from.ax, from.ay, from.bx, from.by, to.bx, to.by) < 0) return 0;
    }
    const int x0 = static_cast<int>(std::floor(minX)), x1 = static_cast<int>(std::ceil(maxX));
    const int y0 = static_cast<int>(std::floor(minY)), y1 = static_cast<int>(std::ceil(maxY));
    const PixelRect box = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}.Intersection(clip);
    // A fan wholly outside the clip is still reported as handled; returning 0 would send each of
    // its slices through the general path.
    if (box.Empty()) return n;
    auto inside = [&](int x, float py) {
        const float px = static_cast<float>(x) + 0.5f;
        for (size_t i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            const float w = EdgeAt(e.ax, e.ay, e.bx, e.by, px, py);
            if (w < 0 || (w == 0 && !e.ties)) return false;
        }
        return true;
    };
    // A pixel whose centre lies clear of every crossing by more than this is inside or outside
    // whatever the rounding; only those nearer are put to the exact test.
    constexpr float kClear = 0.01f;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float from = -1e30f, to = 1e30f;
        bool empty = false;
        for (size_t i = 0; i < n && !empty; ++i) {
            const Edge& e = edges[i];
            if (e.slope == 0.0f) {
                // Level with the row: all of it is on one side.
                const float w = EdgeAt(e.ax, e.ay, e.bx, e.by, 0.0f, py);
                empty = w < 0 || (w == 0 && !e.ties);
                continue;
            }
            // Taking off 0.5 turns a position into a pixel index, since centres lie at +0.5: a
            // crossing at x 10.5 gives 10, the pixel centred on it.
            const float cross = e.ax + e.perY * (py - e.ay) - 0.5f;
            if (e.slope > 0)
                from = std::max(from, cross);
            else
                to = std::min(to, cross);
        }
        // The spare pixel leaves room for rounding, so a very narrow row is settled by the tests
        // below and not dropped here.
        if (empty || from > to + 1.0f) continue;
        // With from at 10.005, lo is 10 and lies close enough for the exact test; with from at
        // 10.3, lo is 11 and is accepted without it.
        int lo = std::max(x0, static_cast<int>(std::ceil(from - kClear)));
        int hi = std::min(x1, static_cast<int>(std::floor(to + kClear)));
        if (lo <= hi && static_cast<float>(lo) - from < kClear && !inside(lo, py)) ++lo;
        if (lo <= hi && to - static_cast<float>(hi) < kClear && !inside(hi, py)) --hi;
        if (lo > hi) continue;
        // The clip comes in only now. The ends were found on the fan's own extent, so a fan drawn
        // in several clipped pieces covers the same pixels as one drawn whole.
        const int first = std::max(lo, box.x), last = std::min(hi, box.x + box.w - 1);
        if (first <= last) Fill(dst, clip, {first, y, last - first + 1, 1}, vertices[centre].color);
    }
    return n;
}

}  // namespace

// Draws each group of three indices in order, so later triangles blend over earlier ones. A
// triangle with an index out of range or with no area is skipped and the rest still drawn; one or
// two indices left over at the end are ignored.
void Triangles(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
               const int* indices, size_t indexCount, const PremultipliedPicture* picture) {
    // A picture without pixels or size counts as none, and the vertex colours are drawn alone.
    const bool textured = picture && picture->pixels && picture->width > 0 && picture->height > 0;
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        if (!textured)
            if (const size_t fan = FillConvexFan(dst, clip, vertices, vertexCount, indices + t, (indexCount - t) / 3)) {
                // The loop adds the last 3 itself: a fan of 8 slices moves on by 21 here and 24 in
                // all.
                t += 3 * (fan - 1);
                continue;
            }
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= vertexCount) continue;
        const PixelVertex* a = &vertices[i0];
        const PixelVertex* b = &vertices[i1];
        const PixelVertex* c = &vertices[i2];
        float area = EdgeAt(a->x, a->y, b->x, b->y, c->x, c->y);
        if (std::fabs(area) < 1e-6f) continue;
        // After the swap the area is positive, so the inside test and the weights below need only
        // one sign for both windings.
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        const int x0 = static_cast<int>(std::floor(std::min({a->x, b->x, c->x})));
        const int y0 = static_cast<int>(std::floor(std::min({a->y, b->y, c->y})));
        const int x1 = static_cast<int>(std::ceil(std::max({a->x, b->x, c->x})));
        const int y1 = static_cast<int>(std::ceil(std::max({a->y, b->y, c->y})));
        const PixelRect box = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}.Intersection(clip);
        if (box.Empty()) continue;
        const bool tieA = OwnsTies(b->x, b->y, c->x, c->y), tieB = OwnsTies(c->x, c->y, a->x, a->y),
                   tieC = OwnsTies(a->x, a->y, b->x, b->y);
        const uint32_t ca = Premultiplied(a->color), cb = Premultiplied(b->color), cc = Premultiplied(c->color);
        const bool flat = ca == cb && cb == cc;
        const float inv = 1.0f / area;
        auto inside = [&](int x, float py) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = EdgeAt(b->x, b->y, c->x, c->y, px, py);
            const float wb = EdgeAt(c->x, c->y, a->x, a->y, px, py);
            const float wc = EdgeAt(a->x, a->y, b->x, b->y, px, py);
            if (wa < 0 || wb < 0 || wc < 0) return false;
            // A centre exactly on an edge counts only if that edge owns ties. A neighbour wound
            // the same way runs along the shared edge in the opposite direction, so just one of
            // the two draws the pixel and translucent seams are not blended twice.
            return !((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC));
        };
        // Where each edge crosses a row: x at a row through y, and the change of x per row.
        struct Crossing {
            float x, y, perY, slope;
        };
        auto crossing = [](const PixelVertex* p, const PixelVertex* q) {
            const float dy = q->y - p->y;
            return Crossing{p->x, p->y, dy != 0.0f ? (q->x - p->x) / dy : 0.0f, -dy};
        };
        const Crossing crossings[3] = {crossing(b, c), crossing(c, a), crossing(a, b)};
        for (int y = box.y; y < box.y + box.h; ++y) {
            uint32_t* row = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride;
            const float py = static_cast<float>(y) + 0.5f;
            int lo = x0, hi = x1;
            if (x1 - x0 >= kRunFromWidth) {
                // A row of a triangle is one run of pixels: its ends are found on the triangle's
                // own extent (never the clip's, so no pixel depends on the clip) from where each
                // edge crosses the row, checked with the exact test; everything between is inside.
                float from = static_cast<float>(x0), to = static_cast<float>(x1);
                for (const Crossing& e : crossings) {
                    // A level edge has no crossing to give; inside() still rejects the rows beyond
                    // it.
                    if (e.slope == 0.0f) continue;
                    const float cross = e.x + e.perY * (py - e.y) - 0.5f;
                    if (e.slope > 0)
                        from = std::max(from, cross);
                    else
                        to = std::min(to, cross);
                }
                // The estimate is widened by a pixel or so at each end, then trimmed by the exact
                // test; the last two loops grow it again where rounding had cut it short.
                lo = std::max(x0, static_cast<int>(std::floor(from)) - 1);
                hi = std::min(x1, static_cast<int>(std::ceil(to)) + 1);
                while (lo <= hi && !inside(lo, py)) ++lo;
                while (hi >= lo && !inside(hi, py)) --hi;
                if (lo > hi) continue;
                while (lo > x0 && inside(lo - 1, py)) --lo;
                while (hi < x1 && inside(hi + 1, py)) ++hi;
            } else {
                // Small ones (particles): every pixel tested is cheaper than finding the run.
                while (lo <= hi && !inside(lo, py)) ++lo;
                while (hi >= lo && !inside(hi, py)) --hi;
                if (lo > hi) continue;
            }
            const int first = std::max(lo, box.x), last = std::min(hi, box.x + box.w - 1);
            if (first > last) continue;
            if (flat && !textured) {
                // Fill premultiplies by itself, so it gets the vertex's straight colour and not
                // ca.
                Fill(dst, clip, {first, y, last - first + 1, 1}, a->color);
                continue;
            }
            for (int x = first; x <= last; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // A vertex's weight is the area facing it divided by the whole: 1 at the vertex, 0
                // on the opposite edge. The three add up to 1 apart from rounding.
                const float ka = EdgeAt(b->x, b->y, c->x, c->y, px, py) * inv;
                const float kb = EdgeAt(c->x, c->y, a->x, a->y, px, py) * inv;
                const float kc = EdgeAt(a->x, a->y, b->x, b->y, px, py) * inv;
                uint32_t color = ca;
                if (!flat) {
                    auto mix = [&](int shift) {
                        // Mixing premultiplied channels keeps the colour of a fully transparent
                        // corner from bleeding into the others. The 0.5 rounds to nearest, and the
                        // clamp catches results that rounding pushes just out of range.
                        const float v = ka * static_cast<float>((ca >> shift) & 0xFF) +
                                        kb * static_cast<float>((cb >> shift) & 0xFF) +
                                        kc * static_cast<float>((cc >> shift) & 0xFF);
                        return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
                    };
                    color = mix(24) | mix(16) | mix(8) | mix(0);
                }
                if (textured) {
                    // Vertex u and v run from 0 to 1 across the picture, while the sampler wants
                    // picture pixels: 0.5 on a picture 64 wide becomes 32.
                    const float u = (ka * a->u + kb * b->u + kc * c->u) * static_cast<float>(picture->width);
                    const float v = (ka * a->v + kb * b->v + kc * c->v) * static_cast<float>(picture->height);
                    color = Modulate(SampleBilinear(*picture, u, v), color);
                }
                row[x] = Over(color, row[x]);
            }
        }
    }
}

}  // namespace Engine::PixelBlend
