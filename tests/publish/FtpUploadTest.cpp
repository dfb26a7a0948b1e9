#include "FtpUpload.h"

#include "CurlFtpClient.h"
#include "FtpServer.h"
#include "ImageFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class FtpUploadTest : public testing::Test {
protected:
    FtpUploadTest() {
        fs::create_directories(dir / "server");
        fs::create_directories(dir / "site" / "page1");
        fs::create_directories(dir / "site" / ".svn" / "hidden");
        fixtures::WriteBytes(dir / "site" / "index.html", "<html>\r\nline\r\n</html>\r\n");
        fixtures::WriteBytes(dir / "site" / "page1" / "Image1.jpg", binary);
        fixtures::WriteBytes(dir / "site" / ".hidden.jpg", "x");
    }

    std::vector<std::string> Upload(FtpClient& client, const std::string& remote,
                                    UploadHooks hooks = {}) {
        return UploadGallery(client, dir / "site", remote, texts, hooks);
    }

    TempDir dir;
    Translator texts;
    std::string binary = std::string("\r\n\0\xFF\x0A binary \r", 13);
};

} // namespace

TEST_F(FtpUploadTest, EntriesComeFolderFirstWithoutDotNames) {
    auto entries = ListTreeRelative(dir / "site");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"index.html", "page1/", "page1/Image1.jpg"}));
    const auto ordered = ListTreeRelative(dir / "site");
    EXPECT_LT(std::find(ordered.begin(), ordered.end(), "page1/"),
              std::find(ordered.begin(), ordered.end(), "page1/Image1.jpg"));
    EXPECT_TRUE(ListTreeRelative(dir / "missing").empty());
}

TEST_F(FtpUploadTest, AGalleryReachesARealServerByteForByte) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    fs::create_directories(dir / "server" / "www");
    CurlFtpClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    std::vector<int> progress;
    const auto log = Upload(client, "/www/", {[&](int p) { progress.push_back(p); }, {}});
    client.Disconnect();

    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), binary);
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/index.html"), "<html>\r\nline\r\n</html>\r\n");
    EXPECT_FALSE(fs::exists(dir / "server/www/.hidden.jpg"));
    EXPECT_FALSE(fs::exists(dir / "server/www/.svn"));
    EXPECT_EQ(log.front(), "*** Starting FTP transfer ***");
    EXPECT_EQ(log.back(), "*** Transfer completed. ***");
    EXPECT_NE(std::find(log.begin(), log.end(), "Creating directory /www/page1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Transferring file /www/page1/Image1.jpg"),
              log.end());
    EXPECT_EQ(progress.back(), 100);

    // A second upload finds the folder there: one error line, the files still replaced.
    fixtures::WriteBytes(dir / "site" / "page1" / "Image1.jpg", "new");
    CurlFtpClient again;
    again.Connect(server.Address(), server.User, server.Password, true);
    const auto second = Upload(again, "/www/");
    EXPECT_NE(std::find(second.begin(), second.end(), "ERROR! Directory could not be created."),
              second.end());
    EXPECT_EQ(fixtures::ReadBytes(dir / "server/www/page1/Image1.jpg"), "new");
}

TEST_F(FtpUploadTest, AWrongPasswordFailsAtConnecting) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    CurlFtpClient client;
    EXPECT_THROW(client.Connect(server.Address(), "picturon", "wrong", false), std::exception);
}

TEST_F(FtpUploadTest, CancelSkipsTheRestAndTheLogHasNoCompletion) {
    FtpServer server(dir / "server", "picturon", "s3cret");
    CurlFtpClient client;
    client.Connect(server.Address(), server.User, server.Password, false);
    int asked = 0;
    const auto log = Upload(client, "", {{}, [&] { return ++asked > 1; }});
    EXPECT_EQ(log.size(), 2u); // the start line and the first entry only
    EXPECT_NE(log.back(), "*** Transfer completed. ***");

    TempDir empty;
    const auto nothing = UploadGallery(client, empty.Path(), "", texts, {});
    EXPECT_EQ(nothing, (std::vector<std::string>{"*** Starting FTP transfer ***"}));

    SaveTransferLog(log, dir / "FTPLog.txt");
    EXPECT_EQ(fixtures::ReadBytes(dir / "FTPLog.txt"), log[0] + "\r\n" + log[1] + "\r\n");
}
