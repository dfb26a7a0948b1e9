/*
 * Tests UploadGallery, UploadEntries, the remote path helpers and StartUpload against a local FTP
 * server whose root is a folder of the test. WriteSite makes a site as a create run leaves it: a
 * manifest header, then one listed name per file. Only folders holding that manifest yield upload
 * entries. FtpUploadTest gives each test a site with a text page, a binary picture and two
 * unlisted files that must never be sent, and its Upload feeds the current entries to
 * UploadGallery. Checks cover exact and line-end-converted content, log lines and summaries,
 * cancelling, stalls, lost connections, and the connection-failure and log-file paths of
 * StartUpload.
 */
#include "GalleryUpload.h"

#include "CreateRun.h"
#include "CurlUploadClient.h"
#include "FakePrompter.h"
#include "FtpServer.h"
#include "ImageFixtures.h"
#include "OutputManifest.h"
#include "PublishHarness.h"
#include "RecordingUi.h"
#include "TempDir.h"
#include "UploadTransfer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// A folder written by a create run: its files and the manifest that lists them.
void WriteSite(const fs::path& site,
               const std::vector<std::pair<std::string, std::string>>& files) {
    // The manifest holds the header line, then each name in the order given. UploadEntries may
    // rearrange that order and adds folder entries.
    std::string manifest = std::string(OutputManifestHeader) + "\n";
    for (const auto& [name, bytes] : files) {
        // Parent folders are made first, so nested names such as page1/Image1.jpg can be written.
        fs::create_directories((site / name).parent_path());
        fixtures::WriteBytes(site / name, bytes);
        manifest += name + "\n";
    }
    fixtures::WriteBytes(site / OutputManifestName, manifest);
}

// A transfer as the FTP page starts it, for the user "picturon".
UploadRequest Request(const std::string& server, const std::string& password,
                      const std::string& remote, bool passive, const fs::path& folder,
                      const fs::path& log, bool showLog) {
    // Only the fields a test varies are set; everything else keeps the GallerySettings defaults.
    GallerySettings settings;
    settings.Server = server;
    settings.User = "picturon";
    settings.Password = password;
    settings.RemoteDirectory = remote;
    settings.Passive = passive;
    return TransferRequestFor(settings, folder, log, showLog);
}

class FtpUploadTest : public testing::Test {
protected:
    FtpUploadTest() {
        // Each test's FtpServer serves dir/server as its root, so server-side files are checked
        // under that folder.
        fs::create_directories(dir / "server");
        WriteSite(dir / "site",
                  {{"index.html", "<html>\r\nline\r\n</html>\r\n"}, {"page1/Image1.jpg", binary}});
        // What else the folder holds stays here.
        fixtures::WriteBytes(dir / "site" / "Picturon.db", "database");
        // Neither file is in the manifest, so neither may reach the server; the byte-for-byte test
        // checks exactly that.
        fixtures::WriteBytes(dir / "site" / "page1" / "holiday.jpg", "mine");
    }

    // Entries are read from the manifest at call time, so a test that rewrites the site first sees
    // the new list. Calling value() requires the manifest to exist.
    UploadReport Upload(UploadClient& client, const std::string& remote, UploadHooks hooks = {}) {
        return UploadGallery(client, dir / "site", UploadEntries(dir / "site").value(), remote,
                             texts, hooks);
    }

    TempDir dir;
    Translator texts;
    // The explicit length keeps the embedded NUL in the string. The CR, LF and 0xFF bytes would be
    // altered by a text-mode transfer, so an exact match on the server shows the picture went as
    // binary.
    std::string binary = std::string("\r\n\0\xFF\x0A binary \r", 13);
};

} // namespace

