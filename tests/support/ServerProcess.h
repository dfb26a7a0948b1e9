#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A port on 127.0.0.1 that nothing listens on right now.
inline int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

inline bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// A test peer started as a process of its own (its input empty, its output silenced, so
// that one left behind never holds the test runner's pipe open), ready before the
// constructor returns (which throws when it is not ready within 30 seconds) and stopped
// with the object. env replaces the environment when not empty.
class ServerProcess {
public:
    ServerProcess(std::vector<std::string> args, int port)
        : ServerProcess(std::move(args), [port] { return Accepts(port); }) {}

    ServerProcess(std::vector<std::string> args, const std::function<bool()>& ready,
                  std::vector<std::string> env = {}) {
        std::vector<char*> argv, envp;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (auto& variable : env)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&Pid_, argv[0], &actions, nullptr, argv.data(),
                                        env.empty() ? environ : envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            throw std::runtime_error(args[0] + " could not be started");
        for (int i = 0; !ready(); ++i) {
            if (i == 1200) {
                Stop();
                throw std::runtime_error(args[0] + " was not ready within 30 seconds");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

private:
    // A peer that does not end on being asked within five seconds is killed.
    void Stop() {
        kill(Pid_, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            const pid_t ended = waitpid(Pid_, nullptr, WNOHANG);
            if (ended == Pid_ || ended < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(Pid_, SIGKILL);
        waitpid(Pid_, nullptr, 0);
    }

    pid_t Pid_ = 0;
};
