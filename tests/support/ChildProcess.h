/*
 * Starts a program and reads its output line by line through a pipe. The constructor spawns it,
 * ReadLine hands out complete lines, and Kill or Wait ends it and collects its status. Check
 * Started first, since a failed start is not reported otherwise.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

// A helper program with its stdout on a pipe, for tests that kill a writer mid-burst.
class ChildProcess {
public:
    // args[0] must be the program's path, as posix_spawn does not search PATH.
    explicit ChildProcess(const std::vector<std::string>& args) {
        int fds[2];
        // Both ends close on exec, but the copy made on stdout does not inherit that flag and
        // stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        // The parent's write end is closed next; while it stayed open, reading would never reach
        // the end of the output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        readFd = fds[0];
    }
    ~ChildProcess() {
        if (pid > 0) Kill();
        if (readFd >= 0) ::close(readFd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line, or nullopt at the end of the output or after timeoutMs.
    std::optional<std::string> ReadLine(int timeoutMs = 30000) {
        for (;;) {
            if (auto nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            pollfd p{readFd, POLLIN, 0};
            // The timeout starts afresh with each wait, not once per line.
            if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(readFd, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    // Call only while Started() is true: to kill, a pid of -1 means every process it may signal.
    void Kill() {
        ::kill(pid, SIGKILL);
        Wait();
    }
    // Exit code, or -signal when killed.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        // A child ended by SIGKILL gives -9.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int readFd = -1;
    std::string buffer;
};

}  // namespace TestSupport
