#pragma once

#include "core/localization/StringKeys.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Core::Localization {

// Puts a keyed interface text into the label on its node when it starts, and again whenever the
// language changes while it lives (a language change restarts the game, but a label on an object that
// survives the restart would otherwise keep the old language).
class StringSetter : public Engine::Component {
public:
    // Both fixed when the screen is built.
    Enums::StringKeys key = Enums::StringKeys::AYARLAR;
    // The label reads markup (<b>, <color>) or shows its text as it is.
    bool isRichTextLabel = true;

    StringSetter() = default;
    explicit StringSetter(Enums::StringKeys keyIn, bool richText = true) : key(keyIn), isRichTextLabel(richText) {}

    void Start() override;
    void OnDestroy() override;

    // Writes the key's text into the label now.
    void Apply();

    // The key whose text a setter of key shows: the free-coins button keeps its old reward key but
    // shows the free-coins text.
    static Enums::StringKeys DisplayedKey(Enums::StringKeys key);

private:
    int listenerToken = 0;
};

}  // namespace Core::Localization
