/*
 * Runs TestConnection against real local servers: vsftpd with and without TLS, an SSH server and a
 * plain FTP server. Each case checks the outcome, the one line reported, and that the server's
 * files are untouched. RequestFor builds the anonymous passive request each case starts from, and
 * Contents snapshots a server root so a before-and-after comparison shows any leftover. The vsftpd
 * and SSH cases skip when their server cannot run here. The last test asks for a listed run on a
 * gallery built by CreateRun and compares its plan with the upload entries. It then uploads once
 * and checks that a second listing names only what changed.
 */
#include "ConnectionTest.h"

#include "CreateRun.h"
#include "CurlUploadClient.h"
#include "Fingerprint.h"
#include "FtpServer.h"
#include "ImageFixtures.h"
#include "PublishHarness.h"
#include "SecureServers.h"
#include "TempDir.h"
#include "VsftpdServer.h"

#include <gtest/gtest.h>
#include <set>

using namespace picturon;
namespace fs = std::filesystem;
using Outcome = ConnectionTestResult::Outcome;

namespace {

// The same pin goes into both trust fields, next to the protocol found by name. The cases pass an
// empty pin to rely on the authority, and a fingerprint to accept one certificate.
UploadRequest RequestFor(const std::string& server, const char* protocol, const std::string& remote,
                         const std::string& pin = {}) {
    UploadRequest request;
    request.Server = server;
    request.User = "anonymous";
    request.Passive = true;
    request.RemoteDirectory = remote;
    request.Trust = {FindUploadProtocol(protocol), pin, pin};
    return request;
}

// Every file and folder below root, relative to it.
std::set<std::string> Contents(const fs::path& root) {
    std::set<std::string> found;
    // Paths are kept relative to root, so two snapshots of the same root compare directly. Folders
    // are listed too, so an empty folder left behind also shows.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        found.insert(fs::relative(entry.path(), root).string());
    return found;
}

} // namespace

