/*
 * Gives tests a real HTTP endpoint whose replies and delays they script in advance. The
 * constructor binds a socket and starts one thread, which takes connections one after another,
 * records each request and sends the next scripted reply. The test thread reads the port, the
 * connection count and the recorded requests meanwhile, so what both threads touch is atomic or
 * under the mutex. Destruction raises the stop flag, which every wait in the thread polls.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A tiny HTTP server on 127.0.0.1 (ephemeral port) for the remote-configuration tests. It answers
// the given replies in order, one per connection, each after its delay, then stops listening. It
// never runs longer than a few seconds and stops at once when destroyed, delays included.
class LoopbackHttpServer {
public:
    // The text is sent byte for byte with nothing added, so a malformed response can be scripted
    // too.
    struct Reply {
        std::string raw;  // the whole response: status line, headers, body
        std::chrono::milliseconds delay{0};
    };

    // Each extra header must bring its own "\r\n", because the blank line that ends the headers is
    // added straight after them. A body of "{}" gives Content-Length: 2. Without that header the
    // client learns where the body ends from the connection closing.
    static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "",
                                bool withContentLength = true) {
        std::string text = "HTTP/1.1 " + std::to_string(status) + " Whatever\r\n";
        text += "Content-Type: application/json\r\nConnection: close\r\n";
        if (withContentLength) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        text += extraHeaders;
        text += "\r\n";
        text += body;
        return text;
    }

    explicit LoopbackHttpServer(std::vector<Reply> repliesIn) : replies(std::move(repliesIn)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        address.sin_port = 0;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0) {
            ::close(listener);
            // Marks the socket as already closed so the destructor doesn't close that number
            // again. The port stays 0 and no thread starts, which is what Ok reports.
            listener = -1;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, since the thread uses the listener at once.
        thread = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        // The order matters: raise the flag, wait for the thread, and only then close the listener
        // it may still be polling.
        stop = true;
        if (thread.joinable()) thread.join();
        if (listener >= 0) ::close(listener);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Ok() const { return port != 0; }
    std::string Url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Counted on accept, before the request is read, so it can briefly be ahead of Requests.
    int Accepted() const { return accepted.load(); }
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    void Serve() {
        // One deadline shared by all waits for a connection, not ten seconds for each reply.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (const Reply& reply : replies) {
            int client = -1;
            while (!stop && std::chrono::steady_clock::now() < giveUp) {
                pollfd waiting{listener, POLLIN, 0};
                // Waits in slices of 20 ms so the stop flag is noticed quickly; a plain accept
                // would block until a client came.
                if (::poll(&waiting, 1, 20) > 0) {
                    client = ::accept(listener, nullptr, nullptr);
                    break;
                }
            }
            // Reached on stop, on the deadline or on a failed accept. Replies still left are
            // dropped.
            if (client < 0) return;
            ++accepted;
            std::string request = ReadRequest(client);
            {
                std::lock_guard lock(mutex);
                requests.push_back(std::move(request));
            }
            // The delay runs from the moment the request has been read, not from the connection.
            const auto answerAt = std::chrono::steady_clock::now() + reply.delay;
            while (!stop && std::chrono::steady_clock::now() < answerAt)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!stop) {
                size_t sent = 0;
                while (sent < reply.raw.size()) {
                    // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                    // client that has hung up into an error return, where SIGPIPE would otherwise
                    // end the test process.
                    const ssize_t n = ::send(client, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    // Up to the end of the headers (the fetcher sends no body), bounded in size and time.
    std::string ReadRequest(int client) {
        std::string request;
        char buffer[1024];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The size is checked before each read, so the result can pass 16384 by up to 1023 bytes.
        while (!stop && request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
               std::chrono::steady_clock::now() < until) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        return request;
    }

    std::vector<Reply> replies;
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    // Mutable so that the const Requests can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> requests;
};

}  // namespace TestSupport
