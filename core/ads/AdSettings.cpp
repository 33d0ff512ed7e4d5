/*
 * Holds the advertising service's identifiers, taken from build macros unless an override is set,
 * and checks their format.
 */
#include "core/ads/AdSettings.h"

#include <algorithm>
#include <cctype>

namespace Core::Ads {

namespace {
std::optional<AdSettings>& Overridden() {
    static std::optional<AdSettings> value;
    return value;
}
}  // namespace

AdSettings AdSettings::BuildDefaults() {
    return AdSettings{VOKARIN_REWARDED_AD_UNIT_ID, VOKARIN_AD_SDK_KEY};
}

const AdSettings& AdSettings::Current() {
    static const AdSettings defaults = BuildDefaults();
    // The reference may point into the override, so it must not be kept across a call to Override.
    return Overridden() ? *Overridden() : defaults;
}

void AdSettings::Override(std::optional<AdSettings> settings) {
    Overridden() = std::move(settings);
}

bool AdSettings::IsValidAdUnitId(std::string_view id) {
    // Taking unsigned char matters: passing a negative char to isxdigit is undefined.
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool AdSettings::IsValidSdkKey(std::string_view key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '-' || c == '_';
           });
}

}  // namespace Core::Ads
