/*
 * Exercises the gallery settings dialog, opened from the editor's "Generate gallery" button over a
 * gallery of two pictures: what its pages store in the gallery's settings and show again, the
 * colour contrast checks, the size fields, creating a site and sending it to a local FTP test
 * server, its German texts, and FTP passwords kept in a test keyring. The dialog is modal, so the
 * tests act on it from timers that poll QApplication::activeModalWidget: InDialog runs an action
 * once the dialog is up, WhenOpensOver and ReadNextMessage answer dialogs opened over it, and
 * WaitUntil handles events while background work ends. Stored() reads back what the database holds
 * for the open gallery once Back has closed the dialog.
 */
#include "Colors.h"
#include "FtpServer.h"
#include "MainWindowHarness.h"
#include "MegaIni.h"
#include "MessageDialogs.h"
#include "NewGalleryDefaults.h"
#include "PageColors.h"
#include "PageStyles.h"
#include "SecretServicePasswordStore.h"
#include "TestKeyring.h"
#include "TranslationScript.h"
#include "UploadProtocols.h"
#include "common/DisabledHint.h"
#include "settings/GallerySettingsDialog.h"
#include "settings/PagePreview.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

// Handles events until the condition holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock, so one already true returns at once and every
    // condition is tried at least once.
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // qWait handles events while it waits, so results from other threads and timers of the
        // dialog reach the widgets between two tries.
        QTest::qWait(20);
    }
    return true;
}

// Acts on the next modal dialog that opens over below, from the event loop it runs.
void WhenOpensOver(QWidget* below, std::function<void(QWidget*)> action) {
    // Made on the heap so it outlives this call; it deletes itself only once it has found a
    // dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, below, action] {
        // Every 10 ms the top modal widget is looked at; below is skipped so the dialog to act
        // over is not taken for the new one, and a null below takes any modal dialog.
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog != below) {
            // Stopped before the action runs, so an action that waits or opens dialogs of its own
            // is not entered a second time by this timer.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// The text of the next message over below; it is answered with OK.
void ReadNextMessage(QWidget* below, QString& text) {
    WhenOpensOver(below, [&text](QWidget* dialog) {
        auto* message = qobject_cast<MessageDialog*>(dialog);
        // The title comes first, so a message reads as "Error: ..." or "Information: ..."; a
        // dialog that is not a MessageDialog gives "?" and is still answered with OK.
        text = message ? message->windowTitle() + ": " + message->Message()->text() : "?";
        dialog->findChild<QPushButton*>("OK")->click();
    });
}

// Watches for the wait that closing shows while a password is on its way to the keyring:
// counts it, and cancels it when told to.
class KeyringWaitWatch {
public:
    // Polls every 10 ms for as long as the watch lives.
    explicit KeyringWaitWatch(bool cancel) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, cancel] {
            auto* wait = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
            // Only a MessageDialog named KeyringWait counts, each one once: seen holds the last
            // one, and as a QPointer it turns null when that dialog is deleted.
            if (!wait || wait->objectName() != "KeyringWait" || wait == seen)
                return;
            seen = wait;
            text = wait->Message()->text();
            // With cancel, Cancel is pressed on each new wait; otherwise the wait is left to end
            // by itself.
            if (cancel)
                wait->findChild<QPushButton*>("Cancel")->click();
        });
        timer.start();
    }
    QString text; // empty while no wait was shown
    QPointer<MessageDialog> seen;

private:
    // A member, so the polling stops when the watch goes out of scope.
    QTimer timer;
};

// The object name of the page the dialog's stacked widget shows, such as pnlTranslations or
// pnlColors.
std::string ShownPage(GallerySettingsDialog& dialog) {
    return dialog.findChild<QStackedWidget*>()->currentWidget()->objectName().toStdString();
}

class SettingsDialogTest : public testing::Test, public MainWindowHarness {
protected:
    // The real resources: translation scripts, frames and flags; a keyring for the
    // FTP password.
    SettingsDialogTest() { resources = PICTURON_SOURCE_DIR "/resources"; }
    // Initialised after the harness base and before the constructor body, so the test keyring is
    // set up before any window exists.
    const bool keyring = UseTestKeyring();
    // Closes a window the test left open, answering the exit question, before the members and the
    // temporary folder go.
    ~SettingsDialogTest() override {
        if (window)
            Close(*window);
    }

    // A gallery of two pictures, open in the editor.
    void OpenGallery(const QString& language = "English") {
        // The window's first start, answering the language question with language.
        window = FirstStart(language);
        TypeIntoNextInput("Lake trip");
        window->Galleries().NewGallery->click();
        // A 400 × 300 and a 90 × 60 photo are written into the temporary folder and then added to
        // the new gallery.
        const fs::path harbour = dir / "Harbour.jpg", pier = dir / "Pier.jpg";
        fixtures::WritePhoto(harbour.string(), 400, 300);
        fixtures::WritePhoto(pier.string(), 90, 60);
        window->PictureEditor().OpenPictureFiles({harbour, pier});
    }