TEST(ConnectionTestTest, FtpsOnVsftpdSaysWhatItFoundAndLeavesNothingBehind) {
    if (const std::string why = VsftpdServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    const TestCertificates certificates(dir / "tls");
    VsftpdServer server(dir / "vsftpd", certificates.Certificate, certificates.Key);
    fixtures::WriteBytes(server.Root() / "www/index.html", "the user's own page");
    const auto before = Contents(server.Root());
    // Each call builds a new client that trusts the test authority, so no connection carries over
    // between cases.
    const auto test = [&](const std::string& remote, const std::string& pin = {},
                          const char* protocol = "FTPS") {
        CurlUploadClient client({}, {certificates.Authority, {}});
        return TestConnection(RequestFor(server.Address(), protocol, remote, pin), client,
                              Translator{}, {});
    };
    const std::string connected = "Connected to " + server.Address() + " with FTPS; ";
    // Each line is only a prefix of the report, so text after it, such as the reason after "cannot
    // be written:", is not fixed. The relative www/trip/2026 is reported as /www/trip/2026,
    // resolved from the login folder.
    struct Case {
        std::string remote, pin;
        Outcome found;
        std::string line;
    } const cases[] = {
        {"/www", "", Outcome::Ready,
         connected + "the certificate is trusted; /www can be written."},
        {"www/trip/2026", "", Outcome::Ready,
         connected + "the certificate is trusted; /www/trip/2026 can be written (the upload "
                     "makes it)."},
        {"/www", certificates.Fingerprint, Outcome::Ready,
         connected + "the certificate is the one accepted for this gallery; /www can be written."},
        {"/", "", Outcome::NotWritable,
         connected + "the certificate is trusted; / cannot be written: "},
    };
    // After every case the line must not contain .picturon-test, and the root must match the
    // snapshot taken before, including the user's own index.html.
    for (const Case& c : cases) {
        const auto result = test(c.remote, c.pin);
        EXPECT_EQ(result.Found, c.found) << c.remote << ": " << result.Line;
        EXPECT_TRUE(result.Line.starts_with(c.line)) << result.Line;
        EXPECT_EQ(result.Line.find(".picturon-test"), std::string::npos) << result.Line;
        EXPECT_EQ(Contents(server.Root()), before) << c.remote;
    }

    // A certificate no authority here signed is shown to be accepted; another pinned one
    // is refused. Neither reaches the login.
    CurlUploadClient untrusting;
    // The client is given no authority, so the test certificate is not trusted. The fingerprint it
    // reports must occur inside the certificate's known fingerprint.
    const auto unknown =
        TestConnection(RequestFor(server.Address(), "FTPS", "/www"), untrusting, Translator{}, {});
    EXPECT_EQ(unknown.Found, Outcome::Untrusted);
    EXPECT_NE(unknown.Line.find("cannot be trusted"), std::string::npos) << unknown.Line;
    EXPECT_FALSE(unknown.UntrustedFingerprint.empty());
    EXPECT_NE(certificates.Fingerprint.find(unknown.UntrustedFingerprint), std::string::npos);
    // This client trusts the authority, yet a pin that matches nothing is still refused.
    const auto other = test("/www", "AB:CD");
    EXPECT_EQ(other.Found, Outcome::Untrusted);

    // A user the server does not know: the login fails, in one line naming the server.
    CurlUploadClient client({}, {certificates.Authority, {}});
    // A password is set so that the check below has a real login to refuse.
    UploadRequest stranger = RequestFor(server.Address(), "FTPS", "/www");
    stranger.User = "stranger";
    stranger.Password = "pass-w0rd";
    const auto refused = TestConnection(stranger, client, Translator{}, {});
    EXPECT_EQ(refused.Found, Outcome::Failed);
    EXPECT_TRUE(refused.Line.starts_with("Could not connect to " + server.Address() +
                                         " and log in: the server refused the user name or the "
                                         "password. Check both on the FTP page ("))
        << refused.Line;
    EXPECT_EQ(refused.Line.find('\n'), std::string::npos);
}

// A vsftpd without certificates. Over FTPS it gives NoTls with a fixed sentence. Over plain FTP
// the same server is Ready, with a warning that the password travels readable.
TEST(ConnectionTestTest, FtpsAgainstAServerWithoutTlsSaysSoAndPlainFtpWorks) {
    if (const std::string why = VsftpdServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    VsftpdServer server(dir / "vsftpd");
    CurlUploadClient client;
    const auto secure =
        TestConnection(RequestFor(server.Address(), "FTPS", "/www"), client, Translator{}, {});
    EXPECT_EQ(secure.Found, Outcome::NoTls);
    EXPECT_EQ(secure.Line, server.Address() +
                               " offers no encryption (TLS), so FTPS cannot be used there. Plain "
                               "FTP would work, but the password would travel unencrypted.");
    const auto plain =
        TestConnection(RequestFor(server.Address(), "FTP", "/www"), client, Translator{}, {});
    EXPECT_EQ(plain.Found, Outcome::Ready);
    EXPECT_EQ(plain.Line, "Connected to " + server.Address() +
                              " with FTP; nothing is encrypted: the password travels readable; "
                              "/www can be written.");
    // The check that /www can be written left no file in it.
    EXPECT_TRUE(fs::is_empty(server.Root() / "www"));
}

// Runs SFTP against a password-protected SSH server and expects Ready without anything written.
TEST(ConnectionTestTest, SftpTrustsAKnownHostKeyAndWritesNothing) {
    if (const std::string why = SshServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    SshServer server(dir / "ssh", "s3cret");
    fs::create_directories(dir / "remote");
    const fs::path knownHosts = dir / "known_hosts";
    fixtures::WriteBytes(knownHosts, server.KnownHostsLine() + "\n");
    // The client gets no authority, only a known_hosts file holding the server's own line, which
    // is what makes the host key known.
    CurlUploadClient client({}, {{}, knownHosts});
    UploadRequest request = RequestFor(server.Address(), "SFTP", (dir / "remote/new").string());
    request.User = server.User;
    request.Password = server.Password;
    const auto result = TestConnection(request, client, Translator{}, {});
    EXPECT_EQ(result.Found, Outcome::Ready) << result.Line;
    EXPECT_EQ(result.Line,
              "Connected to " + server.Address() + " with SFTP; the host key is known; " +
                  (dir / "remote/new").string() + " can be written (the upload makes it).");
    // remote/new is reported writable but is not made, because the upload would make it.
    EXPECT_TRUE(fs::is_empty(dir / "remote"));
}

TEST(ConnectionTestTest, AListedUploadNamesWhatWouldBeSentAndRemovedAndSendsNothing) {
    PublishHarness gallery;
    for (int number : {1, 2, 13})
        gallery.AddPicture(number, 120, 90);
    gallery.settings.UseLanguage = 1;
    // Rerunning create rebuilds the site folder from the store and texts as they are at that
    // moment.
    const auto create = [&] { CreateRun({gallery.Inputs(2), {}, {}, gallery.dir / "home"}).Run(); };
    create();
    const fs::path dir = gallery.dir.Path();
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "me", "s3cret");
    UploadRequest request = RequestFor(server.Address(), "FTP", "www");
    request.User = server.User;
    request.Password = server.Password;
    request.LocalFolder = gallery.Site();
    request.LogFile = dir / "log.txt";
    const auto listed = [&] {
        CurlUploadClient client;
        // The trailing true asks for a listed run: the result carries a Plan, and the empty server
        // folder then shows that nothing reached the server.
        return TestConnection(request, client, Translator{}, {}, true);
    };

    const auto first = listed();
    ASSERT_EQ(first.Found, Outcome::Ready) << first.Line;
    std::vector<std::string> files;
    // Entries ending in '/' are folders. Only files belong in WouldSend, and the comparison also
    // checks their order.
    const auto entries = UploadEntries(gallery.Site()).value();
    for (const auto& entry : entries)
        if (entry.back() != '/')
            files.push_back(entry);
    EXPECT_EQ(first.Plan.WouldSend, files);
    EXPECT_TRUE(first.Plan.WouldRemove.empty());
    EXPECT_TRUE(fs::is_empty(dir / "server"));

    // Sent once; then picture 13 gone and a new title: only what changed is listed.
    CurlUploadClient client;
    // A real upload with the same request, so that the server holds the first site for the second
    // listing to compare against.
    ASSERT_TRUE(RunUpload(request, client, Translator{}, {}).Problem.empty());
    gallery.store.DeletePicture(gallery.id, 13);
    gallery.texts.WriteString("Pic1", "Title1", "Lake at dawn");
    create();
    const auto second = listed();
    ASSERT_EQ(second.Found, Outcome::Ready) << second.Line;
    EXPECT_FALSE(second.Plan.WouldSend.empty());
    // Fewer files than the full list, because files that did not change are counted in Unchanged
    // instead.
    EXPECT_LT(second.Plan.WouldSend.size(), files.size());
    std::size_t now = 0;
    const auto entriesNow = UploadEntries(gallery.Site()).value();
    for (const auto& entry : entriesNow)
        now += entry.back() != '/';
    // Every current file is either to be sent or unchanged, so WouldSend plus Unchanged equals the
    // number of files in the new site.
    EXPECT_EQ(second.Plan.WouldSend.size() + static_cast<std::size_t>(second.Plan.Unchanged), now);
    EXPECT_FALSE(second.Plan.WouldRemove.empty());
    // Each name to remove is still on the server under www, because the listing deleted nothing.
    for (const auto& gone : second.Plan.WouldRemove)
        EXPECT_TRUE(fs::exists(dir / "server/www" / gone)) << gone;
}
