/*
 * Tests secure and incremental uploads of a created gallery against local FTP, FTPS and SFTP
 * servers, along with the fingerprint, manifest and settings helpers the uploads use. Each upload
 * test builds a CreatedGallery, connects a CurlUploadClient and runs UploadGallery through the
 * Upload helper. It then compares the server's folder with the site through ExpectSameFiles and,
 * where the server writes a log, checks what was sent through Received. Uploads within one test
 * depend on each other, because the manifest left by one upload decides what the next sends, keeps
 * or removes. Editing texts or deleting a picture therefore has to be followed by Create before
 * the next upload sees the change.
 */
#include "CreateRun.h"
#include "CurlUploadClient.h"
#include "Fingerprint.h"
#include "FtpServer.h"
#include "GallerySettings.h"
#include "GalleryUpload.h"
#include "ImageFixtures.h"
#include "PublishHarness.h"
#include "SecureServers.h"
#include "TempDir.h"
#include "UploadManifest.h"
#include "UploadTransfer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <thread>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// The files the server wrote into its log, by their final names, in order.
std::vector<std::string> Received(const fs::path& log, const fs::path& root) {
    std::vector<std::string> files;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The path is whatever follows the first space of a log line, taken relative to the
        // server's root. If a line has no space, find returns npos, which plus one is zero, so the
        // whole line is used.
        std::string path = fs::relative(line.substr(line.find(' ') + 1), root).string();
        const auto slash = path.rfind('/');
        // name is the index where the file's own name starts, so a path without a folder starts at
        // 0.
        const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
        const std::string suffix = ".picturon-part";
        // A dotted temporary name is mapped to the file it becomes. For example,
        // "www/page2/.Image1.jpg.picturon-part" has name = 10, and keeping "www/page2/" plus the
        // part after the dot and before the suffix gives "www/page2/Image1.jpg".
        if (path.ends_with(suffix) && path[name] == '.')
            path = path.substr(0, name) +
                   path.substr(name + 1, path.size() - name - 1 - suffix.size());
        files.push_back(path);
    }
    return files;
}

// Every file of the gallery's folder is on the server as it is here; pages sent by FTP
// as text in the server's line ends.
void ExpectSameFiles(const fs::path& site, const fs::path& server, bool text = true) {
    const auto entries = UploadEntries(site).value();
    for (const auto& entry : entries) {
        // Entries ending in '/' are folders, which have no bytes to compare.
        if (entry.back() == '/')
            continue;
        std::string local = fixtures::ReadBytes(site / entry);
        // Erasing only the '\r' leaves the '\n' at the same index, which is where the next search
        // starts. So "a\r\nb\r\n" becomes "a\nb\n". SFTP callers pass false because their bytes
        // arrive unchanged.
        if (text && entry.find(".html") != std::string::npos)
            for (auto at = local.find("\r\n"); at != std::string::npos; at = local.find("\r\n", at))
                local.erase(at, 1);
        EXPECT_EQ(fixtures::ReadBytes(server / entry), local) << entry;
    }
}

// Uploads every entry of the site with a default Translator, which is why the tests compare log
// lines against English text.
UploadReport Upload(UploadClient& client, const fs::path& site, const std::string& remote,
                    UploadHooks hooks = {}, UploadChoices choices = {}) {
    return UploadGallery(client, site, UploadEntries(site).value(), remote, Translator{}, hooks,
                         choices);
}