// Each folder entry, ending in '/', comes before its first file, and index.html moves to the end.
// A folder without a manifest yields nullopt rather than an empty list.
TEST_F(FtpUploadTest, OnlyTheFilesTheLastRunWroteAreSentEachFolderFirst) {
    WriteSite(dir / "other", {{"page2/Image1.jpg", "a"},
                              {"index.html", "b"},
                              {"page1/tn_Image1.jpg", "c"},
                              {"page2/tn_Image1.jpg", "d"}});
    // Pages come after the pictures they show.
    EXPECT_EQ(
        UploadEntries(dir / "other"),
        (std::vector<std::string>{"page2/", "page2/Image1.jpg", "page1/", "page1/tn_Image1.jpg",
                                  "page2/tn_Image1.jpg", "index.html"}));
    fs::create_directories(dir / "plain");
    fixtures::WriteBytes(dir / "plain" / "index.html", "not written by a run");
    EXPECT_EQ(UploadEntries(dir / "plain"), std::nullopt);
}

TEST_F(FtpUploadTest, AGalleryReachesARealServerByteForByte) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    fs::create_directories(dir / "server" / "www");
    CurlUploadClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    std::vector<int> progress;
    // The hooks are a progress callback and a cancel check; progress arrives in percent, and the
    // last value must be 100.
    const auto log = Upload(client, "/www/", {[&](int p) { progress.push_back(p); }, {}}).Log;
    client.Disconnect();

    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), binary);
    // Sent as text, stored in the server's own line ends.
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/index.html"), "<html>\nline\n</html>\n");
    EXPECT_FALSE(fs::exists(dir / "server/www/Picturon.db"));
    EXPECT_FALSE(fs::exists(dir / "server/www/page1/holiday.jpg"));
    EXPECT_FALSE(fs::exists(dir / "server/www" / OutputManifestName));
    // The start and completion lines frame the log, and the counts summary comes just before the
    // completion line.
    EXPECT_EQ(log.front(), "*** Starting FTP transfer ***");
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
    EXPECT_EQ(log[log.size() - 2], "2 sent, 0 unchanged, 0 removed");
    // Directory and transfer lines name the full remote path, built from /www/ and the entry.
    EXPECT_NE(std::find(log.begin(), log.end(), "Creating directory /www/page1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Transferring file /www/page1/Image1.jpg"),
              log.end());
    EXPECT_EQ(progress.back(), 100);

    // A second upload sends only what changed, into the folder that is there.
    fixtures::WriteBytes(dir / "site" / "page1" / "Image1.jpg", "new");
    CurlUploadClient again;
    again.Connect(server.Address(), server.User, server.Password, true);
    const auto second = Upload(again, "/www/").Log;
    EXPECT_EQ(second, (std::vector<std::string>{"*** Starting FTP transfer ***",
                                                "Transferring file /www/page1/Image1.jpg",
                                                "1 sent, 1 unchanged, 0 removed",
                                                "*** Transfer completed. ***"}));
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), "new");
}

TEST_F(FtpUploadTest, CancelStopsAtOnceEvenInTheMiddleOfAStalledFile) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    CurlUploadClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    // The cancel check is true from the start, so nothing is sent and the summary reads 0 of 2
    // files.
    const auto skipped = Upload(client, "", {{}, [] { return true; }});
    EXPECT_EQ(skipped.Log, (std::vector<std::string>{"*** Starting FTP transfer ***",
                                                     "0 of 2 files sent; cancelled"}));
    TempDir empty;
    // With an empty entry list only the start line is logged, with no summary and no completion
    // line.
    const auto nothing = UploadGallery(client, empty.Path(), {}, "", texts, {});
    EXPECT_EQ(nothing.Log, (std::vector<std::string>{"*** Starting FTP transfer ***"}));
    // SaveTransferLog ends every line with CRLF, including the last one.
    SaveTransferLog(skipped.Log, dir / "FTPLog.txt");
    EXPECT_EQ(fixtures::ReadBytes(dir / "FTPLog.txt"),
              "*** Starting FTP transfer ***\r\n0 of 2 files sent; cancelled\r\n");

    // A file far larger than the buffers on the way, to a server that stops reading it.
    fs::remove_all(dir / "site");
    // 16 << 20 is 16 MiB of one byte, far beyond the first megabyte of the StallsAfterAMegabyte
    // server.
    WriteSite(dir / "site", {{"bgPic.jpg", std::string(16 << 20, 'x')}});
    FtpServer stalling(dir / "server", "picturon", "s3cret", FtpServer::Kind::StallsAfterAMegabyte);
    CurlUploadClient stalled;
    stalled.Connect(stalling.Address(), stalling.User, stalling.Password, true);
    std::atomic<bool> cancel = false;
    // A second thread sets the flag after half a second, while the upload is blocked on the
    // stalled file. The atomic keeps that cross-thread read well defined.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const auto report = Upload(stalled, "", {{}, [&] { return cancel.load(); }});
    stalled.Disconnect(); // without waiting for the stalled server's goodbye
    user.join();
    // At once, that is: long before the stalled server's minute of response time, on a
    // machine as busy as a sanitizer build makes it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(report.Cancelled);
    // The stalled file counts as not sent.
    EXPECT_EQ(report.Log.back(), "0 of 1 files sent; cancelled");
}

