/*
 * End-to-end tests that run the picturon-cli program as a child process against a data folder in a
 * fresh temporary directory. The fixture writes standard input to a file, starts the program with
 * that folder and reads back its exit status, output and error text. Gallery tests check the
 * results through the program's own list and show output, through the SQLite database and through
 * the files written. Upload tests start local FTP, SFTP or vsftpd servers, and environment or
 * shell wrappers set HOME, keyring waits, a pseudo-terminal or a file-size limit.
 */
#include "ChildProcess.h"
#include "ExifBlock.h"
#include "FileTree.h"
#include "FtpServer.h"
#include "HeifFixtures.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "LockedKeyring.h"
#include "MegaIni.h"
#include "PhoneCamera.h"
#include "PhotoDetails.h"
#include "SQLiteDatabase.h"
#include "SecretServiceSession.h"
#include "SecureServers.h"
#include "TempDir.h"
#include "VsftpdServer.h"

#include <cstring>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using picturon::EncodeJpeg;
using namespace std::chrono_literals;

namespace {

// The exit status and the whole captured output and error text of one run.
struct Result {
    int Status;
    std::string Out, Err;
};

// gtest builds a new fixture for each test, so every test gets its own TempDir and starts with an
// empty data folder.
class CliTest : public testing::Test {
protected:
    // Runs picturon-cli with the test's data folder; input is its standard input. A
    // wrapper (a command that ends by running its arguments) runs before it.
    Result Cli(std::vector<std::string> args, const std::string& input = "",
               const std::vector<std::string>& wrapper = {}) {
        // Inserted before the wrapper, so the final order is the wrapper's words, then the
        // program, its --data-dir and the command's own arguments.
        args.insert(args.begin(), {program, "--data-dir", (dir / "data").string()});
        args.insert(args.begin(), wrapper.begin(), wrapper.end());
        // The input file is always written, empty when no input is given, so the child never reads
        // the test's own standard input.
        fixtures::WriteBytes(dir / "in", input);
        ChildProcess child({args, dir / "out", dir / "err", std::nullopt, {}, dir / "in"});
        // The out, err and in files are overwritten by each call, so a Result must be used before
        // the next Cli call.
        const int status = child.Wait();
        return {status, fixtures::ReadBytes(dir / "out"), fixtures::ReadBytes(dir / "err")};
    }

    // Runs a command that must succeed and returns its output.
    std::string Ok(std::vector<std::string> args, const std::string& input = "") {
        const Result result = Cli(std::move(args), input);
        // EXPECT rather than ASSERT: a failed command is recorded with its error text, and the
        // test goes on with whatever output it got.
        EXPECT_EQ(result.Status, 0) << result.Err;
        return result.Out;
    }

    // Writes a generated picture of the given size into the temporary folder and returns its path
    // for an add command.
    std::string Photo(const std::string& name, int width, int height) {
        const fs::path file = dir / name;
        fixtures::WritePhoto(file.string(), width, height);
        return file.string();
    }

    // When the text has no line break, find returns npos and the whole text is returned.
    static std::string Line(const std::string& text) { return text.substr(0, text.find('\n')); }

    TempDir dir;
    // The built program's path, replaced in one test by a copy placed elsewhere.
    std::string program = PICTURON_CLI;
};

} // namespace

TEST_F(CliTest, AGalleryIsMadeFromPhotosAndCreatedOnDisk) {
    // The first line printed by new is the gallery's Id, used below to address it instead of its
    // name.
    const std::string id = Line(Ok({"new", "Trip"}));
    EXPECT_EQ(Ok({"list"}), "Id\tName\tPictures\tPages\n" + id + "\tTrip\t0\t1\n");
    EXPECT_EQ(Ok({"add", "Trip", Photo("Harbour.jpg", 640, 480), Photo("Dune.png", 300, 400)}),
              "1\t" + (dir / "Harbour.jpg").string() + "\n2\t" + (dir / "Dune.png").string() +
                  "\n");
    Ok({"add", id, Photo("Lighthouse.jpg", 200, 300)});
    // Places the picture in slot 13 instead of the next free one; the JSON list then counts four
    // pictures on two pages.
    Ok({"add", "Trip", "--at", "13", Photo("Beach.jpg", 100, 80)});
    Ok({"set", "Trip", "Gallery", "Page style", "Classic"}); // its thumbnails and padding
    Ok({"set", "Trip", "Gallery", "Title1", "Summer \"2026\""});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});

    EXPECT_EQ(Ok({"list", "--json"}), "[\n  {\"id\": \"" + id +
                                          "\", \"name\": \"Trip\", \"pictures\": 4, "
                                          "\"pages\": 2}\n]\n");
    const std::string shown = Ok({"show", "Trip", "--json"});
    // The quotes in the title come back escaped as JSON.
    EXPECT_NE(shown.find("\"Title1\": \"Summer \\\"2026\\\"\""), std::string::npos) << shown;
    // A picture's title is taken from its file name.
    EXPECT_NE(shown.find("\"Pic3\": {\"Title1\": \"Lighthouse\""), std::string::npos) << shown;
    // Without --json, show prints the settings as INI sections.
    EXPECT_NE(Ok({"show", "Trip"}).find("[Pic13]\nTitle1=Beach\n"), std::string::npos);

    // Create prints the target folder it wrote.
    EXPECT_EQ(Ok({"create", "Trip"}), (dir / "site").string() + "\n");
    for (const char* file : {"index.html", "index2.html", "pageA2.html", "tn_blank.jpg",
                             "page1/Image3.jpg", "page1/tn_Image3.jpg", "page2/Image1.jpg"})
        EXPECT_TRUE(fs::is_regular_file(dir / "site" / file)) << file;
    EXPECT_NE(fixtures::ReadBytes(dir / "site/index.html").find("Summer \"2026\""),
              std::string::npos);
    picturon::TJPEGImage page;
    page.LoadFromBytes(fixtures::ReadBytes(dir / "site/page1/Image1.jpg"));
    EXPECT_EQ(page.Width(), 400); // the default page picture box, 400 x 300
    page.LoadFromBytes(fixtures::ReadBytes(dir / "site/page1/Image1_org.jpg"));
    EXPECT_EQ(page.Width(), 640); // never enlarged into 800 x 600

    Ok({"rename", "Trip", "Holiday"});
    // The backup's path is the first line of its output.
    EXPECT_EQ(Line(Ok({"backup"})), (dir / "data" / "Picturon.db.bak").string());
    Ok({"delete", "Holiday"});
    EXPECT_EQ(Ok({"list"}), "Id\tName\tPictures\tPages\n");
    // Deleting the gallery leaves the backup in the data folder.
    EXPECT_TRUE(fs::exists(dir / "data" / "Picturon.db.bak"));
}

