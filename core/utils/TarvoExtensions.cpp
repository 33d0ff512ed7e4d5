/*
 * Wraps text in a colour tag; the two methods differ only in argument order, and swapped arguments
 * would still compile.
 */
#include "core/utils/TarvoExtensions.h"

namespace TARVO::Utils {

std::string TarvoExtensions::GetColoredText(std::string_view color, std::string_view text) {
    std::string result = "<color=";
    result.append(color).append(">").append(text).append("</color>");
    return result;
}

std::string TarvoExtensions::WithColor(std::string_view text, std::string_view color) {
    return GetColoredText(color, text);
}

}  // namespace TARVO::Utils
