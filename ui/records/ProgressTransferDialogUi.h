#pragma once

#include <filesystem>
#include <optional>

#include "core/transfer/ProgressFile.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
}

namespace Core::Ui {

class DialogFadeInOutHandler;

// The dialog behind the Settings buttons "Export progress" and "Import progress".
//
// Export writes the progress file at once (ProgressFile's default place) and says where it went.
// Import reads that file; a refused file is explained and nothing changes; an accepted one is
// shown beside the current progress, value by value, and replaces it only on "Import". After an
// import the game restarts from its start-up scene, like a language change, so every screen shows
// the new progress.
class ProgressTransferDialogUi : public Engine::Component {
public:
    static constexpr const char* kTemplateName = "ProgressTransferDialog";
    enum class Mode { Export, Import };

    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Queues the dialog (registering its template on first use); file defaults to DefaultFilePath.
    static Engine::Node* Open(Mode mode, std::optional<std::filesystem::path> file = std::nullopt);
    // The two Settings buttons side by side at position in the settings body; each closes the
    // settings dialog (through its fader) and opens this one.
    static void AddSettingsButtons(Engine::Node* body, Engine::Vec2 position, DialogFadeInOutHandler* settingsFader);

    DialogFadeInOutHandler* fader = nullptr;
    Engine::Node* content = nullptr;
    Engine::Node* title = nullptr;

    void Start() override;
    void Run(Mode mode, const std::filesystem::path& file);

    void ImportTapped();
    void CloseTapped();

private:
    void ShowInfo(const char* sprite, const std::string& message, const std::string& detail, bool restartOnOk);
    void ShowConfirm(const Transfer::ProgressSnapshot& now, const Transfer::ProgressSnapshot& incoming);
    void ClearContent();

    std::optional<Transfer::ProgressSnapshot> pending;
    std::filesystem::path file;
    bool restartWhenClosed = false;
    bool closing = false;
};

}  // namespace Core::Ui
