#pragma once

#include "ServerProcess.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Debian's vsftpd on 127.0.0.1, as web hosts run it: anonymous users ("anonymous", no
// password) may make folders, send, rename and remove files in Root() / "www", and the
// rest of the root is theirs to read only. With a certificate every login and every
// transfer must use TLS; without, the server offers no TLS at all. It serves as the
// system's "ftp" user, so it needs root; Unusable() says why it cannot run otherwise.
class VsftpdServer {
public:
    static std::string Unusable() {
        if (geteuid() != 0)
            return "the vsftpd tests need root, which vsftpd starts as";
        if (!std::filesystem::exists("/usr/sbin/vsftpd"))
            return "the vsftpd tests need /usr/sbin/vsftpd (Debian's vsftpd)";
        return {};
    }

    VsftpdServer(const std::filesystem::path& folder, const std::filesystem::path& certificate = {},
                 const std::filesystem::path& key = {})
        : Port(FreePort()), Folder_(folder), Process_(Command(certificate, key), Port) {}

    std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }
    std::filesystem::path Root() const { return Folder_ / "root"; }

    int Port;

private:
    std::vector<std::string> Command(const std::filesystem::path& certificate,
                                     const std::filesystem::path& key) {
        namespace fs = std::filesystem;
        fs::create_directories(Folder_ / "root/www");
        fs::create_directories(Folder_ / "empty");
        // The root itself may not be writable to vsftpd's anonymous user.
        fs::permissions(Folder_ / "root/www", fs::perms::all);
        std::ofstream config(Folder_ / "vsftpd.conf");
        config << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << Port
               << "\nbackground=NO\n"
                  // A container may refuse the sandbox's system calls and namespaces.
                  "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                  "anonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
                  "anon_root="
               << (Folder_ / "root").string()
               << "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                  "anon_other_write_enable=YES\nanon_umask=022\npasv_enable=YES\n"
                  "pasv_address=127.0.0.1\nxferlog_enable=NO\ndirmessage_enable=NO\n"
                  "secure_chroot_dir="
               << (Folder_ / "empty").string() << "\n";
        if (!certificate.empty())
            config << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                      "force_anon_data_ssl=YES\nrequire_ssl_reuse=NO\nrsa_cert_file="
                   << certificate.string() << "\nrsa_private_key_file=" << key.string() << "\n";
        else
            config << "ssl_enable=NO\n";
        return {"/usr/sbin/vsftpd", (Folder_ / "vsftpd.conf").string()};
    }

    std::filesystem::path Folder_;
    ServerProcess Process_;
};
