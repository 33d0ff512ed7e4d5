#pragma once

#include <cstdint>
#include <string>

namespace Core::Data {

// What the device remembers about this installation: the install id, the first version and time
// it ran, and which versions have run on it. All kept in the preferences store.
class InstallInfo {
public:
    // Notes the first start's version and time (once) and marks the running version as run.
    void RecordThisRun() const;
    // The stored install id; a new version-4 UUID is made and stored when there is none.
    std::string GetUuid() const;
    std::string GetInitialInstallAppVersion() const;
    int64_t GetAppInstallTimeStamp() const;
    int GetTotalDaysSinceInstall() const;
    bool IsAppInstalledBefore12700() const;
};

}  // namespace Core::Data