    // Opens the settings dialog with "Generate gallery" and runs the action on it; the
    // dialog is left with Back unless the action closed it.
    void InDialog(const std::function<void(GallerySettingsDialog&)>& action) {
        // A QPointer because the timer deletes itself later once it has found the dialog; the
        // pointer then turns null instead of dangling.
        QPointer<QTimer> timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            // dynamic_cast, so a message or colour dialog on top is waited out rather than taken
            // for the settings dialog.
            auto* dialog = dynamic_cast<GallerySettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            action(*dialog);
            if (dialog->isVisible())
                dialog->BackButton()->click();
        });
        timer->start();
        window->Pictures().RunGallery->click();
        // A timer still running after the click means the settings dialog was never the active
        // modal widget.
        EXPECT_TRUE(timer.isNull() || !timer->isActive()) << "the settings dialog did not open";
        // Deleting a null pointer does nothing, so this frees only a timer that never found the
        // dialog.
        delete timer.data();
    }

    // The gallery's settings as the database holds them.
    TMegaIni Stored() {
        TMegaIni settings;
        auto& state = window->Run().State();
        // value() throws when the database holds no settings for the gallery, so the test fails
        // loudly instead of reading an empty text.
        settings.LoadFromStream(state.Store().LoadGallerySettings(state.GalleryId).value());
        return settings;
    }

    // Writes the gallery into the folder from the Create page and waits for the run.
    static void Create(GallerySettingsDialog& dialog, const fs::path& folder) {
        SettingsPages& p = dialog.Pages();
        // Page 4 is the Create page; Back is disabled as soon as the run starts and enabled again
        // when it ends, within WaitUntil's 30 s.
        dialog.MenuButton(4)->click();
        p.LocalDirectory->setText(QString::fromStdString(folder.string()));
        p.CreateStart->click();
        EXPECT_FALSE(dialog.BackButton()->isEnabled());
        EXPECT_TRUE(WaitUntil([&] { return dialog.BackButton()->isEnabled(); }));
    }

    static void FillFtpPage(GallerySettingsDialog& dialog, const FtpServer& server,
                            const char* remote) {
        SettingsPages& p = dialog.Pages();
        // Page 5 is the FTP page; every field comes from the test server.
        dialog.MenuButton(5)->click();
        p.Protocol->button(0)->click(); // the test server speaks plain FTP
        p.FtpServer->setText(QString::fromStdString(server.Address()));
        p.FtpUser->setText(QString::fromStdString(server.User));
        p.FtpPassword->setText(QString::fromStdString(server.Password));
        p.FtpDirectory->setText(remote);
    }

    // Closes the program and starts it again with the gallery loaded; meanwhile happens
    // between the two.
    void Restart(const std::function<void()>& meanwhile = {}) {
        // The window is closed with Yes and destroyed before meanwhile runs, so meanwhile acts
        // while no window is open.
        Close(*window);
        window.reset();
        if (meanwhile)
            meanwhile();
        window = Open();
        // After the start the gallery is loaded from the galleries page by selecting its row and
        // pressing Load.
        window->MenuButton(0)->click();
        QTreeWidget* list = window->Galleries().Projects;
        list->findItems("Lake trip", Qt::MatchExactly).front()->setSelected(true);
        window->Galleries().Load->click();
    }

    // Pictures of every page in both looks, when screenshots are asked for.
    void ScreenshotPages(GallerySettingsDialog& dialog, const std::string& language) {
        // Without the folder variable nothing is drawn and the dialog stays on its page.
        if (qEnvironmentVariableIsEmpty("PICTURON_SCREENSHOTS"))
            return;
        const char* const pages[] = {"translations", "colors", "frame", "misc", "create", "ftp"};
        // Both looks in turn, leaving the System look chosen; files are named like
        // settings-classic-colors-english and settings-colors-english.
        for (const ProgramLook look : {ProgramLook::Classic, ProgramLook::System}) {
            window->Look().Choose(look);
            for (int i = 0; i < 6; ++i) {
                dialog.MenuButton(i)->click();
                Screenshot(dialog, ("settings-" +
                                    std::string(look == ProgramLook::Classic ? "classic-" : "") +
                                    pages[i] + "-" + language)
                                       .c_str());
            }
        }
        // Back on the first page for the rest of the action.
        dialog.MenuButton(0)->click();
    }

    // Defined after the tests below, like ChooseLanguagesAndFindFlags, and run once per language.
    void EveryDisabledButtonSaysWhy(const QString& waitWords);

    // What the Translations page shows of the flags and languages in the dialog's language.
    struct TranslationsPageWords {
        const char* Germany; // the flag's name
        const char* Other;   // the choice of a language not shipped
        const char* FindAFlag;
    };
    // Choosing a shipped language fills in a tab; typing narrows the flags to those found
    // by either language's name.
    void ChooseLanguagesAndFindFlags(const TranslationsPageWords& words);

    // Set by OpenGallery or the test itself; the destructor closes it if it is still there.
    std::unique_ptr<MainWindow> window;
};

// The dialog has a fixed size; at scale 2 on a screen 1000 pixels high its Back button
// must stay on the screen below a window manager's title bar.
constexpr int TallestDialogThatFits = 490;

} // namespace

