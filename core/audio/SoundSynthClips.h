#pragma once

// The recipes of the named clips: each returns the raw mix, which the catalogue trims, cleans and
// levels. Indexed clips (a step of a scale, a streak, a variant) take their index.

#include "core/audio/SynthDsp.h"

namespace Core::Audio::SynthClips {

// Interface, board and reward sounds.
Dsp::Buffer ButtonClick();
Dsp::Buffer TopicPreview();
Dsp::Buffer WrongAttempt();
Dsp::Buffer ExtraWord();
Dsp::Buffer DictionaryMaster();
Dsp::Buffer Instruction();
Dsp::Buffer RewardDialog();
Dsp::Buffer SliderProgress();
Dsp::Buffer NotEnoughCoin();
Dsp::Buffer Shuffle();
Dsp::Buffer CoinEarn();
Dsp::Buffer BoardOpening();
Dsp::Buffer WhoopDictionaryMaster();
Dsp::Buffer FinishNextButton();
Dsp::Buffer CorrectWhoop();
Dsp::Buffer CorrectPop();
Dsp::Buffer ThemeChange();
Dsp::Buffer DailyHeaderSlide();
Dsp::Buffer DailyHeaderPop();
Dsp::Buffer VictoryUnlock();
Dsp::Buffer CelebrationStarFade();
Dsp::Buffer HintSound();
Dsp::Buffer Reveal();
Dsp::Buffer PremiumFinishedDrums();
Dsp::Buffer BonusCoinPot();
Dsp::Buffer RewardX2Counter();
Dsp::Buffer WordExplosion();
Dsp::Buffer Sparkle();
Dsp::Buffer RewardIntro();
Dsp::Buffer BravoGreeting();
Dsp::Buffer Blob(int index);
Dsp::Buffer Combo(int index);

// The brain challenge.
Dsp::Buffer BrainCheckpointPop(int index);
Dsp::Buffer BrainAppearance();
Dsp::Buffer BrainBreak();
Dsp::Buffer BrainVictory();
Dsp::Buffer BrainCounter();

// Fireworks: variants 1 to 3 are three different bursts.
Dsp::Buffer Firework(int variant);

}  // namespace Core::Audio::SynthClips
