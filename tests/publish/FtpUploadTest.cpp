/*
 * Tests FTP publishing against a local FtpServer that stores files in a temporary folder.
 * ListTreeRelative lists a site's entries, and UploadGallery sends them through a CurlFtpClient,
 * returning one log line per step. SaveTransferLog writes that log with CRLF line ends, and
 * StartFtpTransfer combines connecting, uploading, saving the log, UI state and user prompts. The
 * fixture builds a small site with a dot folder, a dot file, an HTML page with CRLF line ends and
 * a binary picture, and tests add files to it. The tests rely on the cancel hook being asked once
 * before each entry, in the order ListTreeRelative gives.
 */
#include "FtpUpload.h"

#include "CreateRun.h"
#include "CurlFtpClient.h"
#include "FakePrompter.h"
#include "FtpServer.h"
#include "FtpTransfer.h"
#include "ImageFixtures.h"
#include "PublishHarness.h"
#include "RecordingUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <optional>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class FtpUploadTest : public testing::Test {
protected:
    // The site holds "page1" and a ".svn/hidden" folder, a CRLF page, the binary picture and a
    // dot-named file, so the upload must skip dot names and keep text and binary apart.
    FtpUploadTest() {
        fs::create_directories(dir / "server");
        fs::create_directories(dir / "site" / "page1");
        fs::create_directories(dir / "site" / ".svn" / "hidden");
        fixtures::WriteBytes(dir / "site" / "index.html", "<html>\r\nline\r\n</html>\r\n");
        fixtures::WriteBytes(dir / "site" / "page1" / "Image1.jpg", binary);
        fixtures::WriteBytes(dir / "site" / ".hidden.jpg", "x");
    }

    // Uploads the fixture's site folder with the fixture's Translator. The remote directory is
    // passed through unchanged, and the hooks default to none.
    std::vector<std::string> Upload(FtpClient& client, const std::string& remote,
                                    UploadHooks hooks = {}) {
        return UploadGallery(client, dir / "site", remote, texts, hooks);
    }

    TempDir dir;
    Translator texts;
    // The explicit length keeps the embedded NUL byte, which would otherwise end the string. The
    // CR, LF, NUL and 0xFF bytes must reach the server unchanged when the file is sent as binary.
    std::string binary = std::string("\r\n\0\xFF\x0A binary \r", 13);
};

} // namespace

// Dot-named entries (".svn", ".hidden.jpg") are left out, and folders carry a trailing "/". The
// sorted list is therefore exactly the page, the folder and its picture.
TEST_F(FtpUploadTest, EntriesComeFolderFirstWithoutDotNames) {
    auto entries = ListTreeRelative(dir / "site");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"index.html", "page1/", "page1/Image1.jpg"}));
    // The unsorted list must name a folder before anything inside it, so the upload creates
    // "page1" before sending its picture.
    const auto ordered = ListTreeRelative(dir / "site");
    EXPECT_LT(std::find(ordered.begin(), ordered.end(), "page1/"),
              std::find(ordered.begin(), ordered.end(), "page1/Image1.jpg"));
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(ListTreeRelative(dir / "missing").empty());
}

TEST_F(FtpUploadTest, AGalleryReachesARealServerByteForByte) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    fs::create_directories(dir / "server" / "www");
    CurlFtpClient client;
    // The last Connect argument is false here and true for the second client, so both settings of
    // that flag reach the server.
    client.Connect(server.Address(), server.User, server.Password, false);
    std::vector<int> progress;
    // The hooks are the progress callback and the cancel check; an empty cancel check never stops
    // the upload.
    const auto log = Upload(client, "/www/", {[&](int p) { progress.push_back(p); }, {}});
    client.Disconnect();

    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), binary);
    // Sent as text, stored in the server's own line ends.
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/index.html"), "<html>\nline\n</html>\n");
    // Neither the dot file nor the dot folder may reach the server.
    EXPECT_FALSE(fs::exists(dir / "server/www/.hidden.jpg"));
    EXPECT_FALSE(fs::exists(dir / "server/www/.svn"));
    // The log opens and closes with fixed marker lines, and every created folder and sent file
    // gets its own line with the full remote path.
    EXPECT_EQ(log.front(), "*** Starting FTP transfer ***");
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
    EXPECT_NE(std::find(log.begin(), log.end(), "Creating directory /www/page1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Transferring file /www/page1/Image1.jpg"),
              log.end());
    // Progress ends at 100 once every entry has been handled.
    EXPECT_EQ(progress.back(), 100);

    // A second upload finds the folder there: one error line, the files still replaced.
    fixtures::WriteBytes(dir / "site" / "page1" / "Image1.jpg", "new");
    // A fresh client is used because the first one is disconnected.
    CurlFtpClient again;
    again.Connect(server.Address(), server.User, server.Password, true);
    const auto second = Upload(again, "/www/");
    // Creating the existing "/www/page1" fails and is logged as an error, but the upload goes on
    // and overwrites the picture.
    EXPECT_NE(std::find(second.begin(), second.end(), "ERROR! Directory could not be created."),
              second.end());
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), "new");
}