TEST_F(CliTest, ProgressIsOneBarOnATerminalAndNothingInALog) {
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48), Photo("Dune.jpg", 48, 64)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    // With output going to a file, no bar is drawn and the error text stays empty.
    const Result logged = Cli({"create", "Trip"});
    EXPECT_EQ(logged.Status, 0);
    EXPECT_EQ(logged.Err, "");

    // On a terminal (a pseudo-terminal here) the bar is redrawn in place and then ended.
    const Result shown =
        Cli({"create", "Trip"}, "",
            {"/usr/bin/python3", "-c",
             "import os, pty, sys; sys.exit(os.waitstatus_to_exitcode(pty.spawn(sys.argv[1:])))"});
    EXPECT_EQ(shown.Status, 0);
    // A carriage return before the bracket means the bar is redrawn on its own line.
    EXPECT_NE(shown.Out.find("\r["), std::string::npos) << shown.Out;
    EXPECT_NE(shown.Out.find("] 100%\r\n" + (dir / "site").string()), std::string::npos)
        << shown.Out;
    // The bar's end and the folder: no line per step.
    EXPECT_EQ(std::count(shown.Out.begin(), shown.Out.end(), '\n'), 2) << shown.Out;
}

TEST_F(CliTest, AGalleryDataFileBecomesAGallery) {
    const std::string picture = EncodeJpeg(fixtures::Pattern(120, 90), 80);
    // A gallery data file in INI form with CRLF line ends, its picture stored as text by
    // EncodeBinaryText. LastPage=2 is what makes the list below count two pages.
    fixtures::WriteBytes(dir / "Winter.gdf", "[General]\r\nLastPage=2\r\n[Gallery]\r\n"
                                             "Title1=Schnee\r\n[Pic1]\r\nTitle1=Erstes\r\nPic=" +
                                                 picturon::TMegaIni::EncodeBinaryText(picture) +
                                                 "\r\n");
    const std::string id = Line(Ok({"import", (dir / "Winter.gdf").string()}));
    EXPECT_EQ(Ok({"list"}), "Id\tName\tPictures\tPages\n" + id + "\tWinter\t1\t2\n");
    const std::string shown = Ok({"show", id});
    EXPECT_NE(shown.find("Title1=Erstes"), std::string::npos);
    // The file's settings, not a new gallery's: nothing is added to them.
    for (const char* added : {"Page style", "Target directory", "Language 1", "Protocol"})
        EXPECT_EQ(shown.find(added), std::string::npos) << added << "\n" << shown;
}

TEST_F(CliTest, ANewGalleryIsReadyToPublishInTheProgramsLanguage) {
    const fs::path home = dir / "home";
    // Run through env, so the program sees a HOME inside the temporary folder and the default
    // target folder lands under it.
    const std::vector<std::string> withHome = {"/usr/bin/env", "HOME=" + home.string()};
    // Only new runs with the changed HOME; show reads the settings it stored.
    const auto make = [&](const std::string& name) {
        const Result made = Cli({"new", name}, "", withHome);
        EXPECT_EQ(made.Status, 0) << made.Err;
        return Ok({"show", name});
    };
    const auto holds = [](const std::string& shown, const std::string& line) {
        // The line must be framed by line breaks, so only a whole line matches, never a prefix of
        // a longer value.
        return shown.find("\n" + line + "\n") != std::string::npos;
    };

    // No language chosen yet: English first.
    std::string shown = make("Lake trip");
    for (const std::string& line :
         std::vector<std::string>{"Title1=Lake trip",
                                  "Title2=Lake trip",
                                  "Language 1=English",
                                  "Language 2=Deutsch",
                                  "Language Icon No. 1=1",
                                  "Language Icon No. 2=3",
                                  "Language word 1=Language",
                                  "Page word 1=Pages",
                                  "Close word 1=Close",
                                  "Language word 2=Sprache",
                                  "Page word 2=Seiten",
                                  "Close word 2=Schließen",
                                  "Use language=0",
                                  "Target directory=" + (home / "Websites" / "Lake trip").string(),
                                  "Max big width=1600",
                                  "Max big height=1200",
                                  "Max small width=400",
                                  "Max small height=300",
                                  "Page style=Modern",
                                  "Protocol=FTPS"})
        EXPECT_TRUE(holds(shown, line)) << line << "\n" << shown;

    // The desktop program set to German: German first, the folder name made safe.
    fixtures::WriteBytes(dir / "data" / "Picturon.ini", "[Language]\nFile=German.lng\n");
    // A name with path separators must not reach outside Websites; the expected folder is
    // "-Reise-Rom".
    shown = make("../Reise/Rom");
    for (const std::string& line : std::vector<std::string>{
             "Language 1=Deutsch", "Language 2=English", "Language Icon No. 1=3",
             "Language Icon No. 2=1", "Close word 1=Schließen", "Close word 2=Close",
             "Target directory=" + (home / "Websites" / "-Reise-Rom").string()})
        EXPECT_TRUE(holds(shown, line)) << line << "\n" << shown;

    // The first create makes the folder and writes modern pages into it.
    Ok({"add", "Lake trip", Photo("Harbour.jpg", 64, 48)});
    EXPECT_EQ(Ok({"create", "Lake trip"}), (home / "Websites" / "Lake trip").string() + "\n");
    // The stylesheet is written because a new gallery uses the Modern page style.
    EXPECT_TRUE(fs::is_regular_file(home / "Websites" / "Lake trip" / "gallery.css"));

    // The site address: refused unless it is one, then shown and used.
    const Result bad = Cli({"set", "Lake trip", "Gallery", "Site address", "example.org/trip"});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("Gallery \"Site address\" takes"), std::string::npos) << bad.Err;
    Ok({"set", "Lake trip", "Gallery", "Site address", "https://example.org/trip/"});
    EXPECT_TRUE(holds(Ok({"show", "Lake trip"}), "Site address=https://example.org/trip/"));
    Ok({"create", "Lake trip"});
    // Once set, the site address appears in the sitemap's page addresses.
    EXPECT_NE(fixtures::ReadBytes(home / "Websites" / "Lake trip" / "sitemap.xml")
                  .find("<loc>https://example.org/trip/index.html</loc>"),
              std::string::npos);
}

