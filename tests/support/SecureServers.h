#pragma once

#include "ServerProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Runs a shell command of the test's own, raising when it fails.
inline void RunShell(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

inline std::string ShellOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A test authority and a certificate it signed for 127.0.0.1, made with openssl in folder.
struct TestCertificates {
    explicit TestCertificates(const std::filesystem::path& folder)
        : Authority(folder / "ca.pem"), Certificate(folder / "server.pem"),
          Key(folder / "server.key") {
        std::filesystem::create_directories(folder);
        const std::string f = "'" + folder.string() + "/";
        RunShell("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + f + "ca.key' -out " + f +
                 "ca.pem' -days 2 -subj '/CN=Picturon test authority' 2>/dev/null && "
                 "openssl req -newkey rsa:2048 -nodes -keyout " +
                 f + "server.key' -out " + f +
                 "server.csr' -subj '/CN=127.0.0.1' 2>/dev/null && "
                 "printf 'subjectAltName=IP:127.0.0.1\\n' > " +
                 f + "ext' && openssl x509 -req -in " + f + "server.csr' -CA " + f +
                 "ca.pem' -CAkey " + f + "ca.key' -CAcreateserial -out " + f +
                 "server.pem' -days 2 -extfile " + f + "ext' 2>/dev/null");
        // As the user sees it: "sha256 Fingerprint=AB:CD:...".
        Fingerprint =
            ShellOutput("openssl x509 -noout -fingerprint -sha256 -in " + f + "server.pem'");
    }
    std::filesystem::path Authority, Certificate, Key;
    std::string Fingerprint;
};

// OpenSSH's sshd on 127.0.0.1 with a host key of its own and one user, "gallery", who logs
// in with a password and whose home is folder. It runs in a mount namespace of its own,
// where the test's passwd, shadow and group files lie over /etc's, so the machine keeps
// its users; that needs root. Usable() says why it cannot run otherwise.
class SshServer {
public:
    static std::string Unusable() {
        if (geteuid() != 0)
            return "the SFTP tests need root, to give sshd a test user in a namespace of its own";
        if (!std::filesystem::exists("/usr/sbin/sshd"))
            return "the SFTP tests need /usr/sbin/sshd (Debian's openssh-server)";
        if (std::system("unshare --mount true 2>/dev/null") != 0)
            return "the SFTP tests need a mount namespace of their own (unshare --mount)";
        return {};
    }

    SshServer(const std::filesystem::path& folder, std::string password)
        : User("gallery"), Password(std::move(password)), Port(FreePort()), Folder_(folder),
          Process_(Command(), Port) {}

    std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }
    // The known_hosts line of the server's key.
    std::string KnownHostsLine() const {
        return "[127.0.0.1]:" + std::to_string(Port) + " " +
               ShellOutput("cut -d' ' -f1,2 '" + (Folder_ / "host_key.pub").string() + "'");
    }
    // As ssh-keygen -lf prints it: "SHA256:...".
    std::string Fingerprint() const {
        return ShellOutput("ssh-keygen -lf '" + (Folder_ / "host_key.pub").string() +
                           "' | cut -d' ' -f2");
    }

    std::string User, Password;
    int Port;

private:
    std::vector<std::string> Command() {
        std::filesystem::create_directories(Folder_);
        const std::string f = Folder_.string();
        RunShell("ssh-keygen -q -t ed25519 -N '' -f '" + f + "/host_key'");
        const std::string hash = ShellOutput("openssl passwd -6 '" + Password + "'");
        Write("passwd", "root:x:0:0:root:/root:/bin/sh\n"
                        "sshd:x:100:65534::/run/sshd:/usr/sbin/nologin\n"
                        "gallery:x:0:0::" +
                            f + ":/bin/sh\n");
        Write("shadow", "root:*:19000:0:99999:7:::\nsshd:*:19000:0:99999:7:::\ngallery:" + hash +
                            ":19000:0:99999:7:::\n");
        Write("group", "root:x:0:\nnogroup:x:65534:\n");
        // The user has uid 0, so that the test's own folders are open to it.
        Write("sshd_config", "HostKey " + f +
                                 "/host_key\nListenAddress 127.0.0.1\nPasswordAuthentication "
                                 "yes\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                 "PermitRootLogin yes\nPidFile none\nStrictModes no\n"
                                 "AuthorizedKeysFile none\nSubsystem sftp internal-sftp\n");
        const std::string script =
            "mount --bind '" + f + "/passwd' /etc/passwd && mount --bind '" + f +
            "/shadow' /etc/shadow && mount --bind '" + f +
            "/group' /etc/group && mount -t tmpfs tmpfs /run && mkdir -p /run/sshd && "
            "exec /usr/sbin/sshd -D -e -f '" +
            f + "/sshd_config' -p " + std::to_string(Port);
        return {"unshare", "--mount", "--propagation", "private", "sh", "-c", script};
    }
    void Write(const char* name, const std::string& text) { std::ofstream(Folder_ / name) << text; }

    std::filesystem::path Folder_;
    ServerProcess Process_;
};
