#pragma once

#include <string>

#include "engine/services/Audio.h"

namespace Core::Models {

// One named sound of the audio manager: the clip it plays, how loud and how high, and the voice of
// its latest play (so it can be faded or stopped while it sounds).
struct Sound {
    std::string name;
    std::string clip;  // the clip's name in the audio service
    float volume = 1.0f;
    float pitch = 1.0f;
    Engine::VoiceId source = Engine::kNoVoice;
};

}  // namespace Core::Models