TEST_F(CliTest, AnUploadSendsTheCreatedGalleryWithThePasswordFromTheKeyring) {
    SecretServiceSession::Shared(); // this process's bus, handed down to the program
    fs::create_directories(dir / "server");
    // A password with non-ASCII letters checks that it reaches the server unchanged.
    FtpServer server(dir / "server", "me@example.org", "pässwörd");
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", server.Address()});
    Ok({"set", "Trip", "FTP", "Protocol", "FTP"}); // the test server speaks plain FTP
    Ok({"set", "Trip", "FTP", "User", server.User});
    Ok({"set", "Trip", "FTP", "Password", server.Password});
    Ok({"create", "Trip"});

    // The password went to the keyring, so show never prints it.
    EXPECT_EQ(Ok({"show", "Trip"}).find(server.Password), std::string::npos);
    const std::string log = Ok({"upload", "Trip"});
    // rfind with position 0 can only match at the start, so this checks that the log begins with
    // that line.
    EXPECT_EQ(log.rfind("*** Starting FTP transfer ***\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Transferring file page1/Image1.jpg\r\n"), std::string::npos);
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/page1/Image1.jpg"),
              fixtures::ReadBytes(dir / "site/page1/Image1.jpg"));
    // The log printed on standard output is the same text saved as FTPLog.txt in the data folder.
    EXPECT_EQ(fixtures::ReadBytes(dir / "data/FTPLog.txt"), log);

    // A password given on the command line's input wins; a wrong one fails.
    const Result wrong = Cli({"upload", "Trip", "--password-stdin"}, "wrong\n");
    EXPECT_EQ(wrong.Status, 1);
    EXPECT_EQ(wrong.Err.rfind("picturon-cli: FTP server connection failed.", 0), 0u) << wrong.Err;
    // The failure message must not echo the password it was given.
    EXPECT_EQ(wrong.Err.find("wrong"), std::string::npos) << wrong.Err;
    Ok({"upload", "Trip", "--password-stdin"}, server.Password + "\n");
}

TEST_F(CliTest, PublishCreatesThenSendsWhatChangedAndEndsWithWhatItDid) {
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "me", "s3cret");
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48), Photo("Dune.jpg", 48, 64)});
    Ok({"set", "Trip", "Gallery", "Page style", "Classic"}); // the files counted below
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", server.Address()});
    Ok({"set", "Trip", "FTP", "Protocol", "FTP"}); // the test server speaks plain FTP
    Ok({"set", "Trip", "FTP", "User", server.User});
    // The password is always fed through standard input. The lambda returns the output's last
    // line: for "a\nb\n", rfind from position 2 finds the line break at 1, giving "b\n"; with a
    // single line, npos + 1 wraps to 0 and the whole output is returned.
    const auto publish = [&](std::vector<std::string> more = {}) {
        more.insert(more.begin(), {"publish", "Trip", "--password-stdin"});
        const Result result = Cli(more, server.Password + "\n");
        EXPECT_EQ(result.Status, 0) << result.Err;
        const std::string& out = result.Out;
        return out.substr(out.rfind('\n', out.size() - 2) + 1);
    };

    // Two pages (one per language), two pictures and the files that go with them, the
    // flags of a new gallery's languages among them.
    EXPECT_EQ(publish(), "2 pages and 2 pictures made, 11 files sent\n");
    EXPECT_TRUE(fs::exists(dir / "server/index2.html"));
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/page1/Image2.jpg"),
              fixtures::ReadBytes(dir / "site/page1/Image2.jpg"));

    // A title of language 1 is on its page only.
    Ok({"set", "Trip", "Pic1", "Title1", "Old harbour"});
    // Only language 1's page changed, so exactly one file is sent.
    const std::string changed = publish();
    EXPECT_TRUE(changed.starts_with("1 page and ")) << changed;
    EXPECT_TRUE(changed.ends_with(" made, 1 file sent\n")) << changed;
    EXPECT_NE(fixtures::ReadBytes(dir / "server/index.html").find("Old harbour"),
              std::string::npos);

    // --all sends every file again, the unchanged ones included.
    EXPECT_EQ(publish({"--all"}), "0 pages and 2 pictures made, 11 files sent\n");

    // The originals' ZIP: sent with the pages that link it, then only when it changed;
    // turned off, it leaves the server as it leaves the folder.
    Ok({"set", "Trip", "Gallery", "Originals download", "1"});
    EXPECT_NE(Ok({"show", "Trip"}).find("Originals download=1"), std::string::npos);
    // Turning on the ZIP remakes both pages that link it and sends them with the ZIP.
    EXPECT_EQ(publish(), "2 pages and 0 pictures made, 3 files sent\n");
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/originals.zip"),
              fixtures::ReadBytes(dir / "site/originals.zip"));
    // Nothing changed since the last publish, so nothing is made or sent.
    EXPECT_EQ(publish(), "0 pages and 0 pictures made, 0 files sent\n");
    Ok({"set", "Trip", "Gallery", "Originals download", "0"});
    // Turning the ZIP off remakes and sends the two pages and removes the ZIP from the server.
    EXPECT_EQ(publish(), "2 pages and 0 pictures made, 2 files sent\n");
    EXPECT_FALSE(fs::exists(dir / "server/originals.zip"));

    // A create that fails sends nothing and fails the command.
    Ok({"set", "Trip", "Pic1", "Title1", "Never sent"});
    // A target that is a plain file makes create fail, so publish must print nothing and leave the
    // server's page as it was.
    fixtures::WriteBytes(dir / "file", "not a folder");
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "file").string()});
    const Result failed = Cli({"publish", "Trip", "--password-stdin"}, server.Password + "\n");
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Out, "");
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/index.html").find("Never sent"), std::string::npos);
}

