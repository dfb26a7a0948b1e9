#pragma once

#include "ServerProcess.h"

#include <filesystem>
#include <string>

// An HTTP server on 127.0.0.1 serving a folder and recording, one line per request, the
// path, the User-Agent and the Accept header it came with.
class HttpServer {
public:
    HttpServer(const std::filesystem::path& root, const std::filesystem::path& requestLog)
        : Port(FreePort()),
          Process_({"/usr/bin/python3", PICTURON_SOURCE_DIR "/tests/support/http_server.py",
                    std::to_string(Port), root.string(), requestLog.string()},
                   Port) {}
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(Port) + path;
    }
    int Port;

private:
    ServerProcess Process_;
};
