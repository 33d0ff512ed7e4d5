#pragma once

#include <string>
#include <string_view>

namespace TARVO::Utils {

// Rich-text colouring for debug log lines: "<color=" + color + ">" + text + "</color>".
class TarvoExtensions {
public:
    static std::string GetColoredText(std::string_view color, std::string_view text);
    static std::string WithColor(std::string_view text, std::string_view color);
};

}  // namespace TARVO::Utils