// Opening a gallery shows its first picture's texts; a set must not be overwritten by them.
TEST_F(CliTest, SetStoresEveryKeyAndNeverThePasswordInClear) {
    SecretServiceSession::Shared();
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48), Photo("Dune.jpg", 64, 48)});
    // Slot 72 is the highest number add accepts, as the bad-input cases below show.
    Ok({"add", "Trip", "--at", "72", Photo("Last.jpg", 64, 48)});
    // Covers pictures in the first, second and last slots, the gallery, the FTP section and a
    // section the gallery does not use.
    const std::pair<std::string, std::string> keys[] = {
        {"Pic1", "Title1"},       {"Pic1", "Title2"}, {"Pic1", "Description1"},
        {"Pic1", "Description2"}, {"Pic2", "Title1"}, {"Pic72", "Title2"},
        {"Gallery", "Title1"},    {"FTP", "Server"},  {"Notes", "Anything"},
    };
    for (const auto& [section, key] : keys) {
        SCOPED_TRACE(section + " " + key);
        Ok({"set", "Trip", section, key, "set " + section + " " + key});
        EXPECT_NE(Ok({"show", "Trip"}).find("[" + section + "]"), std::string::npos);
        picturon::TMegaIni shown;
        // Parses show's output as INI, so the test compares the stored value itself and not just
        // some text.
        shown.LoadFromStream(Ok({"show", "Trip"}));
        EXPECT_EQ(shown.ReadString(section, key, ""), "set " + section + " " + key);
    }

    // Every spelling the settings reader takes for the password goes to the keyring.
    for (const std::string key : {"Password ", " Password", "password", "Password\t"}) {
        SCOPED_TRACE("[" + key + "]");
        Ok({"set", "Trip", " FTP ", key, "secret" + key});
        // Reads the stored settings straight from the database, where no "secret" may appear.
        picturon::TSQLiteDatabase db(dir / "data" / "Picturon.db");
        const auto project = db.Query("SELECT Settings FROM Project");
        const auto stored = project.AsBlob("Settings");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->find("secret"), std::string::npos) << *stored;
    }
}

TEST_F(CliTest, AKeyringNobodyAnswersIsGivenUpWithAClearMessage) {
    LockedKeyring keyring;
    // Run through env, so the program waits only one second for the keyring.
    const std::vector<std::string> waitOneSecond = {"/usr/bin/env", "PICTURON_KEYRING_WAIT=1"};
    const std::string gaveUp = "The keyring did not answer within 1 seconds. It may be asking "
                               "for its password in a window of its own.";
    Ok({"new", "Trip"});
    keyring.WillAnswer(20s, true); // "Choose password for new keyring", left unanswered
    // With the keyring's question unanswered, set gives up after the wait and says the password
    // was not kept.
    const Result set = Cli({"set", "Trip", "FTP", "Password", "s3cret"}, "", waitOneSecond);
    EXPECT_EQ(set.Status, 1);
    EXPECT_NE(set.Err.find(gaveUp), std::string::npos) << set.Err;
    EXPECT_NE(set.Err.find("the FTP password was not kept"), std::string::npos) << set.Err;

    // The keyring holds the password but is locked, and its question goes unanswered: the
    // upload goes on without it.
    keyring.Restart();
    // A quick answer lets this set store the password.
    keyring.WillAnswer(50ms, true);
    Ok({"set", "Trip", "FTP", "Password", "s3cret"});
    keyring.Restart();
    // After the restart the keyring holds the password but its question stays unanswered for 20 s,
    // far beyond the one-second wait.
    keyring.WillAnswer(20s, true);
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "me", "s3cret");
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", server.Address()});
    Ok({"set", "Trip", "FTP", "Protocol", "FTP"}); // the test server speaks plain FTP
    Ok({"set", "Trip", "FTP", "User", server.User});
    Ok({"create", "Trip"});
    // The upload gives up on the keyring and then fails to log in, naming both.
    const Result upload = Cli({"upload", "Trip"}, "", waitOneSecond);
    EXPECT_EQ(upload.Status, 1);
    EXPECT_NE(upload.Err.find(gaveUp), std::string::npos) << upload.Err;
    EXPECT_NE(upload.Err.find("FTP server connection failed."), std::string::npos) << upload.Err;
}

TEST_F(CliTest, WithoutItsNetworkModuleOnlyUploadAndKeyringFailAndSayWhatIsMissing) {
    // The program alone with its resources, as a broken installation would have it.
    fs::create_directories(dir / "bin");
    fs::copy_file(PICTURON_CLI, dir / "bin/picturon-cli");
    fs::create_directory_symlink(fs::path(PICTURON_CLI).parent_path() / "LScripts",
                                 dir / "bin/LScripts");
    program = (dir / "bin/picturon-cli").string();
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", "127.0.0.1:9"});
    Ok({"create", "Trip"});

    const std::string missing = "the network module picturon-cli-network.so is missing";
    // Each pair is a command's arguments and its standard input; both commands need the network
    // module.
    for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"set", "Trip", "FTP", "Password", "secret"}, ""},
             {{"upload", "Trip", "--password-stdin"}, "secret\n"}}) {
        const Result result = Cli(args, input);
        EXPECT_EQ(result.Status, 1) << args[0];
        EXPECT_NE(result.Err.find(missing), std::string::npos) << result.Err;
    }
    // The failed set left no password in the settings.
    EXPECT_EQ(Ok({"show", "Trip"}).find("secret"), std::string::npos);
}