TEST_F(FtpUploadTest, AStalledServerIsAConnectionLostAndTheRestIsNotTried) {
    WriteSite(dir / "site", {{"index.html", "<html>"},
                             {"page1/Image1.jpg", binary},
                             {"bgPic.jpg", std::string(16 << 20, 'x')},
                             {"tn_blank.jpg", binary}});
    FtpServer stalling(dir / "server", "picturon", "s3cret", FtpServer::Kind::StallsAfterAMegabyte);
    // With these client settings, the stall must surface as ConnectionLost well within 20 seconds.
    CurlUploadClient client({5, 60, 1});
    client.Connect(stalling.Address(), stalling.User, stalling.Password, true);
    const auto started = std::chrono::steady_clock::now();
    const auto report = Upload(client, "");
    client.Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_TRUE(report.ConnectionLost);
    EXPECT_EQ(report.Summary, std::to_string(report.Sent) + " of " + std::to_string(report.Files) +
                                  " files sent; connection lost");
    EXPECT_EQ(report.Log.back(), report.Summary);
    // The line before the summary is the error, starting with "ERROR! ", and the line before that
    // is the bgPic.jpg transfer line.
    EXPECT_EQ(report.Log[report.Log.size() - 2].rfind("ERROR! ", 0), 0u);
    // Why, in words, and under the file's own name rather than the one it was sent as.
    EXPECT_NE(report.Log[report.Log.size() - 2].find("the server did not answer in time"),
              std::string::npos)
        << report.Log[report.Log.size() - 2];
    EXPECT_EQ(report.Log[report.Log.size() - 2].find(".picturon-part"), std::string::npos);
    EXPECT_NE(report.Log[report.Log.size() - 3].find("bgPic.jpg"), std::string::npos);
    // Nothing was tried after the stalled entry.
    const auto tried = std::count_if(report.Log.begin(), report.Log.end(), [](const auto& line) {
        return line.rfind("Transferring file", 0) == 0 || line.rfind("Creating directory", 0) == 0;
    });
    const auto entries = UploadEntries(dir / "site").value();
    const auto stalledAt = std::find(entries.begin(), entries.end(), "bgPic.jpg") - entries.begin();
    EXPECT_EQ(tried, stalledAt + 1);
    // Sent counts only the files before the stalled entry, leaving out folder entries ending in
    // '/'.
    EXPECT_EQ(report.Sent, std::count_if(entries.begin(), entries.begin() + stalledAt,
                                         [](const auto& entry) { return entry.back() != '/'; }));
}

TEST_F(FtpUploadTest, TextFilesArriveLineForLine) {
    std::string notes;
    for (int i = 0; i < 20000; ++i) // far beyond one read buffer of the client
        notes += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\rCR of its own\r\n");
    WriteSite(dir / "site", {{"index.html", notes}});
    // A login whose name has '@' and whose password has umlauts, a euro sign and a space must
    // still succeed, because the run has to end completed.
    FtpServer server(dir / "server", "me@example.org", "pässwörd €");
    CurlUploadClient client;
    client.Connect(server.Address(), server.User, server.Password, true);
    const auto log = Upload(client, "/").Log;
    client.Disconnect();

    std::string expected = notes;
    // After each erase the LF sits at at, so the next search starts there and finds the following
    // pair. Lone CRs are kept.
    for (auto at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at))
        expected.erase(at, 1);
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/index.html"), expected);
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
}

