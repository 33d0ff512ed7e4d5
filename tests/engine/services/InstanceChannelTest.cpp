#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/services/InstanceChannel.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::InstanceChannel;

TEST(InstanceChannelTest, MessagesReachTheListenerAndOversizedOnesAreNotSent) {
    Engine::Testing::TempFolder folder;
    const auto socket = folder / InstanceChannel::kSocketName;
    std::string error;
    EXPECT_FALSE(InstanceChannel::Send(socket, "vokarinpromo://coins/5", &error));  // nobody listens yet
    auto channel = InstanceChannel::Listen(socket, &error);
    ASSERT_TRUE(channel) << error;
    EXPECT_TRUE(channel->Poll().empty());
    ASSERT_TRUE(InstanceChannel::Send(socket, "vokarinpromo://coins/5", &error)) << error;
    ASSERT_TRUE(InstanceChannel::Send(socket, "vokarinpromo://powerup/hint/2", &error)) << error;
    EXPECT_FALSE(InstanceChannel::Send(socket, std::string(InstanceChannel::kMaxMessageBytes + 1, 'x')));
    EXPECT_EQ(channel->Poll(), (std::vector<std::string>{"vokarinpromo://coins/5", "vokarinpromo://powerup/hint/2"}));
    channel.reset();
    EXPECT_FALSE(std::filesystem::exists(socket));  // the listener takes its socket away with it
}

TEST(InstanceChannelTest, OnlyAStaleSocketOfOursIsReplacedInAPrivateFolder) {
    Engine::Testing::TempFolder folder;
    const auto socket = folder / InstanceChannel::kSocketName;
    // A socket left behind by a copy that died (bound, never unlinked).
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::string error;
    EXPECT_TRUE(InstanceChannel::Listen(socket, &error)) << error;

    // Anything that is not a socket stays where it is.
    std::ofstream(socket) << "not a socket";
    EXPECT_FALSE(InstanceChannel::Listen(socket, &error));
    EXPECT_TRUE(std::filesystem::is_regular_file(socket));
    std::filesystem::remove(socket);

    // A folder others may write to could hold anybody's socket: no listening, no sending.
    ::chmod(folder.Path().c_str(), 0777);
    EXPECT_FALSE(InstanceChannel::Listen(socket, &error));
    EXPECT_FALSE(InstanceChannel::Send(socket, "vokarinpromo://coins/5", &error));
}

}  // namespace