TEST_F(CliTest, AnSftpUploadShowsAnUnknownHostKeyAndKeepsItOnceAccepted) {
    // Unusable returns why the SSH server cannot run here, or an empty text when it can.
    if (const std::string why = SshServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    SshServer server(dir / "ssh", "s3cret");
    fs::create_directories(dir / "remote");
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", server.Address()});
    Ok({"set", "Trip", "FTP", "User", server.User});
    Ok({"set", "Trip", "FTP", "Remote Directory", (dir / "remote").string() + "/"});
    // A protocol the table lacks is refused.
    EXPECT_EQ(Cli({"set", "Trip", "FTP", "Protocol", "SCP"}).Status, 1);
    // Accepted in lower case, since the name is matched with case ignored.
    Ok({"set", "Trip", "FTP", "Protocol", "sftp"});
    Ok({"create", "Trip"});
    // A home of its own: the user's known_hosts stays out of it.
    const std::vector<std::string> home = {"/usr/bin/env", "HOME=" + (dir / "home").string()};
    const std::string password = server.Password + "\n";

    // With an unknown host key the upload fails, shows the key's fingerprint, points to
    // --accept-new and writes nothing.
    const Result unknown = Cli({"upload", "Trip", "--password-stdin"}, password, home);
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_NE(
        unknown.Err.find("The host key of 127.0.0.1 is not known. Its SHA-256 fingerprint is " +
                         server.Fingerprint()),
        std::string::npos)
        << unknown.Err;
    EXPECT_NE(unknown.Err.find("--accept-new"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "remote/index.html"));

    const Result accepted =
        Cli({"upload", "Trip", "--password-stdin", "--accept-new"}, password, home);
    EXPECT_EQ(accepted.Status, 0) << accepted.Err;
    // Accepting the key is reported on the error stream, while the summary goes to standard
    // output.
    EXPECT_NE(accepted.Err.find("accepted the host key"), std::string::npos) << accepted.Err;
    EXPECT_NE(accepted.Out.find(" sent, 0 unchanged, 0 removed\r\n"), std::string::npos);
    EXPECT_EQ(fixtures::ReadBytes(dir / "remote/page1/Image1.jpg"),
              fixtures::ReadBytes(dir / "site/page1/Image1.jpg"));
    // The accepted key is stored in the gallery's FTP settings.
    EXPECT_NE(Ok({"show", "Trip"}).find("Host key fingerprint=" + server.Fingerprint()),
              std::string::npos);

    // Pinned now; and nothing changed, so nothing is sent.
    const Result again = Cli({"upload", "Trip", "--password-stdin"}, password, home);
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_NE(again.Out.find("\r\n0 sent, "), std::string::npos) << again.Out;
}

TEST_F(CliTest, RotateAndFlipTurnStoredPicturesWithoutLoss) {
    Ok({"new", "Turn"});
    Ok({"add", "Turn", Photo("Wide.jpg", 640, 480), Photo("Tall.jpg", 320, 480)});
    // Decodes picture number's stored JPEG straight from the database.
    const auto stored = [&](int number) {
        picturon::TSQLiteDatabase db(dir / "data" / "Picturon.db");
        picturon::TJPEGImage picture;
        picture.LoadFromBytes(std::string(
            *db.Query("SELECT Pic FROM Pics WHERE Num = ?", {std::int64_t{number}}).AsBlob("Pic")));
        return picture;
    };
    const picturon::Bitmap before = stored(1).ToBitmap();
    // Rotate prints the numbers of the pictures it turned.
    EXPECT_EQ(Ok({"rotate", "Turn", "1", "right"}), "1\n");
    // Turning a 640 x 480 picture by a quarter makes it 480 wide.
    EXPECT_EQ(stored(1).Width(), 480);
    // All turns both pictures left, so picture 1 is back in its first position and picture 2
    // stands 480 wide.
    EXPECT_EQ(Ok({"rotate", "Turn", "all", "left"}), "1\n2\n");
    EXPECT_EQ(stored(2).Width(), 480);
    // Each flip done twice cancels out.
    Ok({"flip", "Turn", "1", "horizontal"});
    Ok({"flip", "Turn", "1", "horizontal"});
    Ok({"flip", "Turn", "1", "vertical"});
    Ok({"flip", "Turn", "1", "vertical"});
    const picturon::Bitmap after = stored(1).ToBitmap();
    ASSERT_EQ(after.Width(), 640);
    // Stride bytes per row are compared, so every pixel must come back exactly; a lossy re-encode
    // would differ here.
    for (int y = 0; y < after.Height(); ++y)
        ASSERT_EQ(std::memcmp(after.Row(y), before.Row(y), after.Stride()), 0) << y;

    // A photo whose sides are no whole number of blocks comes back byte for byte.
    const std::string odd = Photo("Odd.jpg", 67, 45);
    Ok({"add", "Turn", "--at", "3", odd});
    // Four left turns make a full turn.
    for (const char* way : {"left", "left", "left", "left"})
        Ok({"rotate", "Turn", "3", way});
    Ok({"flip", "Turn", "3", "vertical"});
    EXPECT_EQ(stored(3).Height(), 45);
    Ok({"flip", "Turn", "3", "vertical"});
    // After a full turn and two flips, the stored file equals the original byte for byte.
    EXPECT_EQ(stored(3).SaveToBytes(), fixtures::ReadBytes(odd));
}

TEST_F(CliTest, AnIPhonePhotoIsStoredAsAnUprightJpegWithoutItsPositionAndADamagedOneIsNamed) {
    if (!fixtures::HeifEncAvailable())
        GTEST_SKIP() << "heif-enc is not installed (Debian package libheif-examples)";
    const picturon::Bitmap content = fixtures::PhonePhotoContent(320);
    fixtures::WriteBytes(dir / "camera.jpg", PhoneCameraJpeg(content));
    ASSERT_TRUE(fixtures::HeifEnc(dir / "camera.jpg", dir / "IMG_0001.heic"));
    const std::string heic = fixtures::ReadBytes(dir / "IMG_0001.heic");
    // The second file keeps only the first two thirds of the HEIC data, which makes it a damaged
    // image.
    fixtures::WriteBytes(dir / "IMG_0002.HEIC", heic.substr(0, heic.size() * 2 / 3));

    Ok({"new", "Phone"});
    const Result added =
        Cli({"add", "Phone", (dir / "IMG_0001.heic").string(), (dir / "IMG_0002.HEIC").string()});
    // One bad file makes the command fail, yet the good file is still added and listed.
    EXPECT_EQ(added.Status, 1);
    EXPECT_EQ(added.Out, "1\t" + (dir / "IMG_0001.heic").string() + "\n");
    EXPECT_NE(added.Err.find((dir / "IMG_0002.HEIC").string()), std::string::npos) << added.Err;
    EXPECT_NE(added.Err.find("damaged or incomplete"), std::string::npos) << added.Err;

    picturon::TSQLiteDatabase db(dir / "data" / "Picturon.db");
    // The damaged file left no row behind.
    EXPECT_EQ(db.Query("SELECT COUNT(*) AS N FROM Pics").AsInteger("N"), 1);
    const std::string stored(*db.Query("SELECT Pic FROM Pics WHERE Num = 1").AsBlob("Pic"));
    const picturon::JpegHeader header = picturon::ReadJpegHeader(stored);
    EXPECT_EQ(header.Width, content.Width());
    EXPECT_EQ(header.Height, content.Height());
    // Orientation 1 means the pixels are stored upright, so no viewer has to turn them.
    EXPECT_EQ(header.Orientation, 1);
    // Allows a small mean difference for the re-encoding as JPEG.
    EXPECT_LT(fixtures::MeanDifference(picturon::DecodeJpeg(stored), content), 5.0);
    EXPECT_EQ(picturon::PhotoDetailsLine(stored), "Apple iPhone 15 · 2024-05-01");
    const std::string_view block = picturon::ExifBlock(stored);
    ExifData* data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(block.data()),
                                             static_cast<unsigned int>(block.size()));
    // libexif reads the stored EXIF block; an empty GPS directory means the position was left out.
    EXPECT_EQ(data->ifd[EXIF_IFD_GPS]->count, 0u);
    exif_data_unref(data);
}

