#include "engine/services/RemoteConfigFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#ifndef VOKARIN_VERSION
#define VOKARIN_VERSION "0.0.0"
#endif

namespace Engine {

struct RemoteConfigFetcher::Shared {
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    bool done = false;
    RemoteConfigFetchResult result;
    Clock::time_point finishedAt{};
};

namespace {

using Status = RemoteConfigFetchResult::Status;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

RemoteConfigFetchResult Failure(Status status, std::string error) {
    RemoteConfigFetchResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

struct BodySink {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // anything but `bytes` makes curl stop the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

RemoteConfigFetchResult Transfer(const std::string& url, const RemoteConfigFetcher::Options& options,
                                 const std::atomic<bool>& abandoned) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return Failure(Status::Failed, "could not set up the transfer");

    const long timeLimitMs = static_cast<long>(options.timeLimit.count());
    const long connectMs = static_cast<long>(std::min(options.connectTimeLimit, options.timeLimit).count());

    BodySink sink;
    sink.maxBytes = options.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    // The configuration must be the live one, never a copy some cache along the way kept.
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, HeaderListDeleter> headerList(headers);

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, RemoteConfigFetcher::kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeLimitMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // a worker thread must not get SIGALRM
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vokarin/" VOKARIN_VERSION);

    curl_multi_add_handle(multi.get(), e);
    CURLcode code = CURLE_OK;
    bool finished = false;
    int running = 1;
    // The multi loop wakes at least every 50 ms, so an abandoned fetch lets go of its thread quickly.
    while (!abandoned.load()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            curl_multi_remove_handle(multi.get(), e);
            return Failure(Status::Failed, "transfer loop failed");
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);
    if (!finished) return Failure(Status::TimedOut, "abandoned");

    if (code == CURLE_OPERATION_TIMEDOUT)
        return Failure(Status::TimedOut, "no answer within " + std::to_string(timeLimitMs) + " ms");
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Failure(Status::Failed, "response larger than " + std::to_string(options.maxResponseBytes) + " bytes");
    if (code != CURLE_OK) {
        std::string why = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return Failure(Status::Failed, why);
    }

    const char* scheme = nullptr;
    curl_easy_getinfo(e, CURLINFO_SCHEME, &scheme);
    const bool isHttp = scheme && (std::string_view(scheme) == "HTTP" || std::string_view(scheme) == "HTTPS" ||
                                   std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    if (isHttp) {
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) return Failure(Status::Failed, "HTTP status " + std::to_string(status));
    }

    RemoteConfigFetchResult result;
    std::string parseError;
    if (!RemoteConfigFetcher::ParseBody(sink.body, result.values, result.skippedKeys, &parseError))
        return Failure(Status::Failed, parseError);
    result.status = Status::Ok;
    return result;
}

}  // namespace

RemoteConfigFetcher::~RemoteConfigFetcher() {
    Abandon();
}

void RemoteConfigFetcher::Abandon() {
    if (shared) shared->abandoned = true;
    if (worker.joinable()) worker.join();
}

bool RemoteConfigFetcher::IsSupportedUrl(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool RemoteConfigFetcher::Start(std::string url, Options optionsIn, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (shared) return fail("a fetch was already started");
    if (url.empty()) return fail("no URL");
    if (!IsSupportedUrl(url)) return fail("only http, https and file URLs are fetched");
    if (optionsIn.timeLimit.count() <= 0) return fail("the time limit must be positive");

    InitCurlOnce();
    options = optionsIn;
    shared = std::make_shared<Shared>();
    deadline = Clock::now() + options.timeLimit;
    delivered = false;
    worker = std::thread([state = shared, url = std::move(url), opts = options] {
        RemoteConfigFetchResult result = Transfer(url, opts, state->abandoned);
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
        state->finishedAt = Clock::now();
        state->done = true;
    });
    return true;
}

std::optional<RemoteConfigFetchResult> RemoteConfigFetcher::Poll() {
    if (!shared || delivered) return std::nullopt;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->done) {
            delivered = true;
            // Judged by when the answer came, not by when this frame got round to looking.
            if (shared->finishedAt > deadline && shared->result.status != Status::TimedOut)
                return Failure(Status::TimedOut, "answered after the time limit");
            return std::move(shared->result);
        }
    }
    if (Clock::now() >= deadline) {
        delivered = true;
        shared->abandoned = true;
        return Failure(Status::TimedOut, "no answer within " + std::to_string(options.timeLimit.count()) + " ms");
    }
    return std::nullopt;
}

bool RemoteConfigFetcher::ParseBody(std::string_view body, std::map<std::string, std::string>& values,
                                    std::vector<std::string>& skippedKeys, std::string* error) {
    nlohmann::json document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) {
        if (error) *error = "the body is not JSON";
        return false;
    }
    if (!document.is_object()) {
        if (error) *error = "the body is not a JSON object";
        return false;
    }
    values.clear();
    skippedKeys.clear();
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.value().is_string())
            values[it.key()] = it.value().get<std::string>();
        else
            skippedKeys.push_back(it.key());
    }
    return true;
}

}  // namespace Engine
