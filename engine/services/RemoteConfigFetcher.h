#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine {

// What one remote-configuration fetch came to.
struct RemoteConfigFetchResult {
    enum class Status {
        Ok,        // the body was a JSON object; its string values are in `values`
        Failed,    // answered within the limit, but unusable (transfer error, HTTP status, size, JSON)
        TimedOut,  // no answer within the limit; whatever comes later is dropped
    };
    Status status = Status::Failed;
    std::map<std::string, std::string> values;
    // Keys of the body whose values were not strings; they are left out of `values`.
    std::vector<std::string> skippedKeys;
    // Why it failed or timed out, in one line; empty for Ok.
    std::string error;
};

// The production limit: the game waits this long for the first launch's configuration.
inline constexpr std::chrono::milliseconds kRemoteConfigTimeLimit{5000};
inline constexpr std::chrono::milliseconds kRemoteConfigConnectTimeLimit{3000};
// A configuration is a handful of short strings; anything near this size is not one.
inline constexpr size_t kRemoteConfigMaxResponseBytes = 64 * 1024;

struct RemoteConfigFetchOptions {
    std::chrono::milliseconds timeLimit = kRemoteConfigTimeLimit;
    // Kept within timeLimit.
    std::chrono::milliseconds connectTimeLimit = kRemoteConfigConnectTimeLimit;
    size_t maxResponseBytes = kRemoteConfigMaxResponseBytes;
};

// Fetches a remote configuration document (a JSON object of string values) from an http, https or
// file URL on a worker thread, under a hard time limit.
//
// Start() hands the transfer to the worker and returns at once; the main thread calls Poll() from
// its frame loop, which never blocks and yields the result exactly once: the worker's answer when
// it came within the limit, or TimedOut as soon as the limit has passed. An answer that arrives
// after the limit is ignored and the transfer is abandoned. Destroying the fetcher abandons a
// running transfer and waits only for the worker to notice (a few tens of milliseconds).
//
// The URL comes from the command line or a settings file, so what it may reach is fenced in: only
// the three schemes, redirects only to http and https (never to file), at most a few of them, and
// a response size cap. TLS certificates are checked as usual.
class RemoteConfigFetcher {
public:
    using Clock = std::chrono::steady_clock;
    using Options = RemoteConfigFetchOptions;

    static constexpr std::chrono::milliseconds kTimeLimit = kRemoteConfigTimeLimit;
    static constexpr size_t kMaxResponseBytes = kRemoteConfigMaxResponseBytes;
    static constexpr long kMaxRedirects = 3;

    RemoteConfigFetcher() = default;
    ~RemoteConfigFetcher();
    RemoteConfigFetcher(const RemoteConfigFetcher&) = delete;
    RemoteConfigFetcher& operator=(const RemoteConfigFetcher&) = delete;

    // Starts the fetch. False, with nothing started, for an empty URL, a scheme other than http,
    // https or file, or when a fetch was already started on this object; *error says why.
    bool Start(std::string url, Options options = {}, std::string* error = nullptr);

    // Main thread, every frame: the result once it is known (exactly once), otherwise nothing.
    std::optional<RemoteConfigFetchResult> Poll();

    bool WasStarted() const { return shared != nullptr; }
    // Started and no result handed out yet.
    bool IsPending() const { return shared != nullptr && !delivered; }
    const Options& GetOptions() const { return options; }

    // True for http://, https:// and file:// URLs (scheme case-insensitive).
    static bool IsSupportedUrl(std::string_view url);

    // Reads a configuration body: a JSON object; string values are kept, other values are listed
    // in skippedKeys. False (with *error) when the text is not JSON or not an object.
    static bool ParseBody(std::string_view body, std::map<std::string, std::string>& values,
                          std::vector<std::string>& skippedKeys, std::string* error = nullptr);

private:
    struct Shared;
    void Abandon();

    std::shared_ptr<Shared> shared;
    std::thread worker;
    Options options;
    Clock::time_point deadline{};
    bool delivered = false;
};

}  // namespace Engine
