#pragma once

#include "ServerProcess.h"

#include <filesystem>
#include <string>
#include <vector>

// A real FTP server (Debian's pyftpdlib) on 127.0.0.1 serving a folder, for one test.
// A stalling one stands still, as behind a dead network link, once an upload passed its
// first megabyte (smaller files arrive, a larger one never completes) or at the first
// byte of data.
class FtpServer {
public:
    enum class Kind { Working, StallsAfterAMegabyte, StallsAtOnce };
    struct Options {
        // Requires TLS on every connection (AUTH TLS) with this certificate, when set.
        std::filesystem::path Certificate, Key;
        // Each file received is a line "received <path>" here, when set.
        std::filesystem::path ReceivedLog;
        int Port = 0; // a free one
        // A folder below the root where the user may read but not write, when set.
        std::string ReadOnly = {};
    };

    FtpServer(const std::filesystem::path& root, std::string user, std::string password,
              Kind kind = Kind::Working)
        : User(std::move(user)), Password(std::move(password)), Port(FreePort()),
          Process_(Command(kind, root), Port) {}
    FtpServer(const std::filesystem::path& root, std::string user, std::string password,
              const Options& options)
        : User(std::move(user)), Password(std::move(password)),
          Port(options.Port ? options.Port : FreePort()),
          Process_({"/usr/bin/python3", "-c", OptionsScript, std::to_string(Port), root.string(),
                    User, Password, options.Certificate.string(), options.Key.string(),
                    options.ReceivedLog.string(), options.ReadOnly},
                   Port) {}

    std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }

    std::string User, Password;
    int Port;

private:
    std::vector<std::string> Command(Kind kind, const std::filesystem::path& root) const {
        const std::string port = std::to_string(Port);
        if (kind == Kind::Working)
            return {
                "/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", port, "-w", "-d",
                root.string(),      "-u", User,        "-P", Password};
        const std::string stallAt = kind == Kind::StallsAtOnce ? "0" : "1048576";
        return {"/usr/bin/python3", "-c", StallingScript, port,
                root.string(),      User, Password,       stallAt};
    }

    static constexpr const char* StallingScript = R"(
import sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, DTPHandler
from pyftpdlib.servers import FTPServer
class StallingDTPHandler(DTPHandler):
    def handle_read(self):
        if self.tot_bytes_received >= int(sys.argv[5]):
            time.sleep(3600)
        DTPHandler.handle_read(self)
    handle_read_event = handle_read
port, root, user, password = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
FTPHandler.authorizer = authorizer
FTPHandler.dtp_handler = StallingDTPHandler
FTPServer(('127.0.0.1', int(port)), FTPHandler).serve_forever()
)";

    static constexpr const char* OptionsScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer
port, root, user, password, cert, key, log, readonly = sys.argv[1:9]
class DataHandler(TLS_DTPHandler):
    # libcurl starts a data connection's TLS handshake before it sends STOR, which
    # pyftpdlib takes for a connection closed unless the handshake keeps it readable.
    def readable(self):
        return self._ssl_accepting or super().readable()
class Handler(TLS_FTPHandler if cert else FTPHandler):
    def on_file_received(self, file):
        if log:
            with open(log, 'a') as out:
                out.write('received ' + file + '\n')
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
if readonly:
    authorizer.override_perm(user, root + '/' + readonly, 'elr', recursive=True)
Handler.authorizer = authorizer
if cert:
    Handler.certfile, Handler.keyfile = cert, key
    Handler.tls_control_required = Handler.tls_data_required = True
    Handler.dtp_handler = DataHandler
FTPServer(('127.0.0.1', int(port)), Handler).serve_forever()
)";

    ServerProcess Process_;
};