// A created gallery of pictures 1, 2, 13 and 14 on two pages in one language.
struct CreatedGallery {
    // The four pictures are created with the same size, and the gallery is given one language
    // before the first create run.
    CreatedGallery() {
        for (int number : {1, 2, 13, 14})
            gallery.AddPicture(number, 120, 90);
        gallery.settings.UseLanguage = 1;
        Create();
    }
    // Runs a whole create run again. Tests call this after changing texts or the picture store so
    // that the site folder reflects the change before they upload.
    void Create() { CreateRun({gallery.Inputs(2), {}, {}, gallery.dir / "home"}).Run(); }
    // The files whose content the last create run changed.
    std::set<std::string> ChangedSince(const std::map<std::string, std::string>& before) const {
        std::set<std::string> changed;
        const auto entries = UploadEntries(gallery.Site()).value();
        for (const auto& entry : entries)
            if (entry.back() != '/' &&
                (!before.contains(entry) ||
                 before.at(entry) != fixtures::ReadBytes(gallery.Site() / entry)))
                changed.insert(entry);
        return changed;
    }
    // Snapshot of every file's bytes keyed by its entry path, with folders left out. It is taken
    // before an edit so ChangedSince and a later snapshot can be compared against it.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        const auto entries = UploadEntries(gallery.Site()).value();
        for (const auto& entry : entries)
            if (entry.back() != '/')
                files[entry] = fixtures::ReadBytes(gallery.Site() / entry);
        return files;
    }
    PublishHarness gallery;
};

} // namespace