TEST_F(CliTest, BadInputGivesOneLineAndChangesNothing) {
    const std::string id = Line(Ok({"new", "Trip"}));
    // Two galleries of the same name, so show "Twin" is ambiguous.
    Ok({"new", "Twin"});
    Ok({"new", "Twin"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    // Emptied here so create fails for the missing target.
    Ok({"set", "Trip", "Gallery", "Target directory", ""}); // a new gallery has one
    // Starts like a JPEG file but holds nothing more.
    fixtures::WriteBytes(dir / "broken.jpg", "\xFF\xD8 not really");
    fixtures::WriteBytes(dir / "notes.txt", "text");
    // Snapshot of the gallery and the list; none of the failing commands below may change them.
    const std::string before = Ok({"show", "Trip"}) + Ok({"list"});

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // a part of the one line
    };
    // Status 2 marks wrong usage (unknown command or option, missing or malformed arguments),
    // status 1 a request that could not be carried out.
    const Case cases[] = {
        {{"publsh", "Trip"}, 2, "unknown command \"publsh\""},
        {{"publish", "Trip"}, 1, "has no FTP server"},
        {{"list", "--fast"}, 2, "unknown option --fast for list"},
        {{"add", "Trip"}, 2, "add needs GALLERY FILE..."},
        {{"add", "Trip", "--at", "73", (dir / "Harbour.jpg").string()}, 2, "from 1 to 72"},
        {{"add", "Trip", (dir / "missing.jpg").string()}, 1, "missing.jpg\" is not a file"},
        {{"add", "Trip", (dir / "notes.txt").string()}, 1, "notes.txt"},
        {{"add", "Trip", (dir / "broken.jpg").string()}, 1, "could not be added: "},
        {{"add", "Trip", "--at", "72", (dir / "Harbour.jpg").string(),
          (dir / "Harbour.jpg").string()},
         1,
         "room for 1 more"},
        {{"show", "Nowhere"}, 1, "no gallery has the Id or name \"Nowhere\""},
        {{"show", "Twin"}, 1, "several galleries are named \"Twin\""},
        {{"import", (dir / "missing.gdf").string()}, 1, "missing.gdf"},
        {{"create", "Trip"}, 1, "has no target directory"},
        {{"create", "Trip", "--out", (dir / "notes.txt" / "site").string()}, 1, "notes.txt/site"},
        {{"upload", "Trip"}, 1, "run picturon-cli create first"},
        {{"rotate", "Trip", "1", "up"}, 2, "rotate needs left or right, not \"up\""},
        {{"flip", "Trip", "all", "sideways"}, 2, "flip needs horizontal or vertical"},
        {{"flip", "Trip", "x", "vertical"}, 2, "NUM needs a picture number from 1 to 72"},
        {{"rotate", "Trip", "9", "left"}, 1, "\"Trip\" has no picture 9"},
        {{"create", "Trip", "--jobs", "0"}, 2, "--jobs needs a number of threads"},
        {{"set", "Trip", "Gallery", "Page style", "Fancy"},
         1,
         "Page style is Classic or Modern, not \"Fancy\""},
        {{"new", "Two\nlines"}, 1, "cannot hold a line break"},
        {{"rename", "Trip", "Two\nlines"}, 1, "cannot hold a line break"},
        {{"set", "Trip", "Gallery", "Title\n1", "x"}, 2, "line breaks"},
        {{"set", "Trip", "Pic\r1", "Title1", "x"}, 2, "line breaks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.message);
        const Result result = Cli(c.args);
        EXPECT_EQ(result.Status, c.status);
        // Every message starts with the program's name.
        EXPECT_EQ(result.Err.rfind("picturon-cli: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find(c.message), std::string::npos) << result.Err;
        // Exactly one line break: the whole message is one line.
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    }
    EXPECT_EQ(Ok({"show", "Trip"}) + Ok({"list"}), before);
    EXPECT_EQ(fixtures::ReadBytes(dir / "notes.txt"), "text");

    {
        picturon::TSQLiteDatabase locker(dir / "data" / "Picturon.db");
        // Another connection holds the database's write lock, so the program must report it as
        // busy instead of waiting.
        locker.Execute("BEGIN EXCLUSIVE");
        const Result locked = Cli({"new", "Other"});
        EXPECT_EQ(locked.Status, 1);
        EXPECT_NE(locked.Err.find("is busy: another program is writing to it"), std::string::npos)
            << locked.Err;
        locker.Execute("ROLLBACK");
    }
    EXPECT_EQ(Ok({"show", "Trip"}) + Ok({"list"}), before);

    // Replaces the database with bytes that are no SQLite file.
    fixtures::WriteBytes(dir / "data" / "Picturon.db", std::string(4096, 'x'));
    const Result damaged = Cli({"list"});
    EXPECT_EQ(damaged.Status, 1);
    EXPECT_NE(damaged.Err.find((dir / "data" / "Picturon.db").string()), std::string::npos)
        << damaged.Err;
    // The program must not rewrite or repair a database it cannot read.
    EXPECT_EQ(fixtures::ReadBytes(dir / "data" / "Picturon.db"), std::string(4096, 'x'));
}

// The ranges the settings dialog holds its fields to, for values from everywhere else.
TEST_F(CliTest, SettingsOutsideTheirRangeAreRefusedByEveryWayIn) {
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    const std::string words =
        "Gallery \"Max small width\" takes a whole number from 1 to 65500, not \"0\"";
    // The key with a trailing space is still recognised, and the value is refused.
    const Result refused = Cli({"set", "Trip", "Gallery", "Max small width ", "0"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err, "picturon-cli: " + words + "\n");

    // A settings text another program stored: create refuses with the same words and
    // writes nothing, never an allocation failure.
    {
        picturon::TSQLiteDatabase db(dir / "data" / "Picturon.db");
        picturon::TMegaIni settings;
        settings.LoadFromStream(*db.Query("SELECT Settings FROM Project").AsBlob("Settings"));
        settings.WriteString("Gallery", "Max small width", "0");
        settings.WriteString("Gallery", "Max big width", "2000000000");
        db.Execute("UPDATE Project SET Settings = ?", {picturon::SqlBlob{settings.SaveToString()}});
    }
    const Result create = Cli({"create", "Trip"});
    EXPECT_EQ(create.Status, 1);
    EXPECT_EQ(create.Err, "picturon-cli: " + words + "\n");
    // The refusal comes before create makes the target folder.
    EXPECT_FALSE(fs::exists(dir / "site"));

    // A gallery data file keeps what it holds and says what to change.
    fixtures::WriteBytes(dir / "Odd.gdf", "[General]\r\nLastPage=1\r\n[Gallery]\r\n"
                                          "Output quality=500\r\n");
    // An import keeps the out-of-range value, succeeds and only warns on the error stream.
    const Result imported = Cli({"import", (dir / "Odd.gdf").string()});
    EXPECT_EQ(imported.Status, 0);
    EXPECT_NE(imported.Err.find("Gallery \"Output quality\" takes a whole number from 1 to 100, "
                                "not \"500\""),
              std::string::npos)
        << imported.Err;
    EXPECT_NE(Ok({"show", "Odd"}).find("Output quality=500"), std::string::npos);
}

TEST_F(CliTest, CreateMakesTheFoldersOfATargetNotMadeYet) {
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "public_html/lake").string()});
    // Create makes both missing levels of the target path.
    Ok({"create", "Trip"});
    EXPECT_TRUE(fs::is_regular_file(dir / "public_html/lake/index.html"));

    fixtures::WriteBytes(dir / "notes.txt", "text");
    // A target below a plain file cannot be made; the message gives the system's reason and asks
    // for another folder.
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "notes.txt/lake").string()});
    const Result failed = Cli({"create", "Trip"});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Err, "picturon-cli: The folder \"" + (dir / "notes.txt/lake").string() +
                              "\" could not be made: Not a directory. Choose another target "
                              "folder.\n");
}

