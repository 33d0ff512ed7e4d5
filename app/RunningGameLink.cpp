/*
 * Passes a link from a second start of the game to the copy already running, over a socket in the
 * data folder. HandLinkToRunningGame sends; RunningGameLinkInbox listens and, once per frame,
 * gives what arrived to the deep-link handler. Both sides apply IsAcceptableLink, so the receiver
 * does not rely on the sender's check.
 */
#include "app/RunningGameLink.h"

#include <cstdio>

#include "device/DeepLinkHandler.h"
#include "engine/core/Log.h"
#include "engine/services/InstanceChannel.h"

namespace App {

bool IsAcceptableLink(const std::string& link) {
    if (link.empty() || link.size() > Engine::InstanceChannel::kMaxMessageBytes) return false;
    // Read as unsigned so that UTF-8 bytes pass: 0xC3 as a signed char would be -61 and count as
    // below 0x20.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7F) return false;
    // The mechanic decides only which power-up a link gives, not whether it is valid.
    return TARVO::Utils::DeepLinkHandler::ParseReward(link, false).has_value();
}

RunningGameLinkInbox::RunningGameLinkInbox(std::unique_ptr<Engine::InstanceChannel> channelIn)
    : channel(std::move(channelIn)) {}

// Defined here, where InstanceChannel is a complete type.
RunningGameLinkInbox::~RunningGameLinkInbox() = default;

std::unique_ptr<RunningGameLinkInbox> RunningGameLinkInbox::Open(const std::filesystem::path& dataFolder) {
    std::string error;
    auto channel = Engine::InstanceChannel::Listen(dataFolder / Engine::InstanceChannel::kSocketName, &error);
    if (!channel) {
        Engine::Log::Info("links opened while the game runs cannot reach it: " + error);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<RunningGameLinkInbox>(new RunningGameLinkInbox(std::move(channel)));
}

void RunningGameLinkInbox::Deliver() {
    for (const std::string& link : channel->Poll()) {
        if (!IsAcceptableLink(link)) {
            Engine::Log::Warn("a link handed over by another start of the game was not one of ours; ignored");
            // Drops this link alone; the others in the batch are still delivered.
            continue;
        }
        TARVO::Utils::DeepLinkHandler::NormalDeepLinkCallback({link, ""});
    }
}

int HandLinkToRunningGame(const std::string& link, const std::filesystem::path& dataFolder) {
    if (!IsAcceptableLink(link)) {
        // Shows at most 200 bytes of a refused link.
        std::fprintf(stderr, "vokarin: \"%s\" is not a Vokarin link\n", link.substr(0, 200).c_str());
        return 2;
    }
    std::string error;
    if (!Engine::InstanceChannel::Send(dataFolder / Engine::InstanceChannel::kSocketName, link, &error)) {
        std::fprintf(stderr, "vokarin: another copy of the game is using \"%s\" but did not take the link: %s\n",
                     dataFolder.c_str(), error.c_str());
        return 1;
    }
    std::printf("The link was handed to the running game.\n");
    return 0;
}

}  // namespace App