TEST_F(SettingsDialogTest, WhatIsChangedIsStoredOnBackAndShownAgain) {
    OpenGallery();
    std::string secondFrame;
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        EXPECT_EQ(ShownPage(d), "pnlTranslations");
        EXPECT_EQ(d.TitleBar()->text(), "Translations");
        // The dialog's fixed size has these lower bounds, and its height the upper bound above.
        EXPECT_GE(d.width(), 462);
        EXPECT_GE(d.height(), 442);
        EXPECT_LE(d.height(), TallestDialogThatFits);
        EXPECT_EQ(p.LangIcon[0]->count(), 104);
        EXPECT_TRUE(p.CreateStart->isEnabled()); // a new gallery has a folder of its own
        p.LocalDirectory->clear();
        EXPECT_FALSE(p.CreateStart->isEnabled()); // no target folder
        EXPECT_FALSE(p.FtpStart->isEnabled());    // nothing created in this opening
        ScreenshotPages(d, "english");
        // Values given on several pages before Back; each is checked in the stored settings
        // afterwards.
        p.Title[0]->setText("At the lake");
        p.CloseWord[1]->setText("Schließen");
        // The flag at index 3 is stored as Language Icon No. 2, LangSelection button 2 as Use
        // language 2.
        p.LangIcon[1]->setCurrentIndex(3);
        p.LangSelection->button(2)->click();

        d.MenuButton(1)->click();
        EXPECT_EQ(ShownPage(d), "pnlColors");
        EXPECT_EQ(d.TitleBar()->text(), "Colors");
        WhenOpensOver(&d, [](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            colors->setCurrentColor(QColor(10, 20, 30));
            colors->accept();
        });
        // A left click on the bottom colour opens the colour dialog, answered with 10, 20, 30.
        QTest::mouseClick(p.ColorBottom, Qt::LeftButton);
        // The dialog opens again with the colour it gave; cancelled, it changes nothing.
        WhenOpensOver(&d, [](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            EXPECT_EQ(colors->currentColor(), QColor(10, 20, 30));
            colors->reject();
        });
        // The right click on the top colour is rejected, so Top color keeps clWindow, as the
        // stored settings show below.
        QTest::mouseClick(p.ColorTop, Qt::RightButton);

        d.MenuButton(2)->click();
        // The frame choice is hidden until the frame graphic option, button 1, is chosen.
        EXPECT_FALSE(p.FrameSelection->isVisible());
        p.UseFrame->button(1)->click();
        EXPECT_TRUE(p.FrameSelection->isVisible());
        EXPECT_TRUE(p.FramePreview->isVisible());
        ASSERT_GE(p.FrameList->count(), 2);
        EXPECT_EQ(p.FrameList->currentRow(), 0); // no frame named yet: the first
        p.FrameList->setCurrentRow(1);
        secondFrame = p.FrameList->item(1)->text().toStdString();
        // The ring: the top edge right after the corner, the right corner after the edge.
        const auto& piece = p.FramePieces;
        EXPECT_EQ(piece[1]->x(), piece[0]->x() + piece[0]->width());
        EXPECT_EQ(piece[2]->x(), piece[1]->x() + piece[1]->width());
        EXPECT_EQ(piece[5]->y(), piece[3]->y() + piece[3]->height());
        EXPECT_FALSE(piece[7]->pixmap().isNull());
        Screenshot(d, "settings-frame-graphic-english");

        d.MenuButton(3)->click();
        p.SmallWidth->clear();
        // Non-digits are dropped as typed: "5x1-2" shows "512", Backspace leaves "51", and "0"
        // makes "510", the value stored.
        QTest::keyClicks(p.SmallWidth, "5x1-2");
        EXPECT_EQ(p.SmallWidth->text(), "512");
        QTest::keyClick(p.SmallWidth, Qt::Key_Backspace);
        QTest::keyClicks(p.SmallWidth, "0");
        p.Maximized->click();
        p.PageStyle->button(1)->click();
        p.Protocol->button(2)->click(); // SFTP
    });

    // Back has closed the dialog, so the database holds the values; colours are one integer with
    // red lowest: 10 | 20 << 8 | 30 << 16 is 0x1E140A.
    const TMegaIni stored = Stored();
    EXPECT_EQ(stored.ReadString("Gallery", "Title1", ""), "At the lake");
    EXPECT_EQ(stored.ReadString("Gallery", "Close word 2", ""), "Schließen");
    EXPECT_EQ(stored.ReadInteger("Gallery", "Language Icon No. 2", 0), 3);
    EXPECT_EQ(stored.ReadInteger("Gallery", "Use language", 0), 2);
    EXPECT_EQ(stored.ReadInteger("Gallery", "Bottom color", 0), 10 | 20 << 8 | 30 << 16);
    EXPECT_EQ(stored.ReadInteger("Gallery", "Top color", 0), clWindow);
    EXPECT_EQ(stored.ReadInteger("Gallery", "Picture frame", 0), 1);
    EXPECT_EQ(stored.ReadString("Gallery", "Frame name", ""), secondFrame);
    EXPECT_EQ(stored.ReadString("Gallery", "Max small width", ""), "510");
    EXPECT_TRUE(stored.ReadBool("Gallery", "Maximized", false));
    // PageStyle button 1 is stored by name as Modern, Protocol button 2 as SFTP.
    EXPECT_EQ(stored.ReadString("Gallery", "Page style", ""), "Modern");
    EXPECT_EQ(stored.ReadString("FTP", "Protocol", ""), "SFTP");

    // Opened again, the dialog starts on the Translations page and shows every value as stored.
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        EXPECT_EQ(ShownPage(d), "pnlTranslations");
        EXPECT_EQ(p.Title[0]->text(), "At the lake");
        EXPECT_EQ(p.LangIcon[1]->currentIndex(), 3);
        EXPECT_EQ(p.ColorBottom->Color(), 10 | 20 << 8 | 30 << 16);
        EXPECT_TRUE(p.UseFrame->button(1)->isChecked());
        EXPECT_EQ(p.FrameList->currentItem()->text().toStdString(), secondFrame);
        EXPECT_EQ(p.SmallWidth->text(), "510");
        EXPECT_EQ(p.LangSelection->checkedId(), 2);
        EXPECT_EQ(p.PageStyle->checkedId(), 1);
        EXPECT_EQ(p.Protocol->checkedId(), 2);
    });

    // A protocol no button stands for is shown as none and kept as it was.
    window->Run().State().GalleryIni.WriteString("FTP", "Protocol", "SCP");
    InDialog([&](GallerySettingsDialog& d) { EXPECT_EQ(d.Pages().Protocol->checkedId(), -1); });
    // Back writes the settings again, and SCP is kept since no button replaced it.
    EXPECT_EQ(Stored().ReadString("FTP", "Protocol", ""), "SCP");
}

TEST_F(SettingsDialogTest, TheColorsPageShowsWhatEachColorColorsAndHowWellItsTextReads) {
    OpenGallery();
    // Index 1 of the colour presets, checked by name first so a reordered preset list fails here
    // and not below.
    const int dark = 1;
    ASSERT_STREQ(ColorPresets()[dark].Name, "Dark");
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        d.MenuButton(1)->click();
        const char* const roles[] = {"Title bar", "Page links and small pictures", "Picture area",
                                     "Bottom bar", "Page background"};
        // Each colour's label names what it colours, in the order of the preview's shapes.
        for (std::size_t i = 0; i < p.ColorRoles.size(); ++i)
            EXPECT_EQ(p.ColorRoles[i]->text(), roles[i]);
        // The preview's colour one pixel inside the top-left corner of a shape's region.
        const auto pixel = [&p](ColorShape shape) {
            return p.ColorPreview->grab().toImage().pixelColor(
                p.ColorPreview->Region(shape).topLeft() + QPoint(1, 1));
        };
        p.PageStyle->button(PageStyleIndex("Classic"))->click(); // black text everywhere
        EXPECT_EQ(pixel(ColorShape::Top), QColor(Qt::white));    // the window colour
        EXPECT_TRUE(p.ContrastWarnings->isHidden());
        // Black text on white is expected at 21.0 : 1; the same text on 0x404040 falls to 2.0 : 1,
        // under the 4.5 : 1 the warning names, and the warning appears.
        EXPECT_EQ(p.ColorContrasts[0]->text(), "Text 21.0 : 1");

        WhenOpensOver(&d, [](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            colors->setCurrentColor(QColor(0x40, 0x40, 0x40));
            colors->accept();
        });
        QTest::mouseClick(p.ColorTop, Qt::LeftButton);
        EXPECT_EQ(pixel(ColorShape::Top), QColor(0x40, 0x40, 0x40));
        EXPECT_EQ(p.ColorContrasts[0]->text(), "Text 2.0 : 1");
        EXPECT_FALSE(p.ContrastWarnings->isHidden());
        EXPECT_EQ(p.ContrastWarnings->text().toStdString(),
                  "The black text is hard to read on: Title bar (2.0 : 1). It reads well from "
                  "4.5 : 1 on; choose lighter colors there.");
        Screenshot(d, "settings-colors-warning-english");
        // Modern pages write white text on a dark colour.
        p.PageStyle->button(PageStyleIndex("Modern"))->click();
        // White text on 0x404040 gives 10.3 : 1, above 4.5, so the warning is hidden again.
        EXPECT_EQ(p.ColorContrasts[0]->text(), "Text 10.3 : 1");
        EXPECT_TRUE(p.ContrastWarnings->isHidden());

        // Enter on the page sets no preset.
        QTest::keyClick(p.Background->button(0), Qt::Key_Return);
        // The top colour is still the one picked.
        EXPECT_EQ(p.ColorTop->Color(), 0x404040);

        // One click on the preset sets all five colours.
        p.ColorPresets[dark]->click();
        const PageColors& preset = ColorPresets()[dark].Colors;
        const auto shapes = p.ColorShapes();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i]->Color(), preset[i]) << roles[i];
            const std::int32_t c = preset[i];
            // The stored integer holds red in the low byte, then green, then blue; 0x404040 is 64,
            // 64, 64.
            EXPECT_EQ(pixel(static_cast<ColorShape>(i)),
                      QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
                << roles[i];
        }
        EXPECT_TRUE(p.ContrastWarnings->isHidden());
        // The dark preset on classic pages, whose text is black, cannot be read.
        p.PageStyle->button(PageStyleIndex("Classic"))->click();
        // Four of the five roles are listed with their ratio in the warning.
        EXPECT_EQ(p.ContrastWarnings->text().count(" : 1)"), 4);
        Screenshot(d, "settings-colors-dark-classic-english");
    });

    // The preset's five colours are stored under these keys, in shape order.
    const TMegaIni stored = Stored();
    const char* const keys[] = {"Top color", "Left color", "Center color", "Bottom color",
                                "Background color"};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(stored.ReadInteger("Gallery", keys[i], 0), ColorPresets()[dark].Colors[i])
            << keys[i];
}

