#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class InputField;
class Node;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The developer's hidden setter: a number field that either moves the player to a level (debug
// builds) or, given one of the variant codes, forces an experiment variant on this device.
class CustomLevelSetterUi : public Engine::Component {
public:
    struct VariantCode {
        int code;
        std::string_view preferenceKey;
        std::string_view value;
        std::string_view toast;
    };
    // Seven-digit codes known only to the team; each forces one variant.
    static const std::array<VariantCode, 10> kVariantCodes;

    // The "CustomLevelSetterDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::InputField* numberField = nullptr;
    Engine::Button* confirmButton = nullptr;
    Engine::Button* exitButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void LevelChangerButtonTapped();
    void ExitButtonTapped();

    // The whole number the text spells, or nothing with *error saying why.
    static std::optional<int> ParseWholeNumber(std::string_view text, std::string* error);
    static const VariantCode* FindVariant(int code);

private:
    void Close();
    bool closing = false;
};

}  // namespace Core::Ui
