/*
 * Serves rewarded ads from a catalogue of sponsor cards, answering the way an ad network would.
 * One card moves through Idle, Loading, Ready, Showing and back to Idle; a failed load or a
 * missing parent returns it to Idle early. Tick drives the waiting steps, so without it neither
 * initialization nor loading finishes. Results go out through the listeners, which may be unset.
 */
#include "ui/ads/SponsorCardAdService.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/localization/LanguageManager.h"
#include "engine/core/Printer.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "ui/ads/SponsorCardUI.h"

using namespace Engine;

namespace Core::Ui {

namespace {
constexpr Color kLogColour = Color::Hex(0xB45CE6);
}

Node* SponsorCardAdService::DefaultCardParent() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->SceneRoot() : nullptr;
}

// Gives a value just for text that is wholly a number from 0 to 1: " 0.25 " gives 0.25, while
// "0.5x", "1.5" and blank text give none.
std::optional<float> SponsorCardAdService::ParseFailRate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "nan" and "inf", and NaN would slip through both range comparisons.
    if (!std::isfinite(value) || value < 0.0f || value > 1.0f) return std::nullopt;
    return value;
}

float SponsorCardAdService::FailRateFromEnvironment() {
    const char* text = std::getenv(kFailRateVariable);
    if (!text) return 0.0f;
    if (auto rate = ParseFailRate(text)) return *rate;
    Printer::Print(std::string(kFailRateVariable) + "=\"" + text + "\" is not a rate between 0 and 1; ignored",
                   Color::Hex(0xFF5A5F));
    return 0.0f;
}

SponsorCardAdService::SponsorCardAdService() : failRate(FailRateFromEnvironment()) {}

SponsorCardAdService::SponsorCardAdService(float rate) {
    SetFailRate(rate);
}

SponsorCardAdService::~SponsorCardAdService() {
    // A card still up goes with its service, and must not call back into it.
    if (SponsorCardUI* up = card.Get()) {
        up->onRewardEarned = nullptr;
        up->onClosed = nullptr;
        // A node already being destroyed, as in a scene teardown, is left to finish.
        if (Node* node = up->GetNode(); node && !node->IsDestroying()) node->Destroy();
    }
}

void SponsorCardAdService::SetFailRate(float rate) {
    // 1.7 becomes 1 and -0.2 becomes 0; NaN and infinity both become 0.
    failRate = std::isfinite(rate) ? std::fmin(1.0f, std::fmax(0.0f, rate)) : 0.0f;
}

SponsorCardUI* SponsorCardAdService::ActiveCard() const {
    return card.Get();
}

void SponsorCardAdService::Initialize(const std::string&) {
    // Nothing to reach over the network: ready on the next frame, as an SDK would answer later.
    if (!initialized) initializing = true;
}

void SponsorCardAdService::ShowMediationDebugger() {
    Printer::Print(std::string("Sponsor cards: state ") + std::to_string(static_cast<int>(state)) + ", fail rate " +
                       std::to_string(failRate) + ", user \"" + userId + "\", consent " + (consent ? "yes" : "no"),
                   kLogColour);
}

void SponsorCardAdService::LoadRewardedAd(const std::string& unit) {
    // One card at a time: a load asked while one loads, waits or shows changes nothing.
    if (state != State::Idle) return;
    // Kept for IsRewardedAdReady, which says yes for this unit alone.
    adUnitId = unit;
    state = State::Loading;
    loadTimer = kLoadSeconds;
}

bool SponsorCardAdService::IsRewardedAdReady(const std::string& unit) const {
    return state == State::Ready && unit == adUnitId;
}

void SponsorCardAdService::ShowRewardedAd(const std::string& unit) {
    if (!IsRewardedAdReady(unit)) {
        // Names the unit asked for and leaves the state alone, so a card ready for another unit
        // stays ready.
        if (listeners.failedToDisplay) listeners.failedToDisplay(Ads::AdInfo{unit, kNetworkName}, {1, "no card ready"});
        return;
    }
    Node* parent = cardParent ? cardParent() : DefaultCardParent();
    if (!parent) {
        // The ready card is given up, so another show needs a new load.
        state = State::Idle;
        if (listeners.failedToDisplay) listeners.failedToDisplay(Info(), {2, "no place for the card"});
        return;
    }
    const auto& catalogue = SponsorCardUI::Catalogue();
    // Relies on a catalogue that is not empty and on Range leaving out its upper bound, or the
    // index would run past the end.
    const SponsorCard& sponsor =
        catalogue[static_cast<size_t>(Random::Instance().Range(0, static_cast<int>(catalogue.size())))];
    SponsorCardUI* shown = SponsorCardUI::Create(parent, sponsor, Localization::LanguageManager::GetLanguage());
    card = shown;
    state = State::Showing;
    // Both callbacks capture this, so they have to be cleared before the service goes away.
    shown->onRewardEarned = [this] { CardRewardEarned(); };
    shown->onClosed = [this](bool) { CardClosed(); };
    if (listeners.displayed) listeners.displayed(Info());
}

std::string SponsorCardAdService::NetworkName(const std::string&) const {
    return kNetworkName;
}

void SponsorCardAdService::Tick(float dt) {
    if (initializing) {
        // The flags change before the listener runs, so it is called with start-up already marked
        // as done.
        initializing = false;
        initialized = true;
        if (initializedListener) initializedListener();
    }
    if (state == State::Showing && !card) {
        // The card went without being closed (its scene was torn down): it still counts as hidden.
        CardClosed();
    }
    if (state != State::Loading) return;
    loadTimer -= dt;
    if (loadTimer <= 0.0f) FinishLoading();
}

void SponsorCardAdService::FinishLoading() {
    // A rate of 1 fails every load, even on the rare draw of exactly 1.
    const bool failed = failRate >= 1.0f || (failRate > 0.0f && Random::Instance().Value() < failRate);
    if (failed) {
        // Idle is set before the listener runs, so a retry asked from inside it is accepted
        // instead of ignored.
        state = State::Idle;
        if (listeners.loadFailed) listeners.loadFailed(adUnitId, {204, "no sponsor card this time"});
        return;
    }
    state = State::Ready;
    if (listeners.loaded) listeners.loaded(Info());
}

// The reward leaves the state alone; the card counts as showing until it closes.
void SponsorCardAdService::CardRewardEarned() {
    if (listeners.rewardReceived) listeners.rewardReceived(Info(), Ads::AdReward{"reward", 1});
}

void SponsorCardAdService::CardClosed() {
    // The old card is unlinked and the state is Idle before the listener runs, so the listener can
    // ask for the next load at once.
    DetachCard();
    state = State::Idle;
    if (listeners.hidden) listeners.hidden(Info());
}

// Also runs when the card is already gone; then just the reference is reset.
void SponsorCardAdService::DetachCard() {
    if (SponsorCardUI* up = card.Get()) {
        up->onRewardEarned = nullptr;
        up->onClosed = nullptr;
    }
    card.Reset();
}

}  // namespace Core::Ui
