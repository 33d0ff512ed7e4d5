/*
 * Fills a node's label from its key: Start writes the text once and registers a language listener,
 * each later language change runs Apply again, and OnDestroy removes the listener.
 */
#include "core/localization/StringSetter.h"

#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Text.h"

namespace Core::Localization {

Enums::StringKeys StringSetter::DisplayedKey(Enums::StringKeys key) {
    return key == Enums::StringKeys::REWARDED_BUTON_ODUL ? Enums::StringKeys::BEDAVA_ALTIN : key;
}

void StringSetter::Apply() {
    Engine::Text* label = GetComponent<Engine::Text>();
    if (!label) {
        Engine::Log::Warn("StringSetter on \"" + (GetNode() ? GetNode()->Path() : std::string("?")) +
                          "\" has no label to write " + std::string(Enums::StringKeyName(key)) + " into");
        return;
    }
    label->richText = isRichTextLabel;
    // The parameter is empty, so a text with a marker loses it: "Day {0}" would show as "Day ".
    label->SetText(StringService::Get(DisplayedKey(key), ""));
}

void StringSetter::Start() {
    Apply();
    // Held by a weak handle: a setter already gone is skipped, never called.
    Engine::Ref<StringSetter> self(this);
    listenerToken = LanguageManager::AddLanguageListener([self](Enums::GameLanguage) {
        if (StringSetter* setter = self.Get()) setter->Apply();
    });
}

void StringSetter::OnDestroy() {
    // Zero means no listener is registered, as when Start never ran, and clearing the token makes
    // a repeated call harmless.
    if (listenerToken != 0) LanguageManager::RemoveLanguageListener(listenerToken);
    listenerToken = 0;
}

}  // namespace Core::Localization