TEST(FingerprintTest, PinnedFingerprintsMatchInTheFormsTheToolsPrint) {
    const std::string digest = Sha256("a certificate");
    const std::string hex = CertificateFingerprint(digest);
    const std::string base64 = HostKeyFingerprint(digest);
    std::string bare = HexOf(digest);
    // 32 digest bytes written as two hex digits each, joined by 31 colons, give 95 characters.
    EXPECT_EQ(hex.size(), 32u * 3 - 1);
    EXPECT_TRUE(base64.starts_with("SHA256:"));
    EXPECT_NE(base64.back(), '=');
    struct Case {
        std::string pinned;
        bool matches;
    } const cases[] = {
        {hex, true},
        {"sha256 Fingerprint=" + hex + "\n", true}, // as openssl x509 -fingerprint prints it
        {bare, true},
        {base64, true},
        {base64.substr(7) + "=", true},
        {hex.substr(3), false},
        {CertificateFingerprint(Sha256("another")), false},
        {"", false},
        {"SHA256:", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FingerprintMatches(c.pinned, digest), c.matches) << c.pinned;
}

TEST(UploadManifestTest, OnlyGalleryFilesOfOurManifestCount) {
    const std::string hash(64, 'a');
    const UploadManifest files{{"index.html", {12, hash}}, {"page1/Image1.jpg", {7, hash}}};
    // Formatting and then parsing gives back the same map.
    EXPECT_EQ(ParseUploadManifest(FormatUploadManifest(files)), files);
    // A crafted manifest cannot make an upload remove any other file.
    const std::string crafted = FormatUploadManifest(files) + hash + " 1 ../../etc/passwd\n" +
                                hash + " 1 notes.txt\n" + "xyz 1 page2/Image1.jpg\n" + hash +
                                " -1 page2/Image2.jpg\n";
    // All four appended lines are dropped: the path climbing out of the folder, the non-gallery
    // name, the malformed hash and the negative size. Only the two real entries survive.
    EXPECT_EQ(ParseUploadManifest(crafted), files);
    // A text that does not start in the manifest's own form is rejected as a whole, even though a
    // valid entry follows.
    EXPECT_TRUE(ParseUploadManifest("index.html\n" + hash + " 1 index.html\n").empty());
    const LocalUploadRecord record{"ftp://me@host/www", HexOf(Sha256("x")), files};
    const auto read = ParseLocalUploadRecord(FormatLocalUploadRecord(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Site, record.Site);
    EXPECT_EQ(read->Base, record.Base);
    EXPECT_EQ(read->Files, files);
}

// A missing key reads as protocol 0 and is not written back. A known name in any case is written
// back in capitals. An unknown name reads as -1, is written back as it was, and makes
// TransferRequestFor throw.
TEST(UploadSettingsTest, TheProtocolIsReadInAnyCaseAndAnUnknownOneIsKeptAndRefused) {
    SessionPasswordStore passwords;
    struct Case {
        const char* stored; // nullptr: no key, as in galleries of older versions
        int protocol;
        const char* written;
    } const cases[] = {
        {nullptr, 0, nullptr}, {"FTP", 0, "FTP"},  {"ftps", 1, "FTPS"},
        {"SFTP", 2, "SFTP"},   {"SCP", -1, "SCP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        TMegaIni ini;
        if (c.stored)
            ini.WriteString("FTP", "Protocol", c.stored);
        ini.WriteString("FTP", "Host key fingerprint", "SHA256:abc");
        GallerySettings settings = ReadGallerySettings(ini, passwords, "");
        EXPECT_EQ(settings.Protocol, c.protocol);
        EXPECT_EQ(settings.HostKeyFingerprint, "SHA256:abc");
        WriteGallerySettings(ini, settings, passwords, "");
        EXPECT_EQ(ini.ReadString("FTP", "Protocol", "none"), c.written ? c.written : "none");
        EXPECT_EQ(ini.ReadString("FTP", "Host key fingerprint", ""), "SHA256:abc");
        // An empty certificate fingerprint is not written as a key at all.
        EXPECT_EQ(ini.ReadString("FTP", "Certificate fingerprint", "none"), "none");
        if (c.protocol < 0)
            EXPECT_THROW(TransferRequestFor(settings, "site", "log", false), Error);
        else
            EXPECT_EQ(TransferRequestFor(settings, "site", "log", false).Trust.Protocol,
                      &UploadProtocols()[static_cast<std::size_t>(c.protocol)]);
    }
}

// The server's proof of identity comes before the password is sent; once trusted, the
// gallery goes up over encrypted data connections, the second time only what changed.
TEST(SecureUploadTest, FtpOverTlsTrustsTheAuthorityOrTheAcceptedCertificateOnly) {
    TempDir dir;
    const TestCertificates certificates(dir / "tls");
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "picturon", "s3cret",
                     {certificates.Certificate, certificates.Key, {}, 0});
    const std::string pinned = certificates.Fingerprint; // "sha256 Fingerprint=AB:..."
    // A pin decides alone: a wrong pin is refused even when the authority vouches for the
    // certificate, and without a pin only a vouching authority lets the client connect.
    struct Case {
        const char* name;
        fs::path authority;
        std::string pin;
        bool connects;
    } const cases[] = {
        {"the test authority vouches for it", certificates.Authority, "", true},
        {"no authority vouches for it", "", "", false},
        {"accepted", "", pinned, true},
        {"another one accepted", "", CertificateFingerprint(Sha256("another")), false},
        {"another one accepted, the authority vouching", certificates.Authority,
         CertificateFingerprint(Sha256("another")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurlUploadClient client({}, {c.authority, {}}); // else the system's authorities
        try {
            client.Connect(server.Address(), server.User, server.Password, true,
                           {FindUploadProtocol("FTPS"), c.pin, ""});
            EXPECT_TRUE(c.connects);
            EXPECT_EQ(client.LoginFolder(), "/");
        } catch (const EUntrustedServer& e) {
            EXPECT_FALSE(c.connects);
            // The refusal carries the server's real fingerprint. pinned starts with an
            // openssl-style prefix, so the fingerprint is checked as its tail.
            EXPECT_TRUE(pinned.ends_with(e.Fingerprint)) << e.Fingerprint;
            EXPECT_FALSE(e.HostKeyChanged);
            const std::string message = e.what();
            EXPECT_NE(message.find("certificate of 127.0.0.1"), std::string::npos) << message;
            EXPECT_NE(message.find(e.Fingerprint), std::string::npos);
            // The refusal message names the host and the fingerprint the user would accept, and
            // must not contain the password.
            EXPECT_EQ(message.find("s3cret"), std::string::npos);
        }
    }
    // A refused login is no matter of trust.
    CurlUploadClient vouched({}, {certificates.Authority, {}});
    // A wrong password has to end in an Error other than EUntrustedServer. Logging in successfully
    // or being refused as untrusted both fail the test.
    try {
        vouched.Connect(server.Address(), server.User, "wrong", true,
                        {FindUploadProtocol("FTPS"), "", ""});
        ADD_FAILURE() << "logged in with a wrong password";
    } catch (const EUntrustedServer& e) {
        ADD_FAILURE() << e.what();
    } catch (const Error&) {
    }

    CreatedGallery created;
    const fs::path site = created.gallery.Site();
    const auto upload = [&](bool passive) {
        // No authority is given here, so the pinned certificate alone lets each upload connect.
        CurlUploadClient client({}, {{}, {}});
        client.Connect(server.Address(), server.User, server.Password, passive,
                       {FindUploadProtocol("FTPS"), pinned, ""});
        return Upload(client, site, "www/");
    };
    // The "Passive" box off: data connections over TLS are passive all the same.
    const auto first = upload(false);
    EXPECT_EQ(first.Log.back(), "*** Transfer completed. ***");
    // The server starts empty, so the first upload sends every file.
    EXPECT_EQ(first.Sent, first.Files);
    ExpectSameFiles(site, dir / "server/www");
    created.gallery.texts.WriteString("Pic2", "Title1", "Harbour");
    created.Create();
    const auto second = upload(true);
    EXPECT_EQ(second.Log.back(), "*** Transfer completed. ***");
    EXPECT_GT(second.Sent, 0);
    // After a title change, only some files differ, so the second upload sends at least one file
    // but fewer than all of them.
    EXPECT_LT(second.Sent, first.Files);
    ExpectSameFiles(site, dir / "server/www");
}

TEST(SecureUploadTest, SftpChecksTheHostKeyAndUploadsIncrementally) {
    // A non-empty reason means no SSH server can run here, and the test is skipped rather than
    // failed.
    if (const std::string why = SshServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    CreatedGallery created;
    const fs::path dir = created.gallery.dir.Path();
    // The password holds a non-ASCII letter and a space, so it must reach the server unchanged for
    // the login to work.
    SshServer server(dir / "ssh", "pässwort s3cret");
    fs::create_directories(dir / "remote");
    const fs::path knownHosts = dir / "known_hosts";
    // known_hosts starts empty, so the first key the client sees is unknown.
    fixtures::WriteBytes(knownHosts, "");
    const auto connect = [&](const std::string& pin) {
        auto client = std::make_unique<CurlUploadClient>(
            CurlUploadClient::Limits{}, CurlUploadClient::Authorities{{}, knownHosts});
        client->Connect(server.Address(), server.User, server.Password, false,
                        {FindUploadProtocol("SFTP"), "", pin});
        return client;
    };
    // Returns the refusal so its fields can be checked, or nullopt when the connection was
    // accepted.
    const auto refused = [&](const std::string& pin) -> std::optional<EUntrustedServer> {
        try {
            connect(pin);
        } catch (const EUntrustedServer& e) {
            return e;
        }
        return std::nullopt;
    };

    // An unknown key is shown to be accepted; a key other than the known one is refused.
    const auto unknown = refused("");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->Fingerprint, server.Fingerprint());
    // An unknown key is refused but not flagged as changed. Its fingerprint is what the user would
    // be shown to accept.
    EXPECT_FALSE(unknown->HostKeyChanged);
    const auto otherPin = refused(HostKeyFingerprint(Sha256("another key")));
    ASSERT_TRUE(otherPin);
    EXPECT_TRUE(otherPin->HostKeyChanged);
    // A fresh key that is not the server's is written into known_hosts under the server's
    // bracketed host and port. cut keeps the key type and the key and drops the comment.
    RunShell("ssh-keygen -q -t ed25519 -N '' -f '" + (dir / "other_key").string() + "'");
    fixtures::WriteBytes(
        knownHosts, "[127.0.0.1]:" + std::to_string(server.Port) + " " +
                        ShellOutput("cut -d' ' -f1,2 '" + (dir / "other_key.pub").string() + "'") +
                        "\n");
    // A recorded key that differs from the server's is refused as changed even when the pin
    // matches the server.
    const auto changed = refused(server.Fingerprint());
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->HostKeyChanged);
    EXPECT_NE(std::string(changed->what()).find("has changed"), std::string::npos);
    // Restores the server's real line so the next unpinned connection is accepted.
    fixtures::WriteBytes(knownHosts, server.KnownHostsLine() + "\n");

    const std::string remote = (dir / "remote").string() + "/";
    const fs::path site = created.gallery.Site();
    {
        const auto client = connect("");
        const auto first = Upload(*client, site, remote);
        EXPECT_EQ(first.Log.back(), "*** Transfer completed. ***");
        EXPECT_EQ(first.Sent, first.Files);
        // SFTP sends bytes unchanged, so pages are compared without converting line ends.
        ExpectSameFiles(site, dir / "remote", false);
    }
    // A new title: only the changed pages go, each replacing the page there; picture 14
    // gone: its files go, and a file of the user's beside them stays.
    const auto before = created.Files();
    created.gallery.texts.WriteString("Pic1", "Title1", "Lake at dawn");
    created.gallery.store.DeletePicture(created.gallery.id, 14);
    created.Create();
    // The user's own file is written on the server before the second upload, and it must survive
    // the removals.
    fixtures::WriteBytes(dir / "remote/page2/notes.txt", "mine");
    const auto changed14 = created.ChangedSince(before);
    const auto client = connect(server.Fingerprint()); // pinned: no known_hosts needed
    const auto second = Upload(*client, site, remote);
    EXPECT_EQ(second.Log.back(), "*** Transfer completed. ***");
    // Exactly the files ChangedSince reports are sent.
    EXPECT_EQ(second.Sent, static_cast<int>(changed14.size()));
    EXPECT_GT(second.Removed, 0);
    // The report's summary text is built from the same three counters it reports.
    EXPECT_EQ(second.Counts, std::to_string(second.Sent) + " sent, " +
                                 std::to_string(second.Unchanged) + " unchanged, " +
                                 std::to_string(second.Removed) + " removed");
    ExpectSameFiles(site, dir / "remote", false);
    EXPECT_FALSE(fs::exists(dir / "remote/page2/Image2.jpg"));
    EXPECT_EQ(fixtures::ReadBytes(dir / "remote/page2/notes.txt"), "mine");
}

TEST(IncrementalUploadTest, ANewTitleSendsOnlyTheChangedPagesAndARemovedPictureGoes) {
    CreatedGallery created;
    const fs::path dir = created.gallery.dir.Path();
    const fs::path site = created.gallery.Site();
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "picturon", "s3cret", {{}, {}, dir / "received.log", 0});
    const auto upload = [&](UploadChoices choices = {}) {
        // Each upload gets a fresh log, so Received lists only what that upload sent.
        fs::remove(dir / "received.log");
        CurlUploadClient client;
        client.Connect(server.Address(), server.User, server.Password, false);
        return Upload(client, site, "www/", {}, choices);
    };
    const auto first = upload();
    const std::size_t all = Received(dir / "received.log", dir / "server").size();
    // A first upload to an empty server sends every file, and one more log entry for the manifest.
    EXPECT_EQ(static_cast<int>(all), first.Files + 1); // and the manifest

    const auto before = created.Files();
    created.gallery.texts.WriteString("Pic2", "Title1", "Harbour");
    created.Create();
    const auto changed = created.ChangedSince(before);
    ASSERT_FALSE(changed.empty());
    for (const auto& file : changed)
        EXPECT_NE(file.find(".html"), std::string::npos) << file;
    const auto second = upload();
    auto received = Received(dir / "received.log", dir / "server");
    // The manifest arrives last. It is popped off before the remaining log entries are compared
    // with the changed files.
    EXPECT_EQ(received.back(), "www/" + std::string(UploadManifestName));
    received.pop_back();
    std::set<std::string> expected;
    for (const auto& file : changed)
        expected.insert("www/" + file);
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), expected);
    // Every file of the first upload is either resent or counted as unchanged.
    EXPECT_EQ(second.Unchanged + second.Sent, first.Files);
    ExpectSameFiles(site, dir / "server/www");

    // Picture 14 removed: its files leave the server after the pages; the user's stay.
    fixtures::WriteBytes(dir / "server/www/page2/mine.jpg", "mine");
    // Image9.jpg looks like a gallery file but is not in the manifest, so it must stay, just like
    // mine.jpg.
    fixtures::WriteBytes(dir / "server/www/page2/Image9.jpg", "not in the manifest");
    const auto withPicture = created.Files();
    created.gallery.store.DeletePicture(created.gallery.id, 14);
    created.Create();
    const auto third = upload();
    std::vector<std::string> gone;
    for (const auto& [file, bytes] : withPicture)
        if (!created.Files().contains(file))
            gone.push_back(file);
    ASSERT_FALSE(gone.empty());
    // Only files that were in the manifest and are gone from the site are removed, so the counts
    // match exactly.
    EXPECT_EQ(third.Removed, static_cast<int>(gone.size()));
    for (const auto& file : gone)
        EXPECT_FALSE(fs::exists(dir / "server/www" / file)) << file;
    const auto removing = std::find_if(third.Log.begin(), third.Log.end(), [](const auto& line) {
        return line.starts_with("Removing file www/page2/");
    });
    ASSERT_NE(removing, third.Log.end());
    // No transfer follows the first removal, which is how the test sees that removal comes after
    // all sending.
    EXPECT_TRUE(std::none_of(removing, third.Log.end(),
                             [](const auto& line) { return line.starts_with("Transferring"); }));
    EXPECT_FALSE(fs::exists(dir / "server/www/page2/Image2.jpg"));
    EXPECT_TRUE(fs::exists(dir / "server/www/page2/mine.jpg"));
    EXPECT_TRUE(fs::exists(dir / "server/www/page2/Image9.jpg"));
    ExpectSameFiles(site, dir / "server/www");

    // "Send everything" sends every file again; nothing is half-written at any time.
    UploadChoices everything;
    everything.SendEverything = true;
    const auto full = upload(everything);
    EXPECT_EQ(full.Sent, full.Files);
    EXPECT_EQ(full.Unchanged, 0);
    // A file still ending in the temporary suffix would mean a transfer was left unrenamed.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "server"))
        EXPECT_FALSE(entry.path().string().ends_with(".picturon-part")) << entry.path();
}

