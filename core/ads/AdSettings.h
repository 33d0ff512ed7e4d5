#pragma once

#include <optional>
#include <string>
#include <string_view>

// Build settings of the advertising service. A build for a store passes its own values
// (-DVOKARIN_REWARDED_AD_UNIT_ID=\"...\" -DVOKARIN_AD_SDK_KEY=\"...\"); the defaults are the
// desktop build's, which only our own sponsor-card service ever reads.
#ifndef VOKARIN_REWARDED_AD_UNIT_ID
#define VOKARIN_REWARDED_AD_UNIT_ID "f16947ccf25ec84d"
#endif
#ifndef VOKARIN_AD_SDK_KEY
#define VOKARIN_AD_SDK_KEY "pTyGJMuHbEL31IeL2HPcHyGcFRl1SPnXNYvMIHa_2o76umfXfKm_r5kJP1VrT-1FJors_6ILi8IHn5kxsC7tVO"
#endif

namespace Core::Ads {

struct AdSettings {
    std::string rewardedAdUnitId;
    std::string sdkKey;

    // The build's values, or the ones set with Override.
    static const AdSettings& Current();
    static AdSettings BuildDefaults();
    // Replaces the values for the rest of the run (tests, a developer build pointing elsewhere);
    // nullopt goes back to the build's.
    static void Override(std::optional<AdSettings> settings);

    // 16 hexadecimal digits.
    static bool IsValidAdUnitId(std::string_view id);
    // 86 characters of letters, digits, '-' and '_'.
    static bool IsValidSdkKey(std::string_view key);
};

}  // namespace Core::Ads