TEST_F(SettingsDialogTest, ANewGalleryOpensReadyInTheWindowsLanguageWithItsSiteAddress) {
    // For each of the window's languages, a new gallery made in it gets that language first and
    // the other second, its close word and flag, and the gallery's name as first title.
    const struct {
        const char* Script; // the language the window speaks when New is clicked
        const char* Gallery;
        QString Name1, Name2, Close1;
        int Flag1;
    } cases[] = {{"English.lng", "Lake trip", "English", "Deutsch", "Close", 1},
                 {"German.lng", "Seen/Reise", "Deutsch", "English", "Schließen", 3}};
    OpenGallery();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        // Switches the window to the case's script before New is clicked.
        window->Run().LanguageClick(c.Script);
        TypeIntoNextInput(c.Gallery);
        window->Galleries().NewGallery->click();
        // Each new gallery gets one 40 × 30 picture of its own.
        fixtures::WritePhoto((dir / "Harbour.jpg").string(), 40, 30);
        window->PictureEditor().OpenPictureFiles({dir / "Harbour.jpg"});
        InDialog([&](GallerySettingsDialog& d) {
            SettingsPages& p = d.Pages();
            EXPECT_EQ(p.LanguageName[0]->text(), c.Name1);
            EXPECT_EQ(p.LanguageName[1]->text(), c.Name2);
            EXPECT_EQ(p.CloseWord[0]->text(), c.Close1);
            EXPECT_EQ(p.LangIcon[0]->currentIndex(), c.Flag1);
            EXPECT_EQ(p.Title[0]->text(), c.Gallery);
            EXPECT_EQ(p.PageStyle->checkedId(), 1);
            EXPECT_EQ(p.BigWidth->text() + "x" + p.BigHeight->text(), "1600x1200");
            EXPECT_EQ(p.Protocol->checkedId(), 1); // FTPS
            // The local folder is Websites in the home folder plus SafeFolderName of the gallery's
            // name; the German case's name carries a slash.
            EXPECT_EQ(p.LocalDirectory->text().toStdString(),
                      (dir / "home" / "Websites" / SafeFolderName(c.Gallery)).string());
            d.MenuButton(3)->click();
            // The site address field is on the Misc page, empty for a new gallery; what is typed
            // there is stored on Back.
            EXPECT_TRUE(p.SiteAddress->isVisible());
            EXPECT_TRUE(p.SiteAddress->text().isEmpty());
            p.SiteAddress->setText("https://example.org/lake/");
        });
        EXPECT_EQ(Stored().ReadString("Gallery", "Site address", ""), "https://example.org/lake/");
    }
}

TEST_F(SettingsDialogTest, ACreatedGalleryIsUploadedFromTheDialog) {
    OpenGallery();
    const fs::path site = dir / "site";
    fs::create_directories(dir / "server" / "htdocs");
    // The remote folder /htdocs ends up under server/htdocs, as the checks after the dialog show.
    FtpServer server(dir / "server", "picturon", "s3cret");
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        // Sending needs a site created in this opening of the dialog.
        EXPECT_FALSE(p.FtpStart->isEnabled());
        Create(d, site);
        EXPECT_EQ(p.CreateProgress->value(), 100);
        EXPECT_TRUE(fs::exists(site / "index.html"));
        EXPECT_TRUE(fs::exists(site / "index2.html"));
        EXPECT_TRUE(p.FtpStart->isEnabled());
        // A file in the site folder that creating did not write; it must not be sent.
        fixtures::WriteBytes(site / "notes.txt", "not part of the gallery");

        // No "/" at the end: the files still go into the folder.
        FillFtpPage(d, server, "/htdocs");
        p.FtpStart->click();
        // While sending, Back and Create are disabled and Cancel enabled; afterwards progress is
        // 100 and Cancel disabled.
        EXPECT_FALSE(d.BackButton()->isEnabled());
        EXPECT_FALSE(p.CreateStart->isEnabled());
        EXPECT_TRUE(p.FtpCancel->isEnabled());
        EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }));
        EXPECT_EQ(p.FtpProgress->value(), 100);
        EXPECT_FALSE(p.FtpCancel->isEnabled());
    });
    // Opened again, the site created before can be sent at once.
    InDialog([&](GallerySettingsDialog& d) {
        EXPECT_TRUE(d.Pages().FtpStart->isEnabled());
        // An enabled button has no hint saying why it would be disabled.
        EXPECT_EQ(d.Pages().FtpStart->toolTip(), "");
        EXPECT_TRUE(d.Pages().Publish->isEnabled());
    });
    EXPECT_TRUE(fs::exists(dir / "server/htdocs/index.html"));
    EXPECT_TRUE(fs::exists(dir / "server/htdocs/page1/Image2.jpg"));
    // "/htdocs" without a trailing slash is not glued to file names as htdocsindex.html.
    EXPECT_FALSE(fs::exists(dir / "server/htdocsindex.html"));
    EXPECT_FALSE(fs::exists(dir / "server/htdocs/notes.txt"));
    // The FTP log goes into the data folder, with CR LF line ends, and closes with the completion
    // line.
    const std::string log = fixtures::ReadBytes(dir / "data" / "FTPLog.txt");
    EXPECT_NE(log.find("Transferring file /htdocs/page1/Image2.jpg\r\n"), std::string::npos);
    EXPECT_TRUE(log.ends_with("*** Transfer completed. ***\r\n"));
    // The password is kept in the keyring, not in the settings text.
    EXPECT_EQ(Stored().ReadString("FTP", "Password", "x"), "x");
    // Writing to the keyring is still pending for a while after Back; the read waits for it to
    // end.
    EXPECT_TRUE(WaitUntil([&] { return !window->Passwords().Pending(); }));
    EXPECT_EQ(SecretServicePasswordStore().Read(window->Run().State().GalleryId), "s3cret");
    EXPECT_EQ(Stored().ReadString("FTP", "Server", ""), server.Address());
}

