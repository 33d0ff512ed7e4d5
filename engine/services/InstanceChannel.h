#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A small local socket through which a second start of the game hands a message (a promotional
// link opened in a browser) to the copy that is already running, instead of opening a window of
// its own. The socket lives in the player's data folder; only the same user can talk to it: the
// folder and the socket must belong to that user, and every peer's credentials are checked.
class InstanceChannel {
public:
    static constexpr const char* kSocketName = "vokarin.sock";
    // Longer messages are not ours; a link is far shorter.
    static constexpr size_t kMaxMessageBytes = 1024;

    // Starts listening at socketPath. Call only while holding the data folder's lock: a socket
    // file left there by a copy that died is ours to replace. Null (and *error) when it cannot.
    static std::unique_ptr<InstanceChannel> Listen(const std::filesystem::path& socketPath,
                                                   std::string* error = nullptr);

    // Hands message to the copy listening at socketPath; false when none answers.
    static bool Send(const std::filesystem::path& socketPath, std::string_view message, std::string* error = nullptr);

    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The messages that arrived since the last call; never blocks.
    std::vector<std::string> Poll();

private:
    InstanceChannel(int fd, std::filesystem::path path);
    int fd = -1;
    std::filesystem::path path;
};

}  // namespace Engine