// RemoteFolder keeps the login folder for empty text, appends a relative path, takes a leading
// slash as absolute, and drops trailing and doubled slashes. JoinRemotePath adds a slash only when
// the folder is non-empty and lacks one.
TEST(RemotePathTest, TheRemoteDirectoryIsAFolderResolvedFromTheLoginFolder) {
    struct Case {
        const char *login, *typed, *folder;
    } const cases[] = {
        {"/home/me", "", "/home/me"},
        {"/home/me", "www", "/home/me/www"},
        {"/home/me", "www/lake/", "/home/me/www/lake"},
        {"/home/me", "/htdocs/", "/htdocs"},
        {"/home/me", "/htdocs2", "/htdocs2"},
        {"/", "", "/"},
        {"/", "/", "/"},
        {"/", "a//b/", "/a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteFolder(c.login, c.typed), c.folder) << c.login << " + " << c.typed;
    EXPECT_EQ(JoinRemotePath("", "page1/Image1.jpg"), "page1/Image1.jpg");
    EXPECT_EQ(JoinRemotePath("/htdocs", "index.html"), "/htdocs/index.html");
    EXPECT_EQ(JoinRemotePath("/htdocs/", "index.html"), "/htdocs/index.html");
}

// Every typed form, relative or absolute, with or without a trailing slash, must put all files in
// one folder. The log names each file by JoinRemotePath of the typed text, not the resolved
// folder.
TEST_F(FtpUploadTest, EveryFormOfRemoteDirectoryPutsEveryFileInItsFolder) {
    WriteSite(
        dir / "site",
        {{"index.html", "<html>"}, {"page1/Image1.jpg", binary}, {"page2/Image1.jpg", binary}});
    FtpServer server(dir / "server", "picturon", "s3cret");
    struct Case {
        const char* typed;
        const char* folder; // below the server's root, which is the login folder
    } const cases[] = {
        {"", ""},
        {"rel/", "rel"},
        {"rel2", "rel2"},
        {"/abs/", "abs"},
        {"/htdocs2", "htdocs2"},
        {"/new/deep/gallery", "new/deep/gallery"}, // folders that are not there yet are made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CurlUploadClient client;
        client.Connect(server.Address(), server.User, server.Password, false);
        const auto report = Upload(client, c.typed);
        EXPECT_EQ(report.Sent, report.Files);
        const fs::path folder = dir / "server" / c.folder;
        EXPECT_EQ(fixtures::ReadBytes(folder / "page1/Image1.jpg"), binary);
        EXPECT_EQ(fixtures::ReadBytes(folder / "page2/Image1.jpg"), binary);
        EXPECT_TRUE(fs::exists(folder / "index.html"));
        // page2 must not be made inside page1: each folder entry is resolved from the remote
        // folder, not from the previous one.
        EXPECT_FALSE(fs::exists(folder / "page1/page2"));
        EXPECT_FALSE(fs::exists(folder / "page2/page1"));
        EXPECT_NE(std::find(report.Log.begin(), report.Log.end(),
                            "Transferring file " + JoinRemotePath(c.typed, "page2/Image1.jpg")),
                  report.Log.end());
    }
    // Without the slash between folder and name, files such as htdocs2index.html would land at the
    // root.
    EXPECT_FALSE(fs::exists(dir / "server/htdocs2index.html"));
    EXPECT_FALSE(fs::exists(dir / "server/rel2index.html"));
}

TEST_F(FtpUploadTest, AFileGoneIsAnErrorLineAndAServerGoneEndsTheUpload) {
    WriteSite(dir / "site", {{"index.html", "<html>"},
                             {"page1/Image1.jpg", binary},
                             {"page1/Image2.jpg", binary},
                             {"page1/Image3.jpg", binary},
                             {"tn_blank.jpg", binary}});
    // Held in an optional so that the progress callback can destroy the server mid-upload with
    // reset.
    std::optional<FtpServer> server(std::in_place, dir / "server", "picturon", "s3cret");
    CurlUploadClient client;
    client.Connect(server->Address(), server->User, server->Password, false);
    const auto entries = UploadEntries(dir / "site").value();
    const std::string vanished = *std::find_if(
        entries.begin(), entries.end(), [](const std::string& e) { return e.back() != '/'; });
    // The vanished file must not be the last entry, so its error and the lost server stay two
    // separate failures.
    ASSERT_NE(vanished, entries.back());
    std::size_t reported = 0;
    const auto report = Upload(client, "",
                               {[&](int) {
                                    if (reported++ == 0) // before the first entry
                                        fs::remove(dir / "site" / vanished);
                                    if (reported == entries.size() + 1)
                                        server.reset(); // the last finds no server
                                },
                                {}});
    const auto errors =
        std::count_if(report.Log.begin(), report.Log.end(),
                      [](const std::string& line) { return line.starts_with("ERROR!"); });
    EXPECT_EQ(errors, 2); // the vanished file and the last entry
    EXPECT_EQ(std::count_if(report.Log.begin(), report.Log.end(),
                            [&](const std::string& line) {
                                return line.starts_with("ERROR! Could not transfer file " +
                                                        vanished + ": Cannot open file");
                            }),
              1);
    EXPECT_TRUE(report.ConnectionLost);
    EXPECT_EQ(report.Log.back(), std::to_string(report.Files - 2) + " of " +
                                     std::to_string(report.Files) + " files sent; connection lost");
    // The log holds the start line, one line per entry, the two error lines and the summary, with
    // no completion line.
    EXPECT_EQ(report.Log.size(), 1 + entries.size() + 2 + 1);
}

// Each row runs StartUpload with a new client, UI recorder and prompter. On success the log is
// saved and handed to the open callback. On failure one message without the password is shown and
// no log is written.
TEST_F(FtpUploadTest, StartConnectsUploadsAndSavesTheLogOrTellsTheConnectionFailed) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    const fs::path logFile = dir / "data" / "FTPLog.txt";
    fs::create_directories(dir / "data");
    struct Case {
        const char* name;
        std::string server, password;
        bool connects;
    };
    const Case cases[] = {
        {"right login", server.Address(), "s3cret", true},
        {"wrong password", server.Address(), "not-s3cret", false},
        {"nobody listening", "127.0.0.1:" + std::to_string(FreePort()), "s3cret", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(logFile);
        CurlUploadClient client;
        RecordingUi ui;
        FakePrompter prompter;
        std::vector<fs::path> opened;
        const UploadRequest request =
            Request(c.server, c.password, "", false, dir / "site", logFile, true);
        // The cancel check never cancels, and the last callback records each file it is given.
        EXPECT_EQ(StartUpload(request, {client, ui, [] { return false; }, prompter, texts,
                                        [&](const fs::path& file) { opened.push_back(file); }}),
                  c.connects);
        EXPECT_EQ(ui.events.front(), "busy");
        EXPECT_EQ(ui.events.back(), "normal");
        if (c.connects) {
            EXPECT_TRUE(prompter.asked.empty());
            EXPECT_EQ(opened, std::vector<fs::path>{logFile});
            const std::string log = fixtures::ReadBytes(logFile);
            EXPECT_EQ(log.rfind("*** Starting FTP transfer ***\r\n", 0), 0u);
            // With an empty remote folder, the log names files without a leading folder.
            EXPECT_NE(log.find("Transferring file page1/Image1.jpg\r\n"), std::string::npos);
            EXPECT_EQ(log.find("s3cret"), std::string::npos);
            // The last progress event before "normal" must be 100.
            EXPECT_EQ(ui.events[ui.events.size() - 2], "100");
        } else {
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0].rfind(
                          "inform: FTP server connection failed. Transfer cancelled.\n\n", 0),
                      0u);
            // The message must end in " [Error]", which is 8 characters, hence the substr.
            EXPECT_EQ(prompter.asked[0].substr(prompter.asked[0].size() - 8), " [Error]");
            EXPECT_EQ(prompter.asked[0].find(c.password), std::string::npos);
            EXPECT_FALSE(fs::exists(logFile));
            EXPECT_TRUE(opened.empty());
        }
    }

    // A folder without a gallery of Picturon's sends nothing.
    fs::create_directories(dir / "plain");
    CurlUploadClient unused;
    RecordingUi plainUi;
    FakePrompter told;
    // With no manifest in plain, StartUpload returns false and tells the user once.
    EXPECT_FALSE(
        StartUpload(Request(server.Address(), "s3cret", "", true, dir / "plain", logFile, false),
                    {unused, plainUi, {}, told, texts, {}}));
    ASSERT_EQ(told.asked.size(), 1u);
    EXPECT_TRUE(told.asked[0].starts_with("inform: Nothing was sent: the folder holds no gallery "
                                          "created by Picturon."));

    // A log that cannot be saved cancels the transfer too.
    CurlUploadClient client;
    RecordingUi ui;
    FakePrompter prompter;
    // The log's folder does not exist, so the single message must name it.
    StartUpload(Request(server.Address(), "s3cret", "", true, dir / "site",
                        dir / "missing" / "FTPLog.txt", false),
                {client, ui, {}, prompter, texts, {}});
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].find("missing"), std::string::npos);
}