TEST_F(SettingsDialogTest, TestConnectionSaysWhatItFoundAndTheMiscOptionsAreKept) {
    OpenGallery();
    fs::create_directories(dir / "server" / "htdocs");
    FtpServer server(dir / "server", "picturon", "s3cret");
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        d.MenuButton(3)->click();
        // Two Misc options set here are stored as "1" after Back.
        p.PhotoDetails->setChecked(true);
        p.OriginalsDownload->setChecked(true);
        // The dialog's size is its tallest page's: the Misc page's options leave it as it is.
        int tallest = 0;
        // Pages 0, 1, 2, 4 and 5, all but Misc, give the tallest height the Misc page must stay
        // within.
        for (const int page : {0, 1, 2, 4, 5})
            tallest = std::max(tallest, p.Panels[page]->sizeHint().height());
        EXPECT_LE(p.Panels[3]->sizeHint().height(), tallest);
        d.MenuButton(5)->click();
        // The test button is disabled, with a hint saying why, until a server is set.
        EXPECT_FALSE(p.FtpTest->isEnabled());
        EXPECT_EQ(p.FtpTest->toolTip(), "Set the server on the FTP page first.");
        FillFtpPage(d, server, "/htdocs");
        p.Protocol->button(UploadProtocolIndex("FTP"))->click();
        EXPECT_TRUE(p.FtpTest->isEnabled());
        p.FtpTest->click();
        // During the test Back is disabled and Cancel enabled, as during an upload.
        EXPECT_FALSE(d.BackButton()->isEnabled());
        EXPECT_TRUE(p.FtpCancel->isEnabled());
        EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }));
        // The finding names the address, the protocol, that plain FTP sends the password readable,
        // and whether the folder can be written.
        EXPECT_EQ(p.FtpCounts->text().toStdString(),
                  "Connected to " + server.Address() +
                      " with FTP; nothing is encrypted: the password travels readable; /htdocs "
                      "can be written.");

        // A finding of several lines (a refused login, in plain words and the server's)
        // leaves every control of the page its room.
        p.FtpPassword->setText("wrong");
        p.FtpTest->click();
        EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }));
        EXPECT_TRUE(p.FtpCounts->text().contains("refused the user name or the password"))
            << p.FtpCounts->text().toStdString();
        // Every visible control but the group boxes must be at least as high as its minimum size
        // hint asks.
        for (QWidget* control : p.Panels[5]->findChildren<QWidget*>()) {
            if (control->isVisibleTo(&d) && !qobject_cast<QGroupBox*>(control)) {
                EXPECT_GE(control->height(), control->minimumSizeHint().height())
                    << control->objectName().toStdString();
            }
        }
    });
    // A connection test leaves no file behind on the server.
    EXPECT_TRUE(fs::is_empty(dir / "server" / "htdocs"));
    EXPECT_EQ(Stored().ReadString("Gallery", "Photo details", ""), "1");
    EXPECT_EQ(Stored().ReadString("Gallery", "Originals download", ""), "1");
}

TEST_F(SettingsDialogTest, CancelStopsAStalledUploadAtOnceAndTheLogSaysSo) {
    OpenGallery();
    fs::create_directories(dir / "server");
    // A server of the StallsAtOnce kind; the upload is cancelled 300 ms after it starts.
    FtpServer server(dir / "server", "picturon", "s3cret", FtpServer::Kind::StallsAtOnce);
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        Create(d, dir / "site");
        // An empty remote folder.
        FillFtpPage(d, server, "");
        p.FtpStart->click();
        QTest::qWait(300);
        // Neither Back nor the close box leaves while the upload runs.
        d.close();
        EXPECT_TRUE(d.isVisible());
        QElapsedTimer cancelled;
        cancelled.start();
        p.FtpCancel->click();
        EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }, 10000));
        EXPECT_LT(cancelled.elapsed(), 5000); // not the stalled server's minute
        EXPECT_TRUE(p.FtpStart->isEnabled());
    });
    const std::string log = fixtures::ReadBytes(dir / "data" / "FTPLog.txt");
    // The log begins with the start line, holds a count of files sent followed by "cancelled", and
    // has no completion line.
    EXPECT_TRUE(log.starts_with("*** Starting FTP transfer ***\r\n"));
    EXPECT_NE(log.find(" files sent; cancelled\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("*** Transfer completed. ***"), std::string::npos);
}

TEST_F(SettingsDialogTest, SizeFieldsTakeDigitsOnlyAndRefuseWhatNoPictureCanHave) {
    OpenGallery();
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        d.MenuButton(4)->click();
        p.LocalDirectory->setText(QString::fromStdString((dir / "site").string()));
        // Each case types into one field; Refused names the field the error message must quote, or
        // is nullptr when the run must start.
        struct Case {
            QLineEdit* SettingsPages::*Field;
            const char* Typed;
            const char* Shown;
            const char* Refused; // the field the message names; none when the run starts
        } const cases[] = {
            {&SettingsPages::SmallWidth, "4x0-0", "400", nullptr},
            {&SettingsPages::SmallHeight, "0", "0", "Small height"},
            {&SettingsPages::BigWidth, "65501", "65501", "Big width"},
            {&SettingsPages::BigHeight, "1234567", "12345", nullptr},
            {&SettingsPages::OutputQuality, "101", "101", "Output quality"},
            {&SettingsPages::OutputQuality, "", "", "Output quality"},
        };
        // "4x0-0" shows as "400" and is taken; "0" in Small height and "101" or nothing in Output
        // quality are refused; "65501" is shown whole but refused as Big width; "1234567" keeps
        // its first five digits, "12345", and is taken.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Typed) + " into " +
                         (p.*c.Field)->objectName().toStdString());
            // Before each case every size is 300 and the quality 80, values the run takes, so only
            // the field under test can be refused.
            for (QLineEdit* field : {p.SmallWidth, p.SmallHeight, p.BigWidth, p.BigHeight})
                field->setText("300");
            p.OutputQuality->setText("80");
            (p.*c.Field)->clear();
            QTest::keyClicks(p.*c.Field, c.Typed);
            EXPECT_EQ((p.*c.Field)->text(), c.Shown);
            QString message;
            // A message is read only when one is due; a run that starts opens none.
            if (c.Refused)
                ReadNextMessage(&d, message);
            p.CreateStart->click();
            if (c.Refused) {
                EXPECT_TRUE(message.startsWith("Error: ")) << message.toStdString();
                EXPECT_TRUE(message.contains(QString("\"") + c.Refused + "\""))
                    << message.toStdString();
                EXPECT_TRUE(d.BackButton()->isEnabled()); // nothing started
            } else {
                // A taken case runs to the end, after which a site exists and FtpStart is enabled.
                EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }));
                EXPECT_TRUE(p.FtpStart->isEnabled());
            }
        }
    });
}

