#pragma once

namespace Core::Enums {

// Layouts of the power-up footer.
enum class FooterButtonUiType : int {
    A = 1,
    B = 2,
    C = 3,
    D = 4,
};

}  // namespace Core::Enums