TEST(IncrementalUploadTest, ARefusedWriteNamesTheFileAndTheRestArrives) {
    CreatedGallery created;
    const fs::path dir = created.gallery.dir.Path();
    fs::create_directories(dir / "server/page2");
    FtpServer::Options options;
    // The page2 folder is made read-only on the server, so every file in it is refused while the
    // rest can arrive.
    options.ReadOnly = "page2";
    FtpServer server(dir / "server", "picturon", "s3cret", options);
    CurlUploadClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    const auto report = Upload(client, created.gallery.Site(), "");
    EXPECT_FALSE(report.ConnectionLost);
    EXPECT_EQ(report.Log.back(), "*** Transfer completed. ***");
    for (const auto& [file, bytes] : created.Files()) {
        const bool refused = file.starts_with("page2/");
        // Named by its own name, with the server's reason in plain words.
        const std::string failed =
            "ERROR! Could not transfer file " + file + ": the server did not take the file.";
        // Each refused file gets exactly one error line, and files that arrived get none.
        EXPECT_EQ(std::count_if(report.Log.begin(), report.Log.end(),
                                [&](const std::string& line) { return line.starts_with(failed); }),
                  refused ? 1 : 0)
            << file;
        EXPECT_EQ(fs::exists(dir / "server" / file), !refused) << file;
    }
    // Only what arrived is in the manifest: the next upload tries the rest again.
    client.Connect(server.Address(), server.User, server.Password, false);
    const auto again = Upload(client, created.gallery.Site(), "");
    EXPECT_GT(again.Files, 0);
    EXPECT_EQ(again.Sent, 0);
}