TEST_F(SettingsDialogTest, TheGermanDialogIsGermanThroughout) {
    OpenGallery("German");
    const auto script = TranslationScript::FromFile(resources / "LScripts" / "German.lng");
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        EXPECT_EQ(d.windowTitle(), "Galerie-Einstellungen");
        EXPECT_EQ(d.TitleBar()->text(), "Übersetzungen");
        EXPECT_EQ(d.BackButton()->text(), "Zurück");
        EXPECT_LE(d.height(), TallestDialogThatFits);
        EXPECT_EQ(p.UseFrame->button(1)->text(), "Grafik");
        for (TranslatableControl* control : d.Controls().Controls()) {
            const std::string name = control->Name();
            const QWidget* widget = d.findChild<QWidget*>(QString::fromStdString(name));
            const bool captioned = control->HasCaption() && name != "pnlMainTitle";
            // Every captioned control but pnlMainTitle needs a frmGallery Caption key in the
            // German script.
            if (captioned) {
                EXPECT_TRUE(script.Value("frmGallery", name + ".Caption")) << name;
            }
            // The buttons that say why they are disabled do so in messages of their own.
            const bool saysWhy = widget == p.CreateStart || widget == p.FtpStart ||
                                 widget == p.Publish || widget == p.FtpTest ||
                                 widget == p.CreateCancel || widget == p.FtpCancel ||
                                 widget == d.BackButton();
            // Every other control with a tooltip needs a frmGallery Hint key.
            if (!widget->toolTip().isEmpty() && !saysWhy) {
                EXPECT_TRUE(script.Value("frmGallery", name + ".Hint")) << name;
            }
        }
        EXPECT_EQ(p.CreateCancel->toolTip(),
                  "Abbrechen hält ein laufendes Erstellen an; gerade läuft keines.");
        // The words' captions of language 2 are those of language 1.
        EXPECT_EQ(d.findChild<QLabel*>("lblCloseWord2")->text(), "Schließen");
        EXPECT_EQ(p.ColorRoles[0]->text(), "Titelleiste");
        ScreenshotPages(d, "german");

        d.MenuButton(3)->click();
        // Quality 0 is refused; the German message quotes the field's German name in „ “ quotes.
        p.OutputQuality->setText("0");
        d.MenuButton(4)->click();
        p.LocalDirectory->setText(QString::fromStdString((dir / "site").string()));
        QString message;
        ReadNextMessage(&d, message);
        p.CreateStart->click();
        EXPECT_EQ(
            message.toStdString(),
            "Fehler: Bitte geben Sie für „Ausgabequalität“ eine ganze Zahl von 1 bis 100 ein.");

        // What went wrong is told in German too.
        p.OutputQuality->setText("80");
        // A file where the site folder should be; the error comes from the run itself, so it is
        // waited for.
        fixtures::WriteBytes(dir / "file", "not a folder");
        p.LocalDirectory->setText(QString::fromStdString((dir / "file").string()));
        ReadNextMessage(&d, message);
        p.CreateStart->click();
        EXPECT_TRUE(WaitUntil([&] { return message.contains("Ordner"); }));
        // The message joins the general failure and its cause with a blank line between them.
        EXPECT_EQ(
            message.toStdString(),
            "Fehler: Die Galerie konnte nicht erstellt werden.\n\nDie Galerie kann nicht nach "
            "\"" +
                (dir / "file").string() +
                "\" geschrieben werden: Das ist eine Datei, kein Ordner.");
    });
}

