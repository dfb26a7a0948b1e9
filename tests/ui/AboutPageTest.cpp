/*
 * Checks the About page: its texts, its links, and the version check against a local HTTP server
 * that serves a newer version, the same version, or nothing at all.
 */
#include "HttpServer.h"
#include "MainWindowHarness.h"
#include "OpenedLinks.h"
#include "VersionCheck.h"
#include "common/RichTextField.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;

namespace {

class AboutPageTest : public testing::Test, public MainWindowHarness {
protected:
    // Points the resources at the source tree so the real texts are loaded.
    AboutPageTest() { resources = PICTURON_SOURCE_DIR "/resources"; }

    // Presses the check button and answers the message it ends with; its text.
    static QString CheckVersion(AboutPage& about, const char* answer) {
        QString told;
        // The handler is set before the click, as the message dialog comes only when the check
        // ends; it records the message and presses the given button.
        WhenDialogOpens([&told, answer](QWidget* dialog) {
            told = dialog->findChild<QLabel*>("Message")->text();
            dialog->findChild<QPushButton*>(answer)->click();
        });
        about.CheckVersionButton->click();
        EXPECT_TRUE(about.Checking()); // the window goes on meanwhile
        EXPECT_FALSE(about.CheckVersionButton->isEnabled());
        // Waits up to 20 seconds for the handler to record a message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 20000));
        EXPECT_TRUE(about.CheckVersionButton->isEnabled());
        return told;
    }
};

} // namespace

TEST_F(AboutPageTest, ShowsTheVersionAndChecksForANewerOneOffTheWindowThread) {
    auto window = FirstStart("English");
    window->resize(640, 480);
    window->MenuButton(4)->click();
    AboutPage& about = window->About();
    EXPECT_EQ(window->TitleBar()->text(), "About");
    EXPECT_EQ(about.VersionNumber->text(), "1.5c");
    EXPECT_TRUE(about.Credits->toPlainText().startsWith("* "));
    EXPECT_TRUE(about.Donations->toPlainText().startsWith("Picturon is free"));
    Screenshot(*window, "about-english");

    // Records the links the page asks to open instead of opening them.
    OpenedLinks links;
    QTest::mouseClick(about.Url, Qt::LeftButton);
    QTest::mouseClick(about.Mail, Qt::LeftButton);
    about.DonateButton->click();
    // The address label and the donate button lead to the same page.
    EXPECT_EQ(links.Urls, (QStringList{"http://www.morbel.de", "mailto:info@morbel.de",
                                       "http://www.morbel.de"}));
    links.Urls.clear();

    std::filesystem::create_directories(dir / "www");
    fixtures::WriteBytes(dir / "www/version.txt", "1.6");
    HttpServer server(dir / "www", dir / "requests.log");
    // Points the check at the local server's version file.
    window->Run().Options().VersionFile = server.Url("/version.txt");
    EXPECT_EQ(CheckVersion(about, "No"),
              "A newer version is available (1.6). Do you want to download it now?");
    EXPECT_TRUE(links.Urls.isEmpty());
    EXPECT_EQ(CheckVersion(about, "Yes"),
              "A newer version is available (1.6). Do you want to download it now?");
    // Only Yes opens a link: the download on the same server.
    EXPECT_EQ(links.Urls, QStringList{QString::fromStdString(server.Url("/picturon.tar.gz"))});

    // The served version now equals the running one.
    fixtures::WriteBytes(dir / "www/version.txt", ProgramVersion);
    EXPECT_EQ(CheckVersion(about, "OK"), "You got the latest version.");
    // FreePort returns a port nothing listens on, so the connection fails.
    window->Run().Options().VersionFile =
        "http://127.0.0.1:" + std::to_string(FreePort()) + "/version.txt";
    EXPECT_EQ(CheckVersion(about, "OK"), "Could not connect to the internet.");
    Close(*window);
}