TEST(IncrementalUploadTest, AServerKilledMidwayIsWaitedForOrTheNextUploadCompletesTheGallery) {
    CreatedGallery created;
    const fs::path dir = created.gallery.dir.Path();
    const fs::path site = created.gallery.Site();
    fs::create_directories(dir / "server");
    // The server listens on a fixed free port, so a server made again with the same options has
    // the same address and the client can reconnect.
    const FtpServer::Options options{{}, {}, dir / "received.log", FreePort()};
    // Holding the server in an optional lets the test destroy it partway through an upload and
    // make it again.
    std::optional<FtpServer> server(std::in_place, dir / "server", "picturon", "s3cret", options);
    const int files = static_cast<int>(created.Files().size());

    // Gone for good at the fifth entry: the tries to connect again fail, the upload ends.
    UploadChoices retrying;
    // Two short pauses give the client two tries to reconnect. With the server gone for good, each
    // try logs a "Connection lost" line and the upload ends as lost.
    retrying.RetryPauses = {std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
    CurlUploadClient client;
    client.Connect(server->Address(), server->User, server->Password, false);
    int entry = 0;
    const auto cut = Upload(client, site, "",
                            {[&](int) {
                                 // The hook runs once per entry; its sixth call destroys the
                                 // server and nothing brings it back.
                                 if (++entry == 6)
                                     server.reset();
                             },
                             {}},
                            retrying);
    EXPECT_TRUE(cut.ConnectionLost);
    EXPECT_EQ(std::count_if(cut.Log.begin(), cut.Log.end(),
                            [](const auto& line) { return line.starts_with("Connection lost"); }),
              2);
    EXPECT_LT(cut.Sent, files);

    // The next upload sends the rest only, and the gallery is whole.
    server.emplace(dir / "server", "picturon", "s3cret", options);
    fs::remove(dir / "received.log");
    CurlUploadClient next;
    next.Connect(server->Address(), server->User, server->Password, false);
    const auto rest = Upload(next, site, "");
    // The next upload counts what the cut upload delivered as unchanged and sends only the
    // remainder.
    EXPECT_EQ(rest.Sent, files - cut.Sent);
    EXPECT_EQ(rest.Unchanged, cut.Sent);
    ExpectSameFiles(site, dir / "server");

    // Back within the pauses: the same upload goes on where it was.
    fs::remove_all(dir / "server");
    fs::create_directories(dir / "server");
    // Removing the server folder and the local manifest makes the third upload start from nothing,
    // so it must send every file.
    fs::remove(site / UploadManifestName);
    retrying.RetryPauses = {std::chrono::milliseconds(500), std::chrono::seconds(2)};
    CurlUploadClient again;
    again.Connect(server->Address(), server->User, server->Password, false);
    entry = 0;
    std::thread restart;
    const auto resumed =
        Upload(again, site, "",
               {[&](int) {
                    if (++entry != 6)
                        return;
                    server.reset();
                    // The server is made again on another thread while the upload waits through
                    // its longer pauses. The join after the upload ensures the thread has finished
                    // before the test checks the result.
                    restart = std::thread(
                        [&] { server.emplace(dir / "server", "picturon", "s3cret", options); });
                },
                {}},
               retrying);
    restart.join();
    EXPECT_FALSE(resumed.ConnectionLost);
    // The resumed upload reports no loss and all files sent.
    EXPECT_EQ(resumed.Sent, files);
    ExpectSameFiles(site, dir / "server");
}