TEST_F(CliTest, CreateWritesAmongOtherFilesOnlyWithForceAndNeverIntoTheDataFolder) {
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    const fs::path docs = dir / "docs";
    // Foreign files, two of them in a folder the gallery writes to, which create must never
    // change.
    for (const char* name :
         {"page1/holiday/IMG_0001.jpg", "page1/my-thesis.odt", "index10.html", "notes.txt"})
        PlaceFile(docs, name, name);
    // FileTree maps each file's relative path to its bytes, so comparing two snapshots checks both
    // names and content.
    const auto before = FileTree(docs);
    Ok({"set", "Trip", "Gallery", "Target directory", docs.string()});

    const Result refused = Cli({"create", "Trip"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("holds files that Picturon did not write"), std::string::npos)
        << refused.Err;
    EXPECT_NE(refused.Err.find("--force"), std::string::npos) << refused.Err;
    EXPECT_EQ(std::count(refused.Err.begin(), refused.Err.end(), '\n'), 1) << refused.Err;
    // Refused without --force, and the folder is left exactly as it was.
    EXPECT_EQ(FileTree(docs), before);

    EXPECT_EQ(Ok({"create", "Trip", "--force"}), docs.string() + "\n");
    Ok({"create", "Trip"}); // the folder holds the gallery's manifest now
    auto after = FileTree(docs);
    // Every foreign file keeps its bytes after the forced create.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(after[name], bytes) << name;
    EXPECT_TRUE(after.contains("page1/Image1.jpg"));

    // Both the data folder and the folder that contains it are refused, even with --force.
    for (const fs::path& target : {dir / "data", dir.Path()}) {
        const Result result = Cli({"create", "Trip", "--force", "--out", target.string()});
        EXPECT_EQ(result.Status, 1);
        EXPECT_NE(result.Err.find("Picturon's data"), std::string::npos) << result.Err;
        EXPECT_FALSE(fs::exists(target / "index.html"));
    }
}

TEST_F(CliTest, AFailedWriteKeepsTheEarlierSiteWholeAndNamesTheFile) {
    Ok({"new", "Trip"});
    fixtures::WriteBytes(dir / "Harbour.jpg", EncodeJpeg(fixtures::Pattern(2000, 1500), 30));
    Ok({"add", "Trip", (dir / "Harbour.jpg").string()});
    // The highest quality with a large big-picture size makes the original-size JPEG larger than
    // every file in the data folder.
    Ok({"set", "Trip", "Gallery", "Output quality", "100"});
    // An enlarged picture larger than the database, whose pages are large.
    Ok({"set", "Trip", "Gallery", "Max big width", "2000"});
    Ok({"set", "Trip", "Gallery", "Max big height", "1500"});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"create", "Trip"});
    const auto before = FileTree(dir / "site");

    // Files may grow beyond the database (the command writes to it) but not to the size
    // of the enlarged picture, as on a disk that fills up.
    std::uintmax_t limit = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        limit = std::max(limit, entry.file_size());
    limit += 64 * 1024;
    ASSERT_GT(before.at("page1/Image1_org.jpg").size(), limit);
    Ok({"set", "Trip", "Gallery", "Title1", "Changed"});
    // A changed quality makes every picture be made again, so the big file has to be written under
    // the limit.
    Ok({"set", "Trip", "Gallery", "Output quality", "99"}); // the pictures are made again
    const Result full =
        Cli({"create", "Trip"}, "",
            {"/bin/sh", "-c",
             "trap '' XFSZ; ulimit -f " + std::to_string(limit / 512) + "; exec \"$0\" \"$@\""});
    EXPECT_EQ(full.Status, 1);
    EXPECT_NE(
        full.Err.find("\"" + (dir / "site/page1/Image1_org.jpg").string() + "\": File too large"),
        std::string::npos)
        << full.Err;

    const auto after = FileTree(dir / "site");
    // A write that fails must leave the earlier site whole: no page changed, no picture cut off
    // and no temporary file left.
    EXPECT_EQ(after, before); // no page changed, no picture cut off, no temporary file left
    for (const auto& [name, bytes] : after)
        if (name.ends_with(".jpg")) {
            picturon::TJPEGImage picture;
            picture.LoadFromBytes(bytes);
            EXPECT_GT(picture.ToBitmap().Height(), 0) << name;
        }
}

