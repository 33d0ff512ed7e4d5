#pragma once

namespace Core::Data {

class InstallInfo;

// The counters the interstitial decision reads: levels finished since the last interstitial and the
// interval between two of them, chosen by the user's experiment segments.
class AdCounters {
public:
    explicit AdCounters(const InstallInfo& install) : install(install) {}

    int GetInterstitialUnseenLevelCount() const;
    // A normal level or a daily puzzle was finished.
    void CountLevelFinished();
    void ResetInterstitialUnseenLevelCounter();
    // In milliseconds; stores the starting interval the first time no segment decides it.
    int GetInterstitialIntervalValue();
    void SetInterstitialIntervalValue(int value);

private:
    const InstallInfo& install;
};

}  // namespace Core::Data