// The cancel check returns false on its first call and true on its second. Only the first entry is
// handled, and the completion line is never written.
TEST_F(FtpUploadTest, CancelSkipsTheRestAndTheLogHasNoCompletion) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    CurlFtpClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    int asked = 0;
    // An empty remote directory sends each entry under its relative name.
    const auto log = Upload(client, "", {{}, [&] { return ++asked > 1; }});
    EXPECT_EQ(log.size(), 2u); // the start line and the first entry only
    EXPECT_NE(log.back(), "*** Transfer completed. ***");

    TempDir empty;
    // An empty site writes only the start line, with no completion line.
    const auto nothing = UploadGallery(client, empty.Path(), "", texts, {});
    EXPECT_EQ(nothing, (std::vector<std::string>{"*** Starting FTP transfer ***"}));

    SaveTransferLog(log, dir / "FTPLog.txt");
    // SaveTransferLog ends every line, the last one included, with CRLF.
    EXPECT_EQ(fixtures::ReadBytes(dir / "FTPLog.txt"), log[0] + "\r\n" + log[1] + "\r\n");
}

TEST_F(FtpUploadTest, TextFilesArriveLineForLineAndTheRemoteDirectoryIsAPlainPrefix) {
    std::string notes;
    for (int i = 0; i < 20000; ++i) // far beyond one read buffer of the client
        notes += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\rCR of its own\r\n");
    // Despite its ".txt" ending, the test expects this file to arrive with text-mode line-end
    // conversion.
    fixtures::WriteBytes(dir / "site" / "notes.HTML.txt", notes);
    // The user name holds an "@" and the password holds non-ASCII characters, so the login must
    // send both intact.
    FtpServer server(dir / "server", "me@example.org", "pässwörd €");
    CurlFtpClient client;
    client.Connect(server.Address(), server.User, server.Password, true);
    // The remote directory is joined to each entry without a separator, so the files land in the
    // server root as "wwwnotes.HTML.txt" and "wwwpage1".
    const auto log = Upload(client, "/www"); // no "/" added: "/wwwpage1", "/wwwindex.html"
    client.Disconnect();

    std::string expected = notes;
    for (auto at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at))
        expected.erase(at, 1);
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/wwwnotes.HTML.txt"), expected);
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/wwwpage1/Image1.jpg"), binary);
    EXPECT_NE(std::find(log.begin(), log.end(), "Creating directory /wwwpage1"), log.end());
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
}

TEST_F(FtpUploadTest, AFileGoneOrAServerGoneGivesErrorLinesAndTheUploadGoesOn) {
    // Adds z0.jpg to z3.jpg, so the site lists 7 entries: index.html, page1/, page1/Image1.jpg and
    // the four new pictures.
    for (int i = 0; i < 4; ++i)
        fixtures::WriteBytes(dir / "site" / ("z" + std::to_string(i) + ".jpg"), binary);
    // An optional holds the server so the cancel hook can destroy it in the middle of the upload.
    std::optional<FtpServer> server(std::in_place, dir / "server", "picturon", "s3cret");
    CurlFtpClient client;
    client.Connect(server->Address(), server->User, server->Password, false);
    const auto entries = ListTreeRelative(dir / "site");
    std::size_t next = 0;
    // The hook reads entries in the upload's own order. It deletes index.html just before that
    // file is sent, which causes one error.
    const auto log = Upload(client, "", {{}, [&] {
                                             const std::string entry = entries[next++];
                                             if (entry == "index.html")
                                                 fs::remove(dir / "site" / entry);
                                             // The hook call before the second-to-last entry
                                             // raises "next" to size - 1 and stops the server.
                                             // Both remaining entries then fail.
                                             if (next == entries.size() - 1)
                                                 server.reset(); // the last two find no server
                                             return false;
                                         }});
    const auto errors = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("ERROR!", 0) == 0;
    });
    EXPECT_EQ(errors, 3); // the vanished file and the last two entries
    EXPECT_NE(std::find(log.begin(), log.end(), "ERROR! Could not transfer file index.html"),
              log.end());
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
    // The log holds one line per entry plus one per error, between the start and completion lines.
    // With 7 entries that is 1 + 7 + 3 + 1 = 12 lines.
    EXPECT_EQ(log.size(), 1 + entries.size() + 3 + 1);
}