// End-to-end check: CreateRun builds a site in both languages for pictures 1, 2 and 13, an
// unlisted backup is added, and StartUpload sends the site to /htdocs/. The expected log is
// rebuilt from UploadEntries, with a directory line per folder and a transfer line per file,
// followed by the counts and completion lines, all ending in CRLF.
TEST(FtpPublishTest, AGeneratedGalleryArrivesWholeWithTheExpectedLog) {
    PublishHarness gallery;
    for (int number : {1, 2, 13})
        gallery.AddPicture(number, 120, 90, std::nullopt);
    gallery.settings.UseLanguage = 0; // both languages
    CreateRun({gallery.Inputs(2), {}, {}, gallery.dir / "home"}).Run();
    const fs::path site = gallery.Site();
    fixtures::WriteBytes(site / "Picturon.db.bak", "a backup");
    fs::create_directories(gallery.dir / "server" / "htdocs");
    FtpServer server(gallery.dir / "server", "picturon", "s3cret");

    CurlUploadClient client;
    RecordingUi ui;
    FakePrompter prompter;
    const Translator texts;
    StartUpload(Request(server.Address(), "s3cret", "/htdocs/", false, site,
                        gallery.dir / "FTPLog.txt", false),
                {client, ui, {}, prompter, texts, {}});
    // asked[0] is streamed only when the assertion fails, that is, only when the vector is not
    // empty.
    ASSERT_TRUE(prompter.asked.empty()) << prompter.asked[0];

    std::string expectedLog = "*** Starting FTP transfer ***\r\n";
    int files = 0;
    const auto entries = UploadEntries(site).value();
    for (std::string entry : entries) {
        if (entry.back() == '/') {
            entry.pop_back();
            expectedLog += "Creating directory /htdocs/" + entry + "\r\n";
            EXPECT_TRUE(fs::is_directory(gallery.dir / "server/htdocs" / entry)) << entry;
            continue;
        }
        expectedLog += "Transferring file /htdocs/" + entry + "\r\n";
        ++files;
        std::string local = fixtures::ReadBytes(site / entry);
        // .html files arrive with CRLF reduced to LF, so the local copy is converted the same way
        // before comparing; every other file must match byte for byte.
        if (entry.find(".html") != std::string::npos)
            for (auto at = local.find("\r\n"); at != std::string::npos; at = local.find("\r\n", at))
                local.erase(at, 1);
        EXPECT_EQ(fixtures::ReadBytes(gallery.dir / "server/htdocs" / entry), local) << entry;
    }
    expectedLog += std::to_string(files) + " sent, 0 unchanged, 0 removed\r\n";
    expectedLog += "*** Transfer completed. ***\r\n";
    EXPECT_EQ(fixtures::ReadBytes(gallery.dir / "FTPLog.txt"), expectedLog);
    EXPECT_GT(files, 10);
    EXPECT_TRUE(fs::exists(gallery.dir / "server/htdocs/page2/Image1.jpg"));
    // The backup file is not in the manifest, so it never reaches the server.
    EXPECT_FALSE(fs::exists(gallery.dir / "server/htdocs/Picturon.db.bak"));
}
