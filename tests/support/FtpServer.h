#pragma once

#include "ServerProcess.h"

#include <filesystem>
#include <string>

// A real FTP server (Debian's pyftpdlib) on 127.0.0.1 serving a folder, for one test.
class FtpServer {
public:
    FtpServer(const std::filesystem::path& root, std::string user, std::string password)
        : User(std::move(user)), Password(std::move(password)), Port(FreePort()),
          Process_({"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
                    std::to_string(Port), "-w", "-d", root.string(), "-u", User, "-P", Password},
                   Port) {}

    std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }

    std::string User, Password;
    int Port;

private:
    ServerProcess Process_;
};
