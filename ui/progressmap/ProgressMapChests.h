#pragma once

namespace Core::Ui {

// The chests of the progress map on screen, put away while a dialog covers them and shown again
// after. The map installs itself while it exists; the dialogs ask Current() and do nothing
// without one.
class IProgressMapChests {
public:
    virtual ~IProgressMapChests() = default;
    virtual void ShowChests() = 0;
    virtual void HideChests() = 0;
    // After the chest's instruction bubble: the chest back where the bubble found it.
    virtual void RestoreChestAfterInstruction() = 0;

    static IProgressMapChests* Current() { return current; }
    static void Install(IProgressMapChests* chests) { current = chests; }
    // Only the installed one is removed: a late destructor never clears its successor.
    static void Uninstall(IProgressMapChests* chests) {
        if (current == chests) current = nullptr;
    }

private:
    static inline IProgressMapChests* current = nullptr;
};

}  // namespace Core::Ui
