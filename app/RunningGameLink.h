#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class InstanceChannel;
}

namespace App {

// A promotional link opened while the game already runs (the browser starts a second copy, which
// finds the data folder locked) goes to the running copy through the data folder's socket. The
// running copy treats it as outside input: only a link the game's own link parser accepts is
// passed on to the deep-link handler.
class RunningGameLinkInbox {
public:
    // Listens in dataFolder; null when the socket cannot be made (logged; links then only work
    // at start-up).
    static std::unique_ptr<RunningGameLinkInbox> Open(const std::filesystem::path& dataFolder);
    ~RunningGameLinkInbox();

    // Hands the links that arrived since the last frame to the deep-link handler.
    void Deliver();

private:
    explicit RunningGameLinkInbox(std::unique_ptr<Engine::InstanceChannel> channel);
    std::unique_ptr<Engine::InstanceChannel> channel;
};

// True when link is one the game acts on: the link parser accepts it and it holds no control
// characters.
bool IsAcceptableLink(const std::string& link);

// The second copy's side: sends link to the running game; returns the exit status (0 handed
// over, 1 when no running game took it, 2 when the link is not one of ours).
int HandLinkToRunningGame(const std::string& link, const std::filesystem::path& dataFolder);

}  // namespace App
