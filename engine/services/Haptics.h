#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace Engine {

// The pulse kinds a phone's haptic engine offers; a platform without one maps them as it can.
enum class HapticPulse : int { Light, Medium, Heavy, Selection, Success, Warning, Failure };
inline constexpr size_t kHapticPulseKinds = 7;

class IHapticsService {
public:
    virtual ~IHapticsService() = default;
    virtual void Pulse(HapticPulse kind) = 0;
};

// Desktop stand-in: no motor, so it only counts, which is what tests look at.
class CountingHaptics final : public IHapticsService {
public:
    void Pulse(HapticPulse kind) override;
    int Count(HapticPulse kind) const { return counts[static_cast<size_t>(kind)]; }
    int Total() const;
    void Reset() { counts.fill(0); }

private:
    std::array<int, kHapticPulseKinds> counts{};
};

// The installed haptics service; a CountingHaptics answers until something is installed.
class HapticsService {
public:
    static IHapticsService& Instance();
    // Returns the service now installed; nullptr goes back to the built-in counter.
    template <class T>
    static T* Install(std::unique_ptr<T> service) {
        T* installed = service.get();
        InstallService(std::move(service));
        return installed;
    }
    static void Install(std::nullptr_t) { InstallService(nullptr); }

private:
    static void InstallService(std::unique_ptr<IHapticsService> service);
};

}  // namespace Engine
