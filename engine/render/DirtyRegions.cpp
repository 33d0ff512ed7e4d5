/*
 * Finds which pixels of a buffer that keeps its contents between frames have to be drawn again.
 * Each unit is reduced to a footprint: a hash of what decides its look and a generous box of the
 * pixels it may touch. Update matches these with the last frame's, keeps the longest set whose
 * drawing order still holds, and gathers the boxes of all other units, old and new, into at most
 * kMaxRegions regions. Footprints must come in drawing order, because a unit's index is its place
 * in that order. MarkUnsettled edits the stored footprints, so it has to follow the Update that
 * stored them.
 */
#include "engine/render/DirtyRegions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/TextLayout.h"

namespace Engine {

bool PixelRect::Intersects(const PixelRect& o) const {
    // The right and bottom ends are exclusive: boxes at x 0 and x 10, both 10 wide, only touch and
    // do not intersect.
    return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle is ignored, or a default one at 0, 0 would stretch the result to the
    // origin.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// FNV-1a over the bytes of each field.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes in first, so that "ab" then "c" hashes differently from "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    void Colour(const Color& c) {
        // Members are hashed one at a time, which keeps any padding bytes of the struct out of the
        // result.
        Value(c.r);
        Value(c.g);
        Value(c.b);
        Value(c.a);
    }
    void Area(const Rect& r) {
        Value(r.x);
        Value(r.y);
        Value(r.w);
        Value(r.h);
    }
    void Transform(const Affine& m) {
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Value(f);
    }
};

}  // namespace

// Leaves out layer, order and sequence, since the tracker judges drawing order by index, and the
// node's id and name, which do not affect pixels. The mask enters by its content and not by
// maskIndex, so a renumbered mask list changes nothing. A new field of DrawCommand that affects
// pixels must be added here, or a change in it alone leaves old pixels on screen.
uint64_t HashDrawCommand(const DrawCommand& cmd, const DrawMask* mask) {
    Hasher k;
    k.Value(cmd.kind);
    k.Transform(cmd.transform);
    k.Area(cmd.localRect);
    k.Colour(cmd.color);
    k.Value(cmd.cornerRadius);
    k.Text(cmd.sprite);
    k.Value(cmd.preserveAspect);
    k.Value(cmd.fillMethod);
    k.Value(cmd.fillAmount);
    k.Value(cmd.fillOrigin);
    k.Value(cmd.fillClockwise);
    // The layout is hashed by content rather than by pointer, so one rebuilt with the same runs
    // counts as unchanged.
    if (cmd.text) {
        const TextLayout& t = *cmd.text;
        k.Value(t.fontSize);
        for (const TextLine& line : t.lines) {
            k.Value(line.baseline);
            for (const TextRun& run : line.runs) {
                k.Text(run.text);
                k.Value(run.font);
                k.Value(run.hasColor);
                k.Colour(run.color);
                k.Value(run.x);
            }
        }
    }
    for (const Vertex& v : cmd.vertices) {
        k.Value(v.position.x);
        k.Value(v.position.y);
        k.Colour(v.color);
        k.Value(v.uv.x);
        k.Value(v.uv.y);
    }
    for (int i : cmd.indices) k.Value(i);
    k.Text(cmd.texture);
    k.Value(cmd.hasClip);
    if (cmd.hasClip) k.Area(cmd.clip);
    if (mask) {
        k.Text(mask->sprite);
        k.Transform(mask->transform);
        k.Area(mask->localRect);
        k.Value(mask->cornerRadius);
    }
    return k.h;
}

