#include "core/audio/SoundSynth.h"

#include <functional>
#include <memory>
#include <string>

#include "core/audio/SoundSynthClips.h"
#include "core/audio/SynthDsp.h"

namespace Core::Audio {

using namespace Dsp;
using namespace SynthClips;

namespace {

// ---------------------------------------------------------------------------------------------
// The catalogue.

struct Recipe {
    ClipInfo info;
    std::function<Buffer()> make;
    float peak = 0.89f;
};

std::string_view Intern(std::string text) {
    // Names made from an index live for the whole run in this table.
    static std::vector<std::unique_ptr<std::string>> names;
    names.push_back(std::make_unique<std::string>(std::move(text)));
    return *names.back();
}

std::vector<Recipe> BuildRecipes() {
    std::vector<Recipe> r;
    auto add = [&r](std::string_view name, float volume, float seconds, std::string_view character,
                    std::function<Buffer()> make, float peak = 0.89f) {
        r.push_back({{name, volume, seconds, character}, std::move(make), peak});
    };

    add("ButtonClick", 0.6f, 0.08f, "short soft wooden tock", ButtonClick, 0.8f);
    add("TopicPreview", 0.7f, 0.9f, "airy rising whoosh that lands on two soft bells", TopicPreview);
    add("WrongAttempt", 0.6f, 0.4f, "gentle falling two-note 'uh-oh', muted and round", WrongAttempt, 0.8f);
    add("ExtraWord", 0.65f, 0.6f, "quick rising marimba 'ta-ding' with a soft bell: an extra word found", ExtraWord);
    add("DictionaryMaster", 0.7f, 0.55f, "bright pop opening into a quick C-major chime", DictionaryMaster);
    add("Instruction", 0.6f, 0.75f, "vibraphone 'ding-dong' (E6 then C6) with a slow tremolo", Instruction);
    add("RewardDialog", 0.7f, 1.0f, "shimmering rising bell arpeggio over a soft swell", RewardDialog);
    add("SliderProgress", 0.55f, 0.8f, "soft rising tone with marimba ticks climbing the scale", SliderProgress);
    add("NotEnoughCoin", 0.6f, 0.42f, "low muffled 'bonk-bonk', a polite no", NotEnoughCoin, 0.8f);
    add("Shuffle", 0.7f, 0.55f, "card riffle: a flurry of papery ticks between two soft thumps", Shuffle);
    add("CoinEarn", 0.6f, 0.5f, "classic two-step coin 'ka-ching' (B5 to E6)", CoinEarn, 0.8f);
    add("BoardOpening", 0.65f, 1.0f, "marimba glissando up the pentatonic scale as the board builds", BoardOpening);
    add("WhoopDictionaryMaster", 0.6f, 0.5f, "playful upward whistle-whoop with a little wobble",
        WhoopDictionaryMaster);
    add("FinishNextButton", 0.7f, 0.4f, "bubbly pop with a high chime on top", FinishNextButton);
    add("CorrectWhoop", 0.6f, 0.45f, "upward swoosh of air with a faint rising tone", CorrectWhoop);
    add("CorrectPop", 0.7f, 0.16f, "round bright pop dropping an octave", CorrectPop);
    add("ThemeChange", 0.6f, 1.2f, "magical harp sweep up two octaves with sparkling bells", ThemeChange);
    add("DailyHeaderSlide", 0.55f, 0.55f, "soft falling slide of air", DailyHeaderSlide);
    add("DailyHeaderPop", 0.6f, 0.14f, "small upward bubble pop", DailyHeaderPop);
    add("VictoryUnlock", 0.7f, 1.2f, "short brass fanfare G-C-E into a held C-major chord", VictoryUnlock);
    add("CelebrationStarFade", 0.55f, 0.9f, "high twinkles falling down the scale with echoes", CelebrationStarFade);
    add("HintSound", 0.65f, 0.65f, "magical 'bling': two shimmering bells a fifth apart", HintSound);
    add("Reveal", 0.65f, 1.0f, "sweeping shimmer rising into a bright bell chord", Reveal);
    add("PremiumFinishedDrums", 0.7f, 1.2f, "accelerating snare roll ending on a kick and crash", PremiumFinishedDrums);
    add("BonusCoinPot1", 0.6f, 1.0f, "a pot of coins: a shower of metallic pings", BonusCoinPot);
    add("RewardX2Counter", 0.6f, 1.0f, "fast counter ticks climbing semitones to a ding", RewardX2Counter);
    add("WordExplosion", 0.55f, 0.6f, "soft burst of air with a low thump and a glint", WordExplosion);
    add("Sparkle", 0.55f, 0.75f, "glittering scatter of tiny high bells", Sparkle);
    add("RewardIntro", 0.65f, 1.1f, "warm swelling chord crowned by two bells", RewardIntro);
    add("BravoGreeting", 0.8f, 1.2f, "cheerful 'ta-da-da-daa' on marimba with a brass chord", BravoGreeting);
    for (int i = 1; i <= 3; ++i)
        add(Intern("BrainCheckpointPop" + std::to_string(i)), 0.65f, 0.2f,
            i == 1   ? "bubble pop on C"
            : i == 2 ? "bubble pop on E"
                     : "bubble pop on G",
            [i] { return BrainCheckpointPop(i - 1); });
    for (int i = 1; i <= 10; ++i)
        add(
            Intern("Blob" + std::to_string(i)), 0.5f, 0.12f, "water-drop blip, one pentatonic step higher per letter",
            [i] { return Blob(i); }, 0.8f);
    for (int i = 1; i <= 10; ++i)
        add(Intern("Combo" + std::to_string(i)), 0.65f, 0.5f, "bell note climbing with the streak, richer as it grows",
            [i] { return Combo(i); });
    add("BrainAppearance", 0.65f, 1.2f, "deep swell gliding up under a warm chord, glassy sparkles climbing",
        BrainAppearance);
    add("BrainBreak", 0.6f, 0.6f, "glassy crack with a crystal ring", BrainBreak);
    add("BrainVictory", 0.7f, 1.2f, "triumphant brass chord swell with bells", BrainVictory);
    add("BrainCounter", 0.5f, 1.2f, "steady two-tone counting ticks", BrainCounter, 0.8f);
    return r;
}

std::vector<Recipe> BuildFireworkRecipes() {
    std::vector<Recipe> r;
    r.push_back(
        {{"Firework1", 0.5f, 1.0f, "rising whistle, boom and a crackling tail"}, [] { return Firework(1); }, 0.85f});
    r.push_back({{"Firework2", 0.5f, 0.9f, "close boom with a long crackle"}, [] { return Firework(2); }, 0.85f});
    r.push_back(
        {{"Firework3", 0.5f, 1.1f, "triple pop-pop-pop with glittering bells"}, [] { return Firework(3); }, 0.85f});
    return r;
}

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = BuildRecipes();
    return recipes;
}

const std::vector<Recipe>& FireworkRecipes() {
    static const std::vector<Recipe> recipes = BuildFireworkRecipes();
    return recipes;
}

const Recipe* FindRecipe(std::string_view name) {
    for (const auto* list : {&Recipes(), &FireworkRecipes()})
        for (const Recipe& recipe : *list)
            if (recipe.info.name == name) return &recipe;
    return nullptr;
}

SynthClip Render(const Recipe& recipe) {
    DenormalGuard denormals;
    RenderLimit limit(Frames(recipe.info.seconds));
    Buffer buffer = recipe.make();
    FinishClip(buffer, recipe.info.seconds, recipe.peak);
    SynthClip clip;
    clip.name = std::string(recipe.info.name);
    clip.samples = std::move(buffer);
    return clip;
}

std::vector<ClipInfo> InfosOf(const std::vector<Recipe>& recipes) {
    std::vector<ClipInfo> infos;
    infos.reserve(recipes.size());
    for (const Recipe& recipe : recipes) infos.push_back(recipe.info);
    return infos;
}

}  // namespace

double SynthClip::Seconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0;
    return static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
}

const std::vector<ClipInfo>& SoundSynth::Catalogue() {
    static const std::vector<ClipInfo> infos = InfosOf(Recipes());
    return infos;
}

const std::vector<ClipInfo>& SoundSynth::FireworkCatalogue() {
    static const std::vector<ClipInfo> infos = InfosOf(FireworkRecipes());
    return infos;
}

const ClipInfo* SoundSynth::Find(std::string_view name) {
    for (const auto* list : {&Catalogue(), &FireworkCatalogue()})
        for (const ClipInfo& info : *list)
            if (info.name == name) return &info;
    return nullptr;
}

SynthClip SoundSynth::RenderClip(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    if (!recipe) return {};
    return Render(*recipe);
}

std::vector<SynthClip> SoundSynth::RenderAllClips() {
    std::vector<SynthClip> clips;
    clips.reserve(Recipes().size() + FireworkRecipes().size());
    for (const auto* list : {&Recipes(), &FireworkRecipes()})
        for (const Recipe& recipe : *list) clips.push_back(Render(recipe));
    return clips;
}

}  // namespace Core::Audio
