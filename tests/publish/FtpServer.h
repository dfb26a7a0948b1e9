/*
 * Runs Python's FTP server module as a child process on a loopback port for one test, and offers
 * the port helpers the test servers use. The constructor picks a port with FreePort and spawns the
 * server on the given folder and user. It then polls with Accepts until the server listens, and
 * the destructor stops and reaps it. Copying is deleted because each object owns one child.
 */
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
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

// The child is spawned with this environment, so it inherits the test's variables.
extern char** environ;

// A real FTP server (Debian's pyftpdlib) on 127.0.0.1 serving a folder, for one test,
// and the port helpers of the test servers.
class FtpServer {
public:
    FtpServer(const std::filesystem::path& root, std::string user, std::string password)
        : User(std::move(user)), Password(std::move(password)), Port(FreePort()) {
        std::vector<std::string> args = {"/usr/bin/python3",
                                         "-m",
                                         "pyftpdlib",
                                         "-i",
                                         "127.0.0.1",
                                         "-p",
                                         std::to_string(Port),
                                         "-w",
                                         "-d",
                                         root.string(),
                                         "-u",
                                         User,
                                         "-P",
                                         Password};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard error goes to /dev/null, which keeps its log out of the test
        // output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("pyftpdlib could not be started");
        posix_spawn_file_actions_destroy(&actions);
        // Polls every 25 ms, up to 200 times (5 seconds), and goes on even if the server never
        // listens.
        for (int i = 0; i < 200 && !Accepts(Port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~FtpServer() {
        // SIGTERM ends the server, and waitpid reaps it so no zombie stays.
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }

    std::string User, Password;
    int Port;

    // Binding port 0 makes the kernel pick a free port, which getsockname reads back. The socket
    // is then closed so the server can bind that port.
    static int FreePort() {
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
    static bool Accepts(int port) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return ok;
    }

private:
    // Stays 0 until posix_spawn fills it in.
    pid_t Pid = 0;
};
