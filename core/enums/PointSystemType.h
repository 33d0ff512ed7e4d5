#pragma once

namespace Core::Enums {

// How points are counted, from the remote value "point_system_type" ("B" gives Combo, anything else None).
enum class PointSystemType : int {
    None = 1,
    Combo = 2,
};

}  // namespace Core::Enums