void SettingsDialogTest::ChooseLanguagesAndFindFlags(const TranslationsPageWords& words) {
    InDialog([&](GallerySettingsDialog& d) {
        SettingsPages& p = d.Pages();
        EXPECT_EQ(p.LangIcon[0]->itemText(3), words.Germany);
        EXPECT_EQ(p.FlagSearch[1]->placeholderText(), words.FindAFlag);
        // The second tab's language list holds English, Deutsch and a third entry for another
        // language.
        QComboBox* choice = p.LanguageChoice[1];
        ASSERT_EQ(choice->count(), 3);
        EXPECT_EQ(choice->itemText(0), "English");
        EXPECT_EQ(choice->itemText(1), "Deutsch");
        // A new gallery's languages are the shipped ones, and the list shows them.
        EXPECT_EQ(choice->currentText(), p.LanguageName[1]->text());
        const QString firstLanguage = p.LanguageName[0]->text();
        EXPECT_FALSE(firstLanguage.isEmpty());

        // The second language is German, and the user makes it Swiss German.
        d.findChild<QTabWidget*>("pgcTexts")->setCurrentIndex(1);
        // The index is set and activated emitted, as a user's choice from the list would do.
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        // Choosing Deutsch fills the tab's name, flag 3 and words from the German script and
        // leaves the first tab alone.
        EXPECT_EQ(p.LanguageName[1]->text(), "Deutsch");
        EXPECT_EQ(p.LangIcon[1]->currentIndex(), 3);
        EXPECT_EQ(p.LangWord[1]->text(), "Sprache");
        EXPECT_EQ(p.PageWord[1]->text(), "Seiten");
        EXPECT_EQ(p.CloseWord[1]->text(), "Schließen");
        EXPECT_EQ(p.LanguageName[0]->text(), firstLanguage); // the other tab stays as it was
        p.LanguageName[1]->selectAll();
        // Typing a name no entry has turns the list to its other-language entry.
        QTest::keyClicks(p.LanguageName[1], "Schweizerdeutsch");
        EXPECT_EQ(choice->currentText(), words.Other);
        // A word of the user's own, stored below as Page word 2.
        p.PageWord[1]->setText("Siite");

        // Either language's name finds a flag, whatever the case and accents typed.
        const auto search = [&](const char* typed) {
            p.FlagSearch[1]->clear();
            p.FlagSearch[1]->insert(QString::fromUtf8(typed));
            return p.LangIcon[1]->currentIndex();
        };
        auto* flags = qobject_cast<QListView*>(p.LangIcon[1]->view());
        // Upper case finds Switzerland's flag at index 10; rows not found are hidden from the
        // list.
        EXPECT_EQ(search("SCHWEIZ"), 10);
        EXPECT_FALSE(flags->isRowHidden(10));
        EXPECT_TRUE(flags->isRowHidden(3));
        EXPECT_EQ(search("switz"), 10);
        EXPECT_EQ(search("österr"), 9);
        EXPECT_EQ(search("Osterr"), 9);
        EXPECT_EQ(search("nothing like it"), 9); // nothing found: the flag stays
        EXPECT_EQ(search("swi"), 10);
        // Emptying the box shows every row again and keeps the last flag found.
        p.FlagSearch[1]->clear();
        EXPECT_FALSE(flags->isRowHidden(3));
        EXPECT_EQ(p.LangIcon[1]->currentIndex(), 10);

        // The first language is English; "other" leaves what a tab holds to the user.
        d.findChild<QTabWidget*>("pgcTexts")->setCurrentIndex(0);
        p.LanguageChoice[0]->setCurrentIndex(0);
        emit p.LanguageChoice[0]->activated(0);
        // Choosing the other-language entry after English keeps the English name, flag 1 and
        // words.
        p.LanguageChoice[0]->setCurrentIndex(2);
        emit p.LanguageChoice[0]->activated(2);
        EXPECT_EQ(p.LanguageName[0]->text(), "English");
        EXPECT_EQ(p.LangIcon[0]->currentIndex(), 1);
        EXPECT_EQ(p.PageWord[0]->text(), "Pages");
    });
    // After Back the stored settings hold the user's own name and words beside the chosen flags.
    const TMegaIni stored = Stored();
    EXPECT_EQ(stored.ReadString("Gallery", "Language 1", ""), "English");
    EXPECT_EQ(stored.ReadString("Gallery", "Language Icon No. 1", ""), "1");
    EXPECT_EQ(stored.ReadString("Gallery", "Language 2", ""), "Schweizerdeutsch");
    EXPECT_EQ(stored.ReadString("Gallery", "Language Icon No. 2", ""), "10");
    EXPECT_EQ(stored.ReadString("Gallery", "Page word 2", ""), "Siite");
    EXPECT_EQ(stored.ReadString("Gallery", "Close word 2", ""), "Schließen");
    // Opened again, each choice shows the language its tab names.
    InDialog([&](GallerySettingsDialog& d) {
        EXPECT_EQ(d.Pages().LanguageChoice[0]->currentText(), "English");
        EXPECT_EQ(d.Pages().LanguageChoice[1]->currentText(), words.Other);
    });
}

// Every button the dialog shows disabled, on every page, says why in its hint and to a
// screen reader: first in a new gallery (nothing created, no server), then while a
// create runs.
void SettingsDialogTest::EveryDisabledButtonSaysWhy(const QString& waitWords) {
    // check visits all six pages and, for each visible disabled button, needs an accessible
    // description that ends the hint HintShown gives it, and at least one such button per round.
    const auto check = [](GallerySettingsDialog& d, const char* when) {
        int disabled = 0;
        for (int page = 0; page < 6; ++page) {
            d.MenuButton(page)->click();
            for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(&d) || button->isEnabled())
                    continue;
                ++disabled;
                SCOPED_TRACE(std::string(when) + ", page " + std::to_string(page) + ": " +
                             button->objectName().toStdString() + " \"" +
                             button->text().toStdString() + "\"");
                EXPECT_FALSE(button->accessibleDescription().isEmpty());
                EXPECT_TRUE(HintShown(button).endsWith(button->accessibleDescription()));
            }
        }
        EXPECT_GT(disabled, 0) << when;
    };
    InDialog([&](GallerySettingsDialog& d) {
        check(d, "new gallery");
        SettingsPages& p = d.Pages();
        d.MenuButton(4)->click();
        // Create into the folder a new gallery gets, so a run starts at once.
        p.CreateStart->click(); // into the new gallery's own folder
        ASSERT_FALSE(d.BackButton()->isEnabled());
        // While it runs, Back's hint ends with the wait words of the dialog's language.
        EXPECT_TRUE(HintShown(d.BackButton()).endsWith(waitWords));
        check(d, "while creating");
        // The run must end before the action returns and InDialog presses Back.
        EXPECT_TRUE(WaitUntil([&] { return d.BackButton()->isEnabled(); }));
    });
}

TEST_F(SettingsDialogTest, EveryDisabledButtonSaysWhyInEnglish) {
    OpenGallery("English");
    EveryDisabledButtonSaysWhy("Wait until the work under way has ended.");
}

TEST_F(SettingsDialogTest, EveryDisabledButtonSaysWhyInGerman) {
    OpenGallery("German");
    EveryDisabledButtonSaysWhy("Bitte warten Sie, bis die laufende Arbeit beendet ist.");
}

TEST_F(SettingsDialogTest, ALanguageIsChosenFromAListAndAFlagFoundByTypingInEnglish) {
    OpenGallery("English");
    ChooseLanguagesAndFindFlags({"Germany", "Other language", "Find a flag"});
}

