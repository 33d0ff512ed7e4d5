/*
 * Puts commands into drawing order by layer, then order, then sequence; full ties keep the order
 * they were added in.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {

void DrawList::Sort() {
    std::stable_sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

}  // namespace Engine