PixelRect CommandPixelBox(const DrawCommand& cmd, const Affine& canvasToPixel) {
    // The box starts inside out; if no point is added, as for geometry without vertices, x1 stays
    // below x0 and the result is empty.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Vec2 p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    if (cmd.kind == DrawKind::Geometry) {
        for (const Vertex& v : cmd.vertices) add(canvasToPixel.Apply(v.position));
    } else {
        const Affine m = canvasToPixel * cmd.transform;
        Rect r = cmd.localRect;
        if (cmd.kind == DrawKind::Text && cmd.text) {
            // Glyphs may reach past the label's rectangle and its lines' box.
            const Rect& b = cmd.text->bounds;
            const float pad = cmd.text->fontSize;
            const float rx0 = std::min(r.x, b.x) - pad, ry0 = std::min(r.y, b.y) - pad;
            const float rx1 = std::max(r.x + r.w, b.x + b.w) + pad, ry1 = std::max(r.y + r.h, b.y + b.h) + pad;
            r = {rx0, ry0, rx1 - rx0, ry1 - ry0};
        }
        // All four corners are needed, because under a rotation any of them may be the outermost.
        for (Vec2 p : {r.Min(), Vec2{r.x + r.w, r.y}, r.Max(), Vec2{r.x, r.y + r.h}}) add(m.Apply(p));
    }
    if (x1 < x0) return {};
    // Feathered edges and rounding reach a pixel or two further.
    PixelRect box{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2, 0, 0};
    // A span from 10.3 to 20.6 starts at 8 and ends at 23, so the width is 15.
    box.w = static_cast<int>(std::ceil(x1)) + 2 - box.x;
    box.h = static_cast<int>(std::ceil(y1)) + 2 - box.y;
    if (cmd.hasClip) {
        // Canvas y points up, so the top edge of the clip is y + h. Two opposite corners are
        // enough as long as canvasToPixel does not rotate.
        const Vec2 tl = canvasToPixel.Apply({cmd.clip.x, cmd.clip.y + cmd.clip.h});
        const Vec2 br = canvasToPixel.Apply({cmd.clip.x + cmd.clip.w, cmd.clip.y});
        const int cx0 = static_cast<int>(std::floor(std::min(tl.x, br.x))) - 1;
        const int cy0 = static_cast<int>(std::floor(std::min(tl.y, br.y))) - 1;
        const int cx1 = static_cast<int>(std::ceil(std::max(tl.x, br.x))) + 1;
        const int cy1 = static_cast<int>(std::ceil(std::max(tl.y, br.y))) + 1;
        box = box.Intersection({cx0, cy0, cx1 - cx0, cy1 - cy0});
    }
    return box;
}

// Altering the stored hash makes the next match fail, so the unit's old and new boxes are both
// redrawn. Call it at most once for a unit between updates: a second XOR would restore the hash.
void DirtyRegionTracker::MarkUnsettled(size_t unitIndex) {
    // A hash no unit can have: the next frame sees it as changed.
    if (unitIndex < previous.size()) previous[unitIndex].hash ^= 0x9E3779B97F4A7C15ull;
}

