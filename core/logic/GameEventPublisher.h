#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/enums/PowerUpType.h"
#include "core/enums/ScreenType.h"
#include "core/interfaces/IBravoCelebrationCallback.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Core::Ads {
class AdsManager;
}

namespace Core::Logic {

// One subscription: an object together with one of its methods. Two handlers are equal when both
// the object and the method are equal, so a subscriber can unsubscribe with the same (this, method)
// pair it subscribed with, without keeping a token around.
template <class... Args>
class EventHandler {
public:
    using Function = std::function<void(Args...)>;

    // Any method callable with the event's arguments; object may be const for a const method.
    // A scene object is held by a weak handle: one destroyed without unsubscribing is skipped
    // rather than called through a dangling pointer.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T*, Args...>
    static EventHandler Bind(T* object, M method) {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            Engine::Ref<T> target(object);
            return EventHandler(IdentityOf(object), MethodKey::Of(method), [target, method](Args... args) {
                if (T* alive = target.Get()) std::invoke(method, alive, std::forward<Args>(args)...);
            });
        } else {
            return EventHandler(IdentityOf(object), MethodKey::Of(method), [object, method](Args... args) {
                std::invoke(method, object, std::forward<Args>(args)...);
            });
        }
    }

    // A callable that is not a member function (a lambda, say), named by an owner token and a tag:
    // it is equal to another such handler with the same owner and tag.
    static EventHandler Owned(const void* owner, Function function, uint64_t tag = 0) {
        return EventHandler(owner, MethodKey::OfTag(tag), std::move(function));
    }

    bool operator==(const EventHandler& other) const { return owner == other.owner && key == other.key; }

    void operator()(Args... args) const { function(std::forward<Args>(args)...); }

private:
    // The member-function pointer's own bytes plus its type: member pointers only compare within one
    // type, and the type keeps a method of one class from matching a same-looking one of another.
    struct MethodKey {
        const std::type_info* type = nullptr;  // null for tagged callables
        std::array<std::byte, 32> bytes{};

        template <class M>
        static MethodKey Of(M method) {
            static_assert(sizeof(M) <= sizeof(bytes), "member pointer larger than expected");
            MethodKey key;
            key.type = &typeid(M);
            std::memcpy(key.bytes.data(), &method, sizeof(M));
            return key;
        }
        static MethodKey OfTag(uint64_t tag) {
            MethodKey key;
            std::memcpy(key.bytes.data(), &tag, sizeof(tag));
            return key;
        }
        bool operator==(const MethodKey& other) const {
            bool sameType = type == other.type || (type && other.type && *type == *other.type);
            return sameType && bytes == other.bytes;
        }
    };

    // The most derived object's address, so subscribing from a base-class method and unsubscribing
    // from a derived one (or the other way round) still matches.
    template <class T>
    static const void* IdentityOf(const T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(object);
        } else {
            return static_cast<const void*>(object);
        }
    }

    EventHandler(const void* ownerIn, MethodKey keyIn, Function functionIn)
        : owner(ownerIn), key(keyIn), function(std::move(functionIn)) {}

    const void* owner = nullptr;
    MethodKey key;
    Function function;
};

class GameEventPublisher;

// The subscribers of one event. Every change builds a new list and swaps it in whole, and a raise
// walks the list it read when it began: a handler that subscribes or unsubscribes (itself or
// another) while being called changes the next raise, never the one in progress.
template <class Handler>
class ObserverList;

template <class... Args>
class ObserverList<EventHandler<Args...>> {
public:
    using Handler = EventHandler<Args...>;
    using Function = typename Handler::Function;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // Appends; the same handler subscribed twice is called twice.
    void Subscribe(Handler handler) {
        Change([&handler](std::vector<Handler>& list) {
            list.push_back(handler);
            return true;
        });
    }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void Subscribe(T* object, M method) { Subscribe(Handler::Bind(object, method)); }
    void Subscribe(const void* owner, Function function, uint64_t tag = 0) {
        Subscribe(Handler::Owned(owner, std::move(function), tag));
    }

