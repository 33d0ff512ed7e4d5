#pragma once

namespace Core::Ui {

// Back (Escape, the device's back key) goes to the dialog on top before the screen under it:
// the dialog closes as its own close button would, or a message with a single button ("OK",
// "Claim") as that button would. A dialog with neither (a choice, a celebration) keeps the key,
// so back never leaves a screen with a dialog floating over the next one.
struct DialogBackKey {
    // True when a dialog was open and took the key.
    static bool CloseTopDialog();
};

}  // namespace Core::Ui
