#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/enums/RewardSource.h"
#include "tests/ui/UiFixture.h"

namespace AdsTests {

// The game's services plus the analytics reports and the manager's three notifications, in order.
class AdsFixture : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        previousObserver = Core::Analytics::AnalyticsSink::Instance().SetObserver(
            [this](const Core::Analytics::AnalyticsEvent& e) { reports.push_back(e); });
    }
    void TearDown() override {
        Core::Analytics::AnalyticsSink::Instance().SetObserver(previousObserver);
        UiFixture::TearDown();
    }

    void Listen(Core::Ads::AdsManager* manager) {
        using Core::Enums::RewardSource;
        manager->NotifyOnRewardedVideoLoadedObservers.Subscribe(
            this, [this] { notes.push_back("loaded"); }, 1);
        manager->NotifyOnRewardedVideoFinishedObservers.Subscribe(
            this, [this](RewardSource s) { notes.push_back("finished:" + std::to_string(static_cast<int>(s))); }, 2);
        manager->NotifyOnRewardedVideoClosedObservers.Subscribe(
            this, [this](RewardSource s) { notes.push_back("closed:" + std::to_string(static_cast<int>(s))); }, 3);
    }

    // The text fields of the reports of one name, as "field=value" joined by spaces.
    std::vector<std::string> Reports(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : reports) {
            if (e.name != name) continue;
            std::string line;
            for (const auto& f : e.fields) {
                if (!line.empty()) line += ' ';
                line += f.name + '=';
                if (auto* s = std::get_if<std::string>(&f.value)) line += *s;
                if (auto* i = std::get_if<int64_t>(&f.value)) line += std::to_string(*i);
            }
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> notes;
    std::vector<Core::Analytics::AnalyticsEvent> reports;
    Core::Analytics::AnalyticsSink::Observer previousObserver;
};

}  // namespace AdsTests