    // Removes the most recent equal subscription; a handler that is not subscribed changes nothing.
    void Unsubscribe(const Handler& handler) {
        Change([&handler](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == handler) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void Unsubscribe(T* object, M method) { Unsubscribe(Handler::Bind(object, method)); }
    void Unsubscribe(const void* owner, uint64_t tag = 0) { Unsubscribe(Handler::Owned(owner, nullptr, tag)); }

    size_t Count() const {
        auto list = handlers.load();
        return list ? list->size() : 0;
    }
    bool IsEmpty() const { return Count() == 0; }

private:
    // Only the hub raises, through its named raise methods; the ads manager keeps lists of its own.
    friend class GameEventPublisher;
    friend class Core::Ads::AdsManager;

    void Raise(Args... args) const {
        auto list = handlers.load();  // read once; this snapshot stays alive for the whole raise
        if (!list || list->empty()) return;
        for (const Handler& handler : *list) handler(args...);
    }

    // Everything runs on the main thread, but the swap is still a compare-and-swap retried until it
    // lands, so no reader can ever see a list half-changed.
    template <class Edit>
    void Change(Edit edit) {
        auto current = handlers.load();
        for (;;) {
            auto next =
                current ? std::make_shared<std::vector<Handler>>(*current) : std::make_shared<std::vector<Handler>>();
            if (!edit(*next)) return;
            std::shared_ptr<const std::vector<Handler>> replacement = std::move(next);
            if (handlers.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const std::vector<Handler>>> handlers;
};

// The hub through which the game's parts tell each other that something happened. A part with news
// calls the raise method; every subscriber of that event is called at once, in subscription order.
//
//   void FooterUi::Start() {
//     GameEventPublisher::Instance()->NotifyOnLevelStartedObservers.Subscribe(this, &FooterUi::InitializePowerUps);
//   }
//   void FooterUi::OnDestroy() {
//     if (auto* hub = GameEventPublisher::Instance())
//       hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &FooterUi::InitializePowerUps);
//   }
//
// One hub lives on a node of the first scene and survives every scene change; a later copy destroys
// itself on Awake. Instance() is never cleared by the game; it reads null only once the hub object is
// really gone (a torn-down runtime), never dangles.
class GameEventPublisher : public Engine::Component {
public:
    using OnScreenWillDisappear = EventHandler<Enums::ScreenType>;
    using OnScreenWillAppear = EventHandler<Enums::ScreenType>;
    using OnPlayerDataIsSet = EventHandler<>;
    using OnPlayerDataIsChanged = EventHandler<>;
    using OnLevelWillStart = EventHandler<const Models::Level&>;
    using OnLevelStarted = EventHandler<const Models::Level&>;
    using OnLevelFinished = EventHandler<const Models::Level&>;
    using OnLevelWillQuit = EventHandler<>;
    using OnLevelQuit = EventHandler<>;
    using OnThemeChanged = EventHandler<int, bool>;
    using OnLetterBoxThemeChanged = EventHandler<>;
    using OnSelectedWordChanged = EventHandler<const std::string&>;
    using OnPlayerStartedOrStoppedTouching = EventHandler<bool>;
    using OnWordSolved = EventHandler<>;
    using OnPowerUpButtonTapped = EventHandler<Enums::PowerUpType>;
    using OnPowerUpUsed = EventHandler<Enums::PowerUpType>;
    using OnRewardClaimed = EventHandler<>;
    using OnBoardShuffled = EventHandler<>;
    using OnDailyPuzzleStarted = EventHandler<>;
    using OnDailyPuzzleFinished = EventHandler<>;
    using OnDailyPuzzleQuited = EventHandler<>;
    using OnDestroyActiveLoadingSpinner = EventHandler<>;
    using OnDialogStarted = EventHandler<>;
    using OnBravoTriggered = EventHandler<Interfaces::IBravoCelebrationCallback*>;
    using FlyingWordSlotReachedBrain = EventHandler<int>;
    using OnBackButtonTapped = EventHandler<>;
    using OnBrainClaimed = EventHandler<bool /*showBrainProgress*/, bool /*brainUnlocked*/>;
    using OnTicketConsumed = EventHandler<>;
    using OnTicketEarnedByAd = EventHandler<>;
    using OnBrainStartedFlying = EventHandler<float /*waitAmount*/>;

    // What every BrainStartedFlying observer is told to wait, in seconds.
    static constexpr float kBrainFlyingWaitAmount = 1.1f;

    // The live hub, or null before the first one woke (or after its runtime was torn down).
    static GameEventPublisher* Instance();

    void Awake() override;

    // ---- raise methods ----
    void ScreenWillDisappear(Enums::ScreenType screenType);
    void ScreenWillAppear(Enums::ScreenType screenType);
    void PlayerDataIsSet();
    void PlayerDataIsChanged();
    void LevelWillStart(const Models::Level& level);
    void LevelStarted(const Models::Level& level);
    void LevelFinished(const Models::Level& level);
    void LevelWillQuit();
    void LevelQuited();
    void ThemeChanged(int themeId, bool playSound);
    void LetterBoxThemeChanged();
    void SelectedWordChanged(const std::string& word);
    void PlayerStartedOrStoppedTouching(bool isTouching);
    void WordSolved();
    void PowerUpButtonTapped(Enums::PowerUpType type);
    // A hint, shuffle or reveal was really spent (paid for or free), not just tapped.
    void PowerUpUsed(Enums::PowerUpType type);
    void RewardClaimed();
    void BoardShuffled();
    void DailyPuzzleStarted();
    void DailyPuzzleFinished();
    void DailyPuzzleQuited();
    void DestroyActiveLoadingSpinner();
    void DialogStarted();
    // listener: the object the bravo animation calls back when it starts and when it finishes.
    void Bravo(Interfaces::IBravoCelebrationCallback* listener);
    void WordSlotReached(int wordCount);
    void BackButtonTapped();
    // Observers also get brainUnlocked, which is always true.
    void BrainClaimed(bool showBrainProgress);
    void TicketConsumed();
    void TicketEarnedByAd();
    // Observers get waitAmount = kBrainFlyingWaitAmount.
    void BrainStartedFlying();

    // ---- observer lists ----
    ObserverList<OnScreenWillDisappear> NotifyOnScreenWillDisappearObservers;
    ObserverList<OnScreenWillAppear> NotifyOnScreenWillAppearObservers;
    ObserverList<OnPlayerDataIsSet> NotifyOnPlayerDataIsSetObservers;
    ObserverList<OnPlayerDataIsChanged> NotifyOnPlayerDataIsChangedObservers;
    ObserverList<OnLevelWillStart> NotifyOnLevelWillStartObservers;
    ObserverList<OnLevelStarted> NotifyOnLevelStartedObservers;
    ObserverList<OnLevelFinished> NotifyOnLevelFinishedObservers;
    ObserverList<OnLevelWillQuit> NotifyOnLevelWillQuitObservers;
    ObserverList<OnLevelQuit> NotifyOnLevelQuitObservers;
    ObserverList<OnThemeChanged> NotifyOnThemeChangedObservers;
    ObserverList<OnLetterBoxThemeChanged> NotifyOnLetterBoxThemeChangedObservers;
    ObserverList<OnSelectedWordChanged> NotifyOnSelectedWordChangedObservers;
    ObserverList<OnPlayerStartedOrStoppedTouching> NotifyOnPlayerStartedOrStoppedTouchingObservers;
    ObserverList<OnWordSolved> NotifyOnWordSolvedObservers;
    ObserverList<OnPowerUpButtonTapped> NotifyOnPowerUpButtonTappedObservers;
    ObserverList<OnPowerUpUsed> NotifyOnPowerUpUsedObservers;
    ObserverList<OnRewardClaimed> NotifyOnRewardClaimedObservers;
    ObserverList<OnBoardShuffled> NotifyOnBoardShuffledObservers;
    ObserverList<OnDailyPuzzleStarted> NotifyOnDailyPuzzleStartedObservers;
    ObserverList<OnDailyPuzzleFinished> NotifyOnDailyPuzzleFinishedObservers;
    ObserverList<OnDailyPuzzleQuited> NotifyOnDailyPuzzleQuitedObservers;
    ObserverList<OnDestroyActiveLoadingSpinner> NotifyOnDestroyActiveLoadingSpinnerObservers;
    ObserverList<OnDialogStarted> NotifyOnDialogStartedObservers;
    ObserverList<OnBravoTriggered> NotifyOnBravoTriggeredListeners;
    ObserverList<FlyingWordSlotReachedBrain> NotifyOnWordSlotReachedBrainObservers;
    ObserverList<OnBackButtonTapped> NotifyOnbackButtonTappedObservers;
    ObserverList<OnBrainClaimed> NotifyOnBrainClaimedObservers;
    ObserverList<OnTicketConsumed> NotifyOnTicketConsumedObservers;
    ObserverList<OnTicketEarnedByAd> NotifyOnTicketEarnedByAdObservers;
    ObserverList<OnBrainStartedFlying> NotifyOnBrainStartedFlyingObservers;
};

}  // namespace Core::Logic