TEST_F(SettingsDialogTest, ALanguageIsChosenFromAListAndAFlagFoundByTypingInGerman) {
    OpenGallery("German");
    ChooseLanguagesAndFindFlags({"Deutschland", "Andere Sprache", "Flagge suchen"});
}

TEST_F(SettingsDialogTest, ALockedKeyringAsksWhileTheWindowGoesOnAndARefusalIsToldOnce) {
    OpenGallery();
    TestLockedKeyring locked;
    locked.WillAnswer(1500, false); // "Choose password for new keyring", then Cancel
    // After Back the password goes to the locked keyring, which asks for a new keyring's password.
    InDialog([](GallerySettingsDialog& d) { d.Pages().FtpPassword->setText("s3cret"); });

    // Back has closed the dialog; the keyring asks, and the window goes on meanwhile.
    EXPECT_TRUE(WaitUntil([&] { return locked.Asking(); }, 1000));
    EXPECT_TRUE(window->Passwords().Pending());
    // A 10 ms timer must tick five times while the keyring still asks, so the window's events go
    // on.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 5; }, 1000));
    EXPECT_TRUE(locked.Asking());

    QString message;
    // A null below takes any modal dialog; the refusal comes once, within 10 s.
    ReadNextMessage(nullptr, message);
    EXPECT_TRUE(WaitUntil([&] { return !message.isEmpty(); }, 10000));
    EXPECT_EQ(message.toStdString(),
              "Information: FTP passwords cannot be remembered on this computer. A password you "
              "enter is kept until Picturon is closed.\n\nThe keyring did not take the password: "
              "it stayed locked, or its question was cancelled.");

    // The password lasts the session; a changed one is kept without another word.
    InDialog([](GallerySettingsDialog& d) {
        // Refused by the keyring, the password stays in memory for the session.
        EXPECT_EQ(d.Pages().FtpPassword->text(), "s3cret");
        d.Pages().FtpPassword->setText("changed");
    });
    // The changed password is taken without going to the keyring again: nothing pending, and it
    // reads back at once.
    EXPECT_FALSE(window->Passwords().Pending());
    EXPECT_EQ(window->Passwords().Read(window->Run().State().GalleryId), "changed");
    // The password is still not in the settings text.
    EXPECT_EQ(Stored().ReadString("FTP", "Password", "x"), "x");
}

TEST_F(SettingsDialogTest, APasswordTheKeyringTookIsShownAfterARestartAndClosingWaitsForIt) {
    OpenGallery();
    TestLockedKeyring locked;
    locked.WillAnswer(300, true); // a password is chosen for the new keyring
    InDialog([](GallerySettingsDialog& d) { d.Pages().FtpPassword->setText("s3cret"); });
    // Closing at once waits until the keyring has the password.
    const KeyringWaitWatch waited(false);
    // A new login: the keyring is locked, and unlocked when the dialog asks for the password.
    Restart([&] {
        // Between the two windows the keyring is locked again and answers 300 ms after it asks,
        // with a password chosen.
        locked.Restart();
        locked.WillAnswer(300, true);
    });
    // Restart closed the window right after Back, so the wait was shown with this text.
    EXPECT_TRUE(waited.text.contains("still on its way to the keyring"))
        << waited.text.toStdString();
    InDialog([](GallerySettingsDialog& d) {
        QLineEdit* password = d.Pages().FtpPassword;
        // The password reaches the field once the keyring unlocks, within 10 s, and is shown
        // masked.
        EXPECT_TRUE(WaitUntil([&] { return password->text() == "s3cret"; }, 10000));
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    });

    // Nobody answers the keyring this time: Cancel leaves at once, and the keyring keeps
    // what it had.
    Restart([&] {
        locked.Restart();
        // An answer after 20 s, longer than the close below may take.
        locked.WillAnswer(20000, true);
    });
    InDialog([](GallerySettingsDialog& d) { d.Pages().FtpPassword->setText("changed"); });
    // This watch presses Cancel on the wait.
    const KeyringWaitWatch cancelled(true);
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(Close(*window));
    EXPECT_FALSE(cancelled.text.isEmpty());
    // Closing ends within 10 s instead of waiting for the keyring's answer.
    EXPECT_LT(closing.elapsed(), 10000);
    // Pending ends within a second after the close.
    EXPECT_TRUE(WaitUntil([&] { return !window->Passwords().Pending(); }, 1000));
    window.reset();
}

TEST_F(SettingsDialogTest, ABrokenFrameIsReportedAndTheDialogStillOpens) {
    // A resource folder of its own with an empty English script and one frame, Cracked, holding
    // only the tl, tc and tr pieces of the Gold frame.
    resources = dir / "res";
    fs::create_directories(resources / "LScripts");
    fixtures::WriteBytes(resources / "LScripts/English.lng", "");
    fs::create_directories(resources / "Frames" / "Cracked");
    for (const char* piece : {"tl.jpg", "tc.jpg", "tr.jpg"})
        fs::copy_file(fs::path(PICTURON_SOURCE_DIR "/resources/Frames/Gold") / piece,
                      resources / "Frames/Cracked" / piece);
    window = FirstStart("English");
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    fixtures::WritePhoto((dir / "Harbour.jpg").string(), 40, 30);
    window->PictureEditor().OpenPictureFiles({dir / "Harbour.jpg"});

    QString message;
    // The frame error is answered with OK; a MessageDialog gives its text, another dialog its
    // title.
    WhenDialogOpens([&](QWidget* dialog) {
        auto* box = qobject_cast<MessageDialog*>(dialog);
        message = box ? box->Message()->text() : dialog->windowTitle();
        dialog->findChild<QPushButton*>("OK")->click();
    });
    InDialog([&](GallerySettingsDialog& d) {
        EXPECT_EQ(d.TitleBar()->text(), "Translations");
        // The broken frame is still listed.
        EXPECT_EQ(d.Pages().FrameList->count(), 1);
        EXPECT_FALSE(d.Pages().FramePieces[2]->pixmap().isNull()); // read before the gap
        EXPECT_TRUE(d.Pages().FramePieces[3]->pixmap().isNull());
    });
    EXPECT_TRUE(message.startsWith("The frame cannot be shown:")) << message.toStdString();
    // The message names ml.jpg, one of the pieces not copied.
    EXPECT_TRUE(message.contains("ml.jpg")) << message.toStdString();
}