std::vector<PixelRect> DirtyRegionTracker::Update(std::vector<DrawFootprint> current, const PixelRect& output,
                                                  bool fullRedraw) {
    std::vector<PixelRect> dirty;
    if (fullRedraw || !hasPrevious) {
        previous = std::move(current);
        hasPrevious = true;
        return {output};
    }
    // Match each unit to an unused unit of the last frame with the same hash and place, in order.
    std::unordered_map<uint64_t, std::vector<size_t>> byHash;
    // Filled from the last index down, so the lowest index is at the back, where the search below
    // begins. Identical units are thus paired in drawing order.
    for (size_t i = previous.size(); i-- > 0;) byHash[previous[i].hash].push_back(i);
    std::vector<long> matchOf(current.size(), -1);
    for (size_t i = 0; i < current.size(); ++i) {
        auto it = byHash.find(current[i].hash);
        if (it == byHash.end() || it->second.empty()) continue;
        auto& candidates = it->second;
        for (size_t c = candidates.size(); c-- > 0;) {
            // The hash knows nothing of canvasToPixel, so the place on the output has to agree as
            // well.
            if (!(previous[candidates[c]].box == current[i].box)) continue;
            matchOf[i] = static_cast<long>(candidates[c]);
            candidates.erase(candidates.begin() + static_cast<long>(c));
            break;
        }
    }
    // Matched units keep their pixels only where their drawing order kept its sense: the
    // longest run of matches in increasing order stays, every other match is redrawn.
    std::vector<size_t> tailIndex;  // indices into current of the LIS tails
    // The unit before this one in the best increasing run that ends here. For matches 2, 0, 1, 3
    // the run is 0, 1, 3, so the first unit is redrawn and the other three keep their pixels.
    std::vector<long> parent(current.size(), -1);
    for (size_t i = 0; i < current.size(); ++i) {
        if (matchOf[i] < 0) continue;
        auto pos = std::lower_bound(tailIndex.begin(), tailIndex.end(), matchOf[i],
                                    [&](size_t t, long v) { return matchOf[t] < v; });
        if (pos != tailIndex.begin()) parent[i] = static_cast<long>(*(pos - 1));
        if (pos == tailIndex.end())
            tailIndex.push_back(i);
        else
            *pos = i;
    }
    std::vector<bool> kept(current.size(), false);
    std::vector<bool> previousKept(previous.size(), false);
    // The tails only give the run's length and its last unit; the run itself is read backwards
    // through parent.
    for (long i = tailIndex.empty() ? -1 : static_cast<long>(tailIndex.back()); i >= 0;
         i = parent[static_cast<size_t>(i)]) {
        kept[static_cast<size_t>(i)] = true;
        previousKept[static_cast<size_t>(matchOf[static_cast<size_t>(i)])] = true;
    }
    std::vector<PixelRect> boxes;
    for (size_t i = 0; i < current.size(); ++i)
        if (!kept[i]) boxes.push_back(current[i].box.Intersection(output));
    // The old boxes count too: where a unit went away or moved, what lay beneath it must be drawn
    // again.
    for (size_t i = 0; i < previous.size(); ++i)
        if (!previousKept[i]) boxes.push_back(previous[i].box.Intersection(output));
    previous = std::move(current);

    // Overlapping boxes become one where that draws little more than drawing both would (a
    // region is drawn whole, so an overlap drawn twice only costs time); past the limit, the two
    // whose joining adds the least are joined, again and again.
    auto joinCost = [](const PixelRect& a, const PixelRect& b) {
        // Zero or less means joining pays. Two 10 by 10 boxes one pixel apart in x cost 110 - 230
        // = -120 and are joined; a 100 by 10 and a 10 by 100 box meeting at a corner cost 10000 -
        // 2300 = 7700 and stay apart.
        return a.Union(b).Area() - (a.Area() + b.Area()) * 115 / 100;
    };
    for (const PixelRect& b : boxes) {
        if (b.Empty()) continue;
        PixelRect merged = b;
        bool grew = true;
        // A joined box is larger and may now reach regions it missed before, so the scan starts
        // over after each join.
        while (grew) {
            grew = false;
            for (size_t j = 0; j < dirty.size(); ++j) {
                if (!dirty[j].Intersects(merged) || joinCost(dirty[j], merged) > 0) continue;
                merged = merged.Union(dirty[j]);
                dirty.erase(dirty.begin() + static_cast<long>(j));
                grew = true;
                break;
            }
        }
        dirty.push_back(merged);
    }
    // Here the two need not overlap. Each round removes one region, so the loop ends; bestJ is
    // above bestI, so erasing it leaves the joined one in place.
    while (dirty.size() > kMaxRegions) {
        size_t bestI = 0, bestJ = 1;
        long long best = joinCost(dirty[0], dirty[1]);
        for (size_t i = 0; i < dirty.size(); ++i)
            for (size_t j = i + 1; j < dirty.size(); ++j)
                if (const long long cost = joinCost(dirty[i], dirty[j]); cost < best) {
                    best = cost;
                    bestI = i;
                    bestJ = j;
                }
        dirty[bestI] = dirty[bestI].Union(dirty[bestJ]);
        dirty.erase(dirty.begin() + static_cast<long>(bestJ));
    }
    return dirty;
}

}  // namespace Engine