// Each case connects with a new client, UI and prompter. A connection failure must show exactly
// one error prompt without the password and leave no log file.
TEST_F(FtpUploadTest, StartConnectsUploadsAndSavesTheLogOrTellsTheConnectionFailed) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    const fs::path logFile = dir / "data" / "FTPLog.txt";
    fs::create_directories(dir / "data");
    // The cases cover a correct login, a wrong password and a free port where nobody listens.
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
        // Removes the log left by the previous case, so the existence check applies to the current
        // case only.
        fs::remove(logFile);
        CurlFtpClient client;
        RecordingUi ui;
        FakePrompter prompter;
        std::vector<fs::path> opened;
        // The request holds the server, user, password, remote directory, passive flag, site
        // folder, log file and a final flag. With the final flag set, a successful run is expected
        // to hand the saved log to the open callback.
        const FtpTransferRequest request{c.server, "picturon",   c.password, "",
                                         false,    dir / "site", logFile,    true};
        EXPECT_EQ(
            StartFtpTransfer(request, {client, ui, [] { return false; }, prompter, texts,
                                       [&](const fs::path& file) { opened.push_back(file); }}),
            c.connects);
        // The UI is set busy first and back to normal last, whether or not the connection
        // succeeds.
        EXPECT_EQ(ui.events.front(), "busy");
        EXPECT_EQ(ui.events.back(), "normal");
        if (c.connects) {
            EXPECT_TRUE(prompter.asked.empty());
            EXPECT_EQ(opened, std::vector<fs::path>{logFile});
            const std::string log = fixtures::ReadBytes(logFile);
            EXPECT_EQ(log.rfind("*** Starting FTP transfer ***\r\n", 0), 0u);
            // The remote directory is empty, so the logged path is the relative entry name.
            EXPECT_NE(log.find("Transferring file page1/Image1.jpg\r\n"), std::string::npos);
            EXPECT_EQ(log.find("s3cret"), std::string::npos);
            // The progress event of 100 comes just before the UI returns to normal.
            EXPECT_EQ(ui.events[ui.events.size() - 2], "100");
        } else {
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0].rfind(
                          "inform: FTP server connection failed. Transfer cancelled.\n\n", 0),
                      0u);
            // The prompt text starts with the failure message and ends with the " [Error]" marker.
            EXPECT_EQ(prompter.asked[0].substr(prompter.asked[0].size() - 8), " [Error]");
            EXPECT_EQ(prompter.asked[0].find(c.password), std::string::npos);
            EXPECT_FALSE(fs::exists(logFile));
            EXPECT_TRUE(opened.empty());
        }
    }

    // A log that cannot be saved cancels the transfer too.
    CurlFtpClient client;
    RecordingUi ui;
    FakePrompter prompter;
    // The log path lies in a folder that does not exist. The transfer is refused with a single
    // prompt that names that folder.
    StartFtpTransfer({server.Address(), "picturon", "s3cret", "", true, dir / "site",
                      dir / "missing" / "FTPLog.txt", false},
                     {client, ui, {}, prompter, texts, {}});
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].find("missing"), std::string::npos);
}

// Publishes a real generated gallery, then rebuilds the expected log from the site listing to
// check every line and every file on the server.
TEST(FtpPublishTest, AGeneratedGalleryArrivesWholeWithTheExpectedLog) {
    PublishHarness gallery;
    // Pictures 1, 2 and 13 are spread over the two pages given to Inputs(2).
    for (int number : {1, 2, 13})
        gallery.AddPicture(number, 120, 90, std::nullopt);
    gallery.settings.UseLanguage = 0; // both languages
    CreateRun({gallery.Inputs(2), {}, {}, gallery.dir / "home"}).Run();
    const fs::path site = gallery.Site();
    fs::create_directories(gallery.dir / "server" / "htdocs");
    FtpServer server(gallery.dir / "server", "picturon", "s3cret");

    CurlFtpClient client;
    RecordingUi ui;
    FakePrompter prompter;
    const Translator texts;
    StartFtpTransfer({server.Address(), "picturon", "s3cret", "/htdocs/", false, site,
                      gallery.dir / "FTPLog.txt", false},
                     {client, ui, {}, prompter, texts, {}});
    ASSERT_TRUE(prompter.asked.empty()) << prompter.asked[0];

    std::string expectedLog = "*** Starting FTP transfer ***\r\n";
    int files = 0;
    // Folder entries lose their trailing "/" and add a "Creating directory" line. File entries add
    // a "Transferring file" line and must match the server's copy.
    for (std::string entry : ListTreeRelative(site)) {
        if (entry.back() == '/') {
            entry.pop_back();
            expectedLog += "Creating directory /htdocs/" + entry + "\r\n";
            EXPECT_TRUE(fs::is_directory(gallery.dir / "server/htdocs" / entry)) << entry;
            continue;
        }
        expectedLog += "Transferring file /htdocs/" + entry + "\r\n";
        ++files;
        std::string local = fixtures::ReadBytes(site / entry);
        // Any name containing ".html" is compared after turning CRLF into LF, because such pages
        // are sent as text.
        if (entry.find(".html") != std::string::npos)
            for (auto at = local.find("\r\n"); at != std::string::npos; at = local.find("\r\n", at))
                local.erase(at, 1);
        EXPECT_EQ(fixtures::ReadBytes(gallery.dir / "server/htdocs" / entry), local) << entry;
    }
    expectedLog += "*** Transfer completed. ***\r\n";
    EXPECT_EQ(fixtures::ReadBytes(gallery.dir / "FTPLog.txt"), expectedLog);
    // The site must hold more than ten files, including the second page's first image.
    EXPECT_GT(files, 10);
    EXPECT_TRUE(fs::exists(gallery.dir / "server/htdocs/page2/Image1.jpg"));
}