TEST_F(CliTest, ADryRunChecksTheServerAndListsWhatWouldBeSentWithoutSendingIt) {
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "me", "s3cret");
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "Server", server.Address()});
    Ok({"set", "Trip", "FTP", "User", server.User});
    Ok({"set", "Trip", "FTP", "Protocol", "FTP"});
    Ok({"set", "Trip", "FTP", "Remote Directory", "www/trip"});
    Ok({"create", "Trip"});

    // The dry run logs in and checks the remote folder, then lists what it would send.
    const std::string listed = Ok({"upload", "Trip", "--dry-run", "--password-stdin"}, "s3cret\n");
    EXPECT_EQ(Line(listed), "Connected to " + server.Address() +
                                " with FTP; nothing is encrypted: the password travels readable; "
                                "/www/trip can be written (the upload makes it).");
    EXPECT_NE(listed.find("\nsend page1/Image1.jpg\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\nsend index.html\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find(" 0 are unchanged, 0 would be removed; nothing was sent\n"),
              std::string::npos)
        << listed;
    // Nothing was written on the server.
    EXPECT_TRUE(fs::is_empty(dir / "server"));

    // After an upload nothing is left to send.
    Ok({"upload", "Trip", "--password-stdin"}, "s3cret\n");
    const std::string again = Ok({"upload", "Trip", "--dry-run", "--password-stdin"}, "s3cret\n");
    EXPECT_EQ(again.find("\nsend "), std::string::npos) << again;
    // After a real upload the dry run finds nothing left to send.
    EXPECT_NE(again.find("\n0 would be sent, "), std::string::npos) << again;

    // The dry run still logs in, so a wrong password fails it.
    const Result wrong = Cli({"upload", "Trip", "--dry-run", "--password-stdin"}, "wrong\n");
    EXPECT_EQ(wrong.Status, 1);
    EXPECT_NE(wrong.Err.find("Could not connect to " + server.Address() + " and log in"),
              std::string::npos)
        << wrong.Err;
}

TEST_F(CliTest, FtpsToAServerWithoutTlsSaysHowToSwitchAndAnAcceptedCertificateIsKept) {
    if (const std::string why = VsftpdServer::Unusable(); !why.empty())
        GTEST_SKIP() << why;
    const TestCertificates certificates(dir / "tls");
    VsftpdServer secure(dir / "secure", certificates.Certificate, certificates.Key);
    // A second server offering no TLS, for the refusal below.
    VsftpdServer plain(dir / "plain");
    Ok({"new", "Trip"});
    Ok({"add", "Trip", Photo("Harbour.jpg", 64, 48)});
    Ok({"set", "Trip", "Gallery", "Target directory", (dir / "site").string()});
    Ok({"set", "Trip", "FTP", "User", "anonymous"});
    Ok({"set", "Trip", "FTP", "Passive", "1"});
    Ok({"set", "Trip", "FTP", "Protocol", "FTPS"});
    Ok({"set", "Trip", "FTP", "Remote Directory", "/www"});
    Ok({"create", "Trip"});

    Ok({"set", "Trip", "FTP", "Server", plain.Address()});
    // Both the dry run and the full upload refuse the same way, with the command that would switch
    // the protocol.
    for (const char* dryRun : {"--dry-run", "--all"}) {
        // The anonymous user is sent an empty password.
        const Result refused = Cli({"upload", "Trip", dryRun, "--password-stdin"}, "\n");
        EXPECT_EQ(refused.Status, 1);
        EXPECT_EQ(refused.Err, "picturon-cli: " + plain.Address() +
                                   " offers no encryption (TLS), so FTPS cannot be used there. "
                                   "Plain FTP would work, but the password would travel "
                                   "unencrypted. To upload by plain FTP anyway: picturon-cli set "
                                   "\"Trip\" FTP Protocol FTP\n")
            << dryRun;
    }
    // The refusal leaves the plain server's folder untouched.
    EXPECT_TRUE(fs::is_empty(plain.Root() / "www"));

    Ok({"set", "Trip", "FTP", "Server", secure.Address()});
    // A certificate never accepted for this gallery is not trusted, and --accept-new is offered.
    const Result unknown = Cli({"upload", "Trip", "--dry-run", "--password-stdin"}, "\n");
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_NE(unknown.Err.find("cannot be trusted"), std::string::npos) << unknown.Err;
    EXPECT_NE(unknown.Err.find("--accept-new"), std::string::npos) << unknown.Err;
    const std::string pinned = "Connected to " + secure.Address() +
                               " with FTPS; the certificate is the one accepted for this "
                               "gallery; /www can be written.";
    const Result accepted =
        Cli({"upload", "Trip", "--dry-run", "--accept-new", "--password-stdin"}, "\n");
    // --accept-new works with a dry run, and accepting is reported on the error stream.
    EXPECT_EQ(accepted.Status, 0) << accepted.Err;
    EXPECT_NE(accepted.Err.find("accepted the fingerprint"), std::string::npos) << accepted.Err;
    EXPECT_EQ(Line(accepted.Out), pinned);
    EXPECT_NE(accepted.Out.find("\nsend page1/Image1.jpg\n"), std::string::npos) << accepted.Out;
    // Kept for the gallery: the next run needs no --accept-new.
    EXPECT_EQ(Line(Ok({"upload", "Trip", "--dry-run", "--password-stdin"}, "\n")), pinned);
    // Only dry runs were made, so the secure server's folder is still empty.
    EXPECT_TRUE(fs::is_empty(secure.Root() / "www"));
}
