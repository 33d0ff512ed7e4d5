#include "engine/services/Haptics.h"

#include <numeric>

namespace Engine {

void CountingHaptics::Pulse(HapticPulse kind) {
    const auto index = static_cast<size_t>(kind);
    if (index < counts.size()) ++counts[index];
}

int CountingHaptics::Total() const {
    return std::accumulate(counts.begin(), counts.end(), 0);
}

namespace {
std::unique_ptr<IHapticsService>& InstalledHaptics() {
    static std::unique_ptr<IHapticsService> installed;
    return installed;
}
}  // namespace

IHapticsService& HapticsService::Instance() {
    static CountingHaptics fallback;
    auto& installed = InstalledHaptics();
    return installed ? *installed : fallback;
}

void HapticsService::InstallService(std::unique_ptr<IHapticsService> service) {
    InstalledHaptics() = std::move(service);
}

}  // namespace Engine
