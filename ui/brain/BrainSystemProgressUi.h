#pragma once

#include <optional>
#include <string>

#include "core/interfaces/IBrainAnimationCallback.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "ui/brain/BrainArt.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

// One brain as the finish screen draws it: the dark picture of the rank, the coloured one filled
// from the bottom up to the player's progress, a light line on the fill's edge and a shine, both
// kept inside the brain's silhouette, and a burst of sparks. The brain map gets a copy of it.
struct BrainPicture {
    Engine::Node* root = nullptr;
    Engine::FadeGroup* group = nullptr;
    Engine::Image* halo = nullptr;
    Engine::Image* darkBrain = nullptr;
    Engine::Image* colouredBrain = nullptr;
    Engine::Node* silhouette = nullptr;  // carries the mask; the line and the shine live in it
    Engine::Image* fillLine = nullptr;
    Engine::Image* shine = nullptr;
    Engine::ParticleEmitter* particles = nullptr;
    BrainArt::FillOffsets offsets;

    static BrainPicture Build(Engine::Node* parent, const std::string& name);
    // Pictures of the rank; the fill keeps its amount.
    void ShowRank(int rank);
    // The edge of the fill: height x fill - height / 2; it fades out at the brain's bottom and top,
    // where there is no edge to show.
    void PlaceFillLine();
    // A band of light sweeps across both brains.
    void Shine();
    // The same rank and fill in a new group under parent, at the same place on the canvas.
    BrainPicture CopyTo(Engine::Node* parent, int rank) const;
};

// The brain-rank view of the finish screen. After a level that earns a brain animation the brain of
// the rank being worked toward rises into the middle, the level's words fly into it one by one
// (each a pop, a sound and a pulse) and its fill climbs; after a checkpoint it settles back to its
// place on the finish panel, after an unlock it hands over to the brain map. On the finish panel
// it shows the progress as it stands (the static view).
class BrainSystemProgressUi : public Engine::Component {
public:
    static constexpr float kDialogBrainContainerScale = 0.8f;
    static constexpr float kStaticStartScale = 0.5f;
    static constexpr float kStaticAppear = 0.35f;
    static constexpr float kAppearanceSoundDelay = 0.2f;
    static constexpr float kEntranceRise = 1000.0f;
    static constexpr float kEntranceMove = 2.0f;
    static constexpr float kEntranceFade = 0.5f;
    static constexpr float kMusicDipVolume = 0.1f;
    static constexpr float kMusicDipTime = 1.0f;
    static constexpr float kPopScale = 1.1f;
    static constexpr float kPopHalf = 0.1f;
    static constexpr float kFillPerWord = 0.1f;
    static constexpr float kCountUp = 1.0f;
    static constexpr float kCopyFade = 0.2f;
    static constexpr float kShineWait = 0.4f;
    static constexpr float kReturnWait = 0.8f;
    static constexpr float kReturnMove = 0.8f;
    static constexpr float kReturnExtraDelay = 0.5f;
    static constexpr float kRankTextFade = 0.2f;
    // The words land about 2 s after the fill is set up; a finish whose words never arrive (no
    // slots on screen) fills without them rather than waiting for ever.
    static constexpr float kArrivalTimeout = 3.5f;
    // Where the texts stand while the brain is in the middle.
    static constexpr Engine::Vec2 kPercentageCentre{0.0f, -200.0f};
    static constexpr Engine::Vec2 kTitleCentre{0.0f, 250.0f};
    static constexpr Engine::Vec2 kRankCentre{0.0f, -300.0f};
    static constexpr Engine::Vec2 kPictureSize{640.0f, 427.0f};

    // The view under parent; home is where the brain stands on the finish panel.
    static BrainSystemProgressUi* Create(Engine::Node* parent, Engine::Vec2 home);
    static BrainSystemProgressUi* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // The level-end fill from percentageFrom to percentageTo (fractions) toward nextBrainRankId.
    void InitializeCheckpoint(Interfaces::IBrainAnimationCallback* listener, bool brainUnlocked, int nextBrainRankId,
                              float percentageFrom, float percentageTo);
    // The static view on the finish panel at fillPercentage.
    void InitializeBrainFill(Interfaces::IBrainAnimationCallback* listener, bool brainUnlocked, int nextBrainRankId,
                             float fillPercentage);
    // A flying word has reached the brain; wordCount words fly in all.
    void AnimateBrainImagesPopping(int wordCount);

    void Show();
    // Stops every running part and hides the view (a new level, the menu).
    void Hide();
    bool IsShown() const;

    // ---- what is on screen ----
    float MaskFill() const;
    const std::string& PercentageShown() const;
    const std::string& TitleShown() const;
    const std::string& RankShown() const;
    int NumberOfWordsThatHaveFlown() const { return numberOfWordsThatHaveFlown; }
    bool BrainFillStarted() const { return brainFillStarted; }
    bool BarFillCompleted() const { return barFillCompleted; }
    Engine::Node* BrainGroup() const;
    Engine::Text* percentageText = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* levelText = nullptr;

private:
    void SetRank(int rank);
    void SetFillFor(float progress);
    void SetPercentageText(float progress);
    void ResetToCentre();
    void StopAll();
    Engine::Routine FillEnding(float fillTime);
    Engine::Routine ArrivalWatchdog();
    Engine::Routine MoveBrainImagesToTheirOriginalPositions(float movement, float wait);

    BrainPicture brain;
    Engine::Node* levelTextNode = nullptr;
    Engine::Node* titleShadow = nullptr;
    Engine::Node* percentageShadow = nullptr;
    Engine::Vec2 groupHome;
    Engine::Vec2 percentageHome;
    Engine::Vec2 titleHome;

    Interfaces::IBrainAnimationCallback* listener = nullptr;
    bool brainUnlocked = false;
    bool lastFillWasUnlock = false;
    int nextBrainRankId = 1;
    float percentageFrom = 0.0f;
    float percentageTo = 0.0f;
    int numberOfWordsThatHaveFlown = 0;
    int totalNumberOfWordsToFly = 0;
    bool checkpointRunning = false;
    bool brainFillStarted = false;
    bool barFillCompleted = false;
    BrainArt::FillOffsets offsets;
    Engine::Tween brainScalePopTween;
    Engine::RoutineHandle ending;
    Engine::RoutineHandle returning;
    Engine::RoutineHandle watchdog;
    // The copy handed to the brain map, until the map takes it.
    Engine::Ref<Engine::Node> handedCopy;
    bool subscribed = false;
};

}  // namespace Core::Ui
