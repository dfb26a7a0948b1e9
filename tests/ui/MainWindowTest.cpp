/*
 * Drives the desktop program's main window end to end on the harness's temporary home, data folder
 * and resources: the first start and its language question, good and bad translation scripts, the
 * galleries page's New, Rename, Load and Delete, the options that outlast a confirmed exit, and
 * the start after damaged files. Each test sets up the answer to a dialog before the click that
 * opens it, then checks widgets, the options file Picturon.ini and the gallery database. Options()
 * reads the file afresh from disk, so a check sees only what the window has actually written.
 */
#include "MainWindow.h"

#include "FileDamage.h"
#include "GalleryDatabase.h"
#include "ImageFixtures.h"
#include "MainWindowHarness.h"
#include "MegaIni.h"
#include "TempDir.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

// A small German script in the form the window reads: a [frmMain] section keyed by control name
// plus ".Caption", ".Hint", ".Items" (comma separated, one per radio button) or
// ".Columns.Captions", and a [Captions] section for dialog buttons and words; every line ends in
// CR LF.
const char* const GermanScript = "[frmMain]\r\n"
                                 "Caption=Picturon\r\n"
                                 "btnLoadGallery.Caption=Galerien\r\n"
                                 "btnOptions.Caption=Optionen\r\n"
                                 "btnOptions.Hint=Einstellungen des Programms\r\n"
                                 "gbxLanguage.Caption=Sprache\r\n"
                                 "rbxMenuPos.Caption=Menüleiste\r\n"
                                 "rbxMenuPos.Items=Links,Rechts\r\n"
                                 "lvwProjects.Columns.Captions=Name,Kennung,Bilder,Erstellt\r\n"
                                 "[Captions]\r\nYes=Ja\r\nNo=Nein\r\nInput=Eingabe\r\n";

class MainWindowTest : public testing::Test, public MainWindowHarness {
protected:
    // Writing German.lng beside the harness's English.lng gives the language question and the
    // language list two entries to choose from.
    MainWindowTest() { fixtures::WriteBytes(dir / "res/LScripts/German.lng", GermanScript); }

    static QTreeWidget* Galleries(MainWindow& window) { return window.Galleries().Projects; }

    // A fresh reader on each call, so every check sees the options file as it is on disk at that
    // moment, not a copy taken earlier.
    TMegaIni Options() const { return TMegaIni(dir / "data" / "Picturon.ini"); }
};

// The visible caption of a widget: a button's or label's text, a group box's title, or else the
// tab text its nearest tab widget ancestor gives it; an empty string when none of these applies.
QString CaptionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // Only the first tab widget above is asked: indexOf gives -1 for a widget that is not itself
    // one of its pages, and tabText then yields an empty string, so a control deep inside a tab
    // gets no caption from it.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (const auto* tabs = qobject_cast<const QTabWidget*>(parent))
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
    // Empty means the widget shows no caption, which the shipped-script test below takes as
    // nothing to check.
    return {};
}

} // namespace

TEST_F(MainWindowTest, TheFirstStartAsksTheLanguageAndTranslatesTheWindow) {
    auto window = FirstStart("German");
    // The answer to the language question is stored as the script's file name under [Language]
    // File.
    EXPECT_EQ(Options().ReadString("Language", "File", ""), "German.lng");
    EXPECT_EQ(window->MenuButton(2)->text(), "Optionen");
    EXPECT_EQ(window->MenuButton(2)->toolTip(), "Einstellungen des Programms");
    // The translated group title comes out with a space on each side of the script's word.
    EXPECT_EQ(window->findChild<QGroupBox*>("gbxLanguage")->title(), " Sprache ");
    EXPECT_EQ(window->Options().MenuPos->title(), "Menüleiste");
    // rbxMenuPos.Items "Links,Rechts" gives each radio button its word in order, so the second one
    // reads Rechts.
    EXPECT_EQ(window->Options().MenuRight->text(), "Rechts");
    EXPECT_EQ(Galleries(*window)->headerItem()->text(1), "Kennung");
    // The id column is translated like the others but stays hidden.
    EXPECT_TRUE(Galleries(*window)->isColumnHidden(1));
    EXPECT_EQ(Galleries(*window)->headerItem()->text(2), "Bilder");
    // The galleries page first, titled with the translated caption.
    EXPECT_TRUE(window->PagePanel(Page::Projects)->isVisible());
    EXPECT_FALSE(window->PagePanel(Page::Options)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Galerien");
    // The first start creates the gallery database in the data folder.
    EXPECT_TRUE(fs::exists(dir / "data" / "Picturon.db"));

    window->MenuButton(2)->click();
    EXPECT_TRUE(window->PagePanel(Page::Options)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Optionen");
    window->MenuButton(1)->click();
    // The German script gives no word for this page's title, so it keeps its English one.
    EXPECT_EQ(window->TitleBar()->text(), "New gallery");

    // The language list names the languages, switches at once, retitles the page shown
    // and remembers the choice.
    window->MenuButton(2)->click();
    auto* languages = window->Options().Language;
    EXPECT_EQ(languages->currentItem()->text(), "German");
    auto* english = languages->findItems("English", Qt::MatchExactly).front();
    languages->setCurrentItem(english);
    // The switch is driven through the itemClicked signal, emitted here as a mouse click would,
    // after the item has been made current.
    emit languages->itemClicked(english);
    EXPECT_EQ(Options().ReadString("Language", "File", ""), "English.lng");
    // The built-in English caption keeps its & marking the Alt key letter.
    EXPECT_EQ(window->MenuButton(2)->text(), "&Options"); // Alt+O
    EXPECT_EQ(window->TitleBar()->text(), "Options");
    Close(*window);
}

// A script whose rbxMenuPos.Items names one item for two radio buttons: the caption before that
// line is applied, nothing from that line or after it is, and one error message is shown.
TEST_F(MainWindowTest, AScriptWithTooFewItemsStopsTheTranslationThere) {
    fixtures::WriteBytes(dir / "res/LScripts/German.lng",
                         "[frmMain]\r\nbtnLoadGallery.Caption=Galerien\r\n"
                         "rbxMenuPos.Items=Links\r\ngbxLanguage.Caption=Sprache\r\n");
    QString shown;
    // First the language question, then the error.
    WhenDialogOpens([&shown](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("List");
        list->setCurrentItem(list->findItems("German", Qt::MatchExactly).front());
        // The error's answer is set up inside the language question's handler, before OK is
        // clicked, so it is waiting when the error follows the choice.
        WhenDialogOpens([&shown](QWidget* error) {
            shown = static_cast<QMessageBox*>(error)->text();
            static_cast<QMessageBox*>(error)->accept();
        });
        dialog->findChild<QPushButton*>("OK")->click();
    });
    auto window = Open();
    EXPECT_EQ(shown, "Error in Translation script!");
    // Before the short Items line the translation took effect; neither the lone "Links" nor the
    // group caption after it did.
    EXPECT_EQ(window->MenuButton(0)->text(), "Galerien");
    EXPECT_EQ(window->Options().MenuLeft->text(), "Left");
    EXPECT_EQ(window->findChild<QGroupBox*>("gbxLanguage")->title(), "Language");
    Close(*window);
}

TEST_F(MainWindowTest, GalleriesAreMadeRenamedLoadedAndDeleted) {
    auto window = FirstStart("English");
    auto& page = window->Galleries();
    // With no gallery in the list there is nothing to load.
    EXPECT_FALSE(page.Load->isEnabled());

    // The name goes into the input box that New opens; the new gallery then opens at once on the
    // gallery page.
    TypeIntoNextInput("Lake trip");
    page.NewGallery->click();
    EXPECT_TRUE(window->PagePanel(Page::MainGallery)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Lake trip");

    window->MenuButton(0)->click();
    ASSERT_EQ(page.Projects->topLevelItemCount(), 1);
    EXPECT_EQ(page.Projects->topLevelItem(0)->text(0), "Lake trip");
    // Back on the galleries page, the gallery open in the editor is the selected row, which
    // enables Rename.
    EXPECT_TRUE(page.Projects->topLevelItem(0)->isSelected()); // the open one is marked
    EXPECT_TRUE(page.Rename->isEnabled());

    // Selecting the same row again by hand must leave Rename enabled.
    page.Projects->clearSelection();
    page.Projects->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(page.Rename->isEnabled());
    TypeIntoNextInput("Sea trip");
    page.Rename->click();
    EXPECT_EQ(page.Projects->topLevelItem(0)->text(0), "Sea trip");

    page.Load->click();
    EXPECT_TRUE(window->PagePanel(Page::MainGallery)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Sea trip");

    window->MenuButton(0)->click();
    page.Projects->clearSelection();
    page.Projects->topLevelItem(0)->setSelected(true);
    // The delete confirmation is answered Yes.
    WhenDialogOpens([](QWidget* dialog) { dialog->findChild<QPushButton*>("Yes")->click(); });
    page.Delete->click();
    EXPECT_EQ(page.Projects->topLevelItemCount(), 0);
    // With the list empty, Delete is disabled again.
    EXPECT_FALSE(page.Delete->isEnabled());
    Close(*window);
}

TEST_F(MainWindowTest, TheMenuSideAndTheOptionsLastOnlyThroughAConfirmedExit) {
    auto window = FirstStart("English");
    EXPECT_FALSE(window->MenuOnRight());
    window->Options().MenuRight->click();
    EXPECT_TRUE(window->MenuOnRight());

    // Answering No to the exit question makes close return false, leaves the window up and writes
    // nothing to the options file yet.
    EXPECT_FALSE(Close(*window, false)); // No keeps the window
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Options().ReadString("General", "Menu position", ""), "");

    // A colour picked for the message dialogs counts at once.
    WhenDialogOpens([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colours, nullptr);
        colours->setCurrentColor(QColor(10, 20, 30));
        QMetaObject::invokeMethod(colours, "accept");
    });
    QTest::mouseClick(window->Options().StartColor, Qt::LeftButton);
    // The picked colour is kept with red in the low byte: 10 | 20 << 8 | 30 << 16 = 0x1E140A,
    // which the options file holds in decimal as 1971210.
    EXPECT_EQ(window->Run().DialogOptions().StartColor, 0x1E140A);

    window->Options().GeneralOptions->item(0)->setCheckState(Qt::Checked);
    window->resize(700, 520);
    window->move(30, 40);
    EXPECT_TRUE(window->close()); // "Do not show exit dialog": no question
    // "1" is the right-hand menu chosen above, written only now that the exit went through.
    EXPECT_EQ(Options().ReadString("General", "Menu position", ""), "1");
    EXPECT_EQ(Options().ReadString("General", "Option 1", ""), "1");
    EXPECT_EQ(Options().ReadString("Messages", "Start color", ""), "1971210");
    window.reset();

    auto again = Open(); // no language question any more
    EXPECT_TRUE(again->MenuOnRight());
    EXPECT_TRUE(again->Options().MenuRight->isChecked());
    // Size and position from before the exit come back on the next start.
    EXPECT_EQ(again->size(), QSize(700, 520));
    EXPECT_EQ(again->pos(), QPoint(30, 40));

    // Made narrower than its pages are laid out for, the window keeps that width and the
    // options' centre panel stays whole and centred.
    again->MenuButton(2)->click();
    again->resize(300, 520);
    QApplication::processEvents();
    EXPECT_EQ(again->width(), 640);
    const QWidget* centre = again->Options().Center;
    // The centre panel's left edge is half the spare width by integer division: a panel 640 wide
    // with a centre 600 wide puts it at 20.
    EXPECT_EQ(centre->x(), (again->Options().Panel->width() - centre->width()) / 2);
    // Never negative, so the centre panel is not cut off at the left.
    EXPECT_GE(centre->x(), 0);
    EXPECT_TRUE(again->close());
    // The closed window can still be grabbed into an image.
    const QImage shot = again->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(MainWindowTest, NoToTheExitQuestionStillSavesTheOpenGallery) {
    auto window = FirstStart("English");
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    // A value written only to the open gallery's settings in memory; the exit below, answered No,
    // must still put it into the database.
    window->Run().State().GalleryIni.WriteString("Gallery", "Title1", "Kept");
    EXPECT_FALSE(Close(*window, false));
    // The gallery's settings text as the store holds it, found by the open gallery's id.
    const auto stored =
        window->Run().State().Store().LoadGallerySettings(window->Run().State().GalleryId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("Title1=Kept"), std::string::npos);
    // Closed again, answering Yes this time, to end the test.
    Close(*window);
}

TEST_F(MainWindowTest, TheShippedGermanScriptTranslatesEveryCaptionAndHint) {
    // The shipped translation scripts replace the harness's one-line English file.
    resources = PICTURON_SOURCE_DIR "/resources";
    auto window = FirstStart("German");
    const auto script = TranslationScript::FromFile(resources / "LScripts" / "German.lng");
    int translated = 0;
    // Each translatable control of the window is looked up in the widget tree by its name; one
    // that cannot be found fails at once.
    for (TranslatableControl* control : window->Controls().Controls()) {
        const auto* widget = window->findChild<QWidget*>(QString::fromStdString(control->Name()));
        ASSERT_NE(widget, nullptr) << control->Name();
        // A control counts only when it has a caption and shows a non-empty one; pnlMainTitle is
        // left out.
        const bool hasCaption = control->HasCaption() && !CaptionOf(widget).isEmpty() &&
                                control->Name() != "pnlMainTitle";
        if (hasCaption) {
            EXPECT_TRUE(script.Value("frmMain", control->Name() + ".Caption")) << control->Name();
        }
        // The cells after the first take its hint.
        const bool copiedHint = control->Name().starts_with("Image") && control->Name() != "Image1";
        if (!widget->toolTip().isEmpty() && !copiedHint) {
            EXPECT_TRUE(script.Value("frmMain", control->Name() + ".Hint")) << control->Name();
        }
        // The bool adds 0 or 1 to the count.
        translated += hasCaption;
    }
    // More than ten checked captions keeps the loop from passing over an almost empty list.
    EXPECT_GT(translated, 10);
    EXPECT_EQ(window->MenuButton(5)->text(), "&Beenden");
    EXPECT_EQ(window->Options().GeneralOptions->item(1)->text(), "Datenbank automatisch sichern");
    EXPECT_EQ(window->Galleries().PicList->headerItem()->text(0), "Bild und Titel 1");
    EXPECT_EQ(window->TitleBar()->text(), "Galerien");
    Screenshot(*window, "galleries-german");
    // Texts outside the controls come from the same script, by section and English key.
    EXPECT_EQ(window->Run().Texts().LangText("Messages", "Are you sure?"), "Sind Sie sicher?");

    // The confirmation follows the language the program started in.
    WhenDialogOpens([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Bestätigung");
        EXPECT_EQ(dialog->findChild<QPushButton*>("Yes")->text(), "Ja");
        dialog->findChild<QPushButton*>("Yes")->click();
    });
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, BadFilesGiveOneMessageAndTheWindowStillOpens) {
    // A folder where the database file should be, so opening the database fails.
    fs::create_directories(dir / "data" / "Picturon.db"); // a folder where the database goes
    // An options file with a garbage line before its sections and a Menu position of 3000 bytes of
    // 0xFF.
    fixtures::WriteBytes(
        dir / "data" / "Picturon.ini",
        "}garbage{\r\n[Language]\r\nFile=German.lng\r\n[General]\r\nMenu position=" +
            std::string(3000, '\xFF') + "\r\n");
    // A script with a line outside any section, an empty key, a stray bracket line and a caption
    // of 10000 characters.
    fixtures::WriteBytes(dir / "res/LScripts/German.lng",
                         "garbage without section\r\n[frmMain]\r\n=\r\n]][[\r\n"
                         "btnHelp.Caption=" +
                             std::string(10000, 'H') + "\r\nbtnAbout.Caption=Über\r\n");
    // The options file's bytes before the start, to show afterwards that the window leaves them
    // untouched.
    const std::string options = fixtures::ReadBytes(dir / "data" / "Picturon.ini");
    std::vector<QString> messages;
    WhenDialogOpens([&messages](QWidget* dialog) {
        messages.push_back(dialog->findChild<QLabel*>("Message")->text());
        dialog->findChild<QPushButton*>("OK")->click();
    });
    auto window = Open();
    // Of all the bad input only the database yields a message, and that message names the database
    // file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("Picturon.db")) << messages[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->PagePanel(Page::Projects)->isVisible());
    EXPECT_FALSE(window->PagePanel(Page::MainGallery)->isVisible());
    EXPECT_EQ(window->MenuButton(3)->text().size(), 2047); // a value is cut at 2047
    // The caption on the line after the overlong one is still read.
    EXPECT_EQ(window->MenuButton(4)->text(), "Über");
    // The unreadable options file is left byte for byte as it was.
    EXPECT_EQ(fixtures::ReadBytes(dir / "data" / "Picturon.ini"), options);
    window->Options().GeneralOptions->item(0)->setCheckState(Qt::Checked);
}

TEST_F(MainWindowTest, ADamagedDatabaseIsLeftAsItIsOrReplacedByItsBackup) {
    const fs::path data = dir / "data", database = data / "Picturon.db",
                   backup = data / "Picturon.db.bak";
    fs::create_directories(data);
    fixtures::WriteBytes(data / "Picturon.ini", "[Language]\r\nFile=English.lng\r\n");
    // The backup holds one gallery, the database the same one and a later one before its middle is
    // damaged.
    MakeGalleryDatabase(backup, {"Backed up"});
    MakeGalleryDatabase(database, {"Backed up", "Made later"});
    DamageMiddle(database);
    // Both files' bytes are kept to compare after each answer.
    const std::string damaged = fixtures::ReadBytes(database), good = fixtures::ReadBytes(backup);
    QString asked;
    // Sets up the answer to the damage question, keeping its text and a screenshot of it.
    const auto answerNextQuestion = [&asked](const char* button) {
        WhenDialogOpens([&asked, button](QWidget* dialog) {
            asked = dialog->findChild<QLabel*>("Message")->text();
            Screenshot(*dialog, "damaged-database-question");
            dialog->findChild<QPushButton*>(button)->click();
        });
    };

    // No: the program ends before its window opens, and nothing is written anywhere.
    answerNextQuestion("No");
    {
        MainWindow window(Folders());
        // Start returns false; the scope ends this window before the next one is made.
        EXPECT_FALSE(window.Start());
    }
    // The question quotes the full path of the damaged file.
    EXPECT_TRUE(asked.contains(QString::fromStdString(
        std::string("\"").append(database.string()).append("\" is damaged"))))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains("Restore the last good backup")) << asked.toStdString();
    EXPECT_EQ(fixtures::ReadBytes(database), damaged);
    // The data folder still holds just three entries: the options file, the damaged database and
    // its backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 3);

    // Yes: the galleries of the backup are there, and both files are kept.
    answerNextQuestion("Yes");
    // With Yes, the backup takes the damaged database's place and the window opens.
    auto window = Open();
    EXPECT_TRUE(window->isVisible());
    QTreeWidget* list = Galleries(*window);
    // Only the backed-up gallery is listed, not "Made later".
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Backed up");
    EXPECT_EQ(fixtures::ReadBytes(backup), good);
    bool kept = false;
    // The damaged file is kept under a name starting Picturon.db.damaged-; rfind at position 0
    // tests that prefix, and that copy must hold the damaged bytes.
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("Picturon.db.damaged-", 0) == 0)
            kept = fixtures::ReadBytes(entry.path()) == damaged;
    EXPECT_TRUE(kept);
    Screenshot(*window, "restored-backup");
}

TEST_F(MainWindowTest, TheGalleryDialogsSayWhatTheyAskAndTheLanguagesGoByTheirOwnNames) {
    resources = PICTURON_SOURCE_DIR "/resources";
    auto window = FirstStart("English");
    auto& page = window->Galleries();
    // New, Rename and Delete of the galleries page, each leaving its title.
    const auto walk = [&](const QString& name) {
        std::vector<QString> titles;
        // typed goes into the dialog's Edit box before the button is clicked; an empty one types
        // nothing.
        const auto answer = [&titles](const char* button, const QString& typed = {}) {
            WhenDialogOpens([&titles, button, typed](QWidget* dialog) {
                titles.push_back(dialog->windowTitle());
                if (!typed.isEmpty())
                    QTest::keyClicks(dialog->findChild<QLineEdit*>("Edit"), typed);
                dialog->findChild<QPushButton*>(button)->click();
            });
        };
        answer("OK", name);
        page.NewGallery->click();
        // Returning to the galleries page selects the new gallery, so Rename and Delete have one
        // to act on; Cancel and No then leave it as it is.
        window->MenuButton(0)->click(); // the new gallery is marked
        answer("Cancel");
        page.Rename->click();
        answer("No");
        page.Delete->click();
        return titles;
    };
    EXPECT_EQ(walk("Lake trip"),
              (std::vector<QString>{"New gallery", "Rename gallery", "Delete gallery"}));

    // The language list reads the same in every language.
    window->MenuButton(2)->click();
    auto* languages = window->Options().Language;
    // The names are sorted, so the checks do not depend on the list's order.
    const auto names = [languages] {
        QStringList shown;
        for (int row = 0; row < languages->count(); ++row)
            shown << languages->item(row)->text();
        shown.sort();
        return shown;
    };
    // Each language is listed by its own name, here Deutsch for German.lng.
    EXPECT_EQ(names(), (QStringList{"Deutsch", "English"}));
    auto* german = languages->findItems("Deutsch", Qt::MatchExactly).front();
    languages->setCurrentItem(german);
    emit languages->itemClicked(german);
    EXPECT_EQ(Options().ReadString("Language", "File", ""), "German.lng");
    // After switching to German the list still reads the same.
    EXPECT_EQ(names(), (QStringList{"Deutsch", "English"}));
    Screenshot(*window, "options-language-list");

    // The same walk, with a new gallery of its own, now shows German titles.
    EXPECT_EQ(walk("Seereise"),
              (std::vector<QString>{"Neue Galerie", "Galerie umbenennen", "Galerie löschen"}));
    Close(*window);
}

TEST_F(MainWindowTest, TheGalleryOpenAtExitIsReopenedOnItsPage) {
    auto window = FirstStart("English");
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    auto& editor = window->Pictures();
    editor.AddPage->click();
    // The editor is left on its page of index 2, after adding a page.
    editor.PageButtons[2]->click();
    const std::string id = window->Run().State().GalleryId;
    Close(*window);
    window.reset();
    // On exit the open gallery's id is written under [Last gallery] Id.
    EXPECT_EQ(Options().ReadString("Last gallery", "Id", ""), id);

    window = Open();
    EXPECT_EQ(window->Run().State().GalleryId, id);
    EXPECT_TRUE(window->PagePanel(Page::MainGallery)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Lake trip");
    // The editor page shown at exit is shown again, its button in bold.
    EXPECT_EQ(window->PictureEditor().ShownEditorPage(), 2);
    EXPECT_TRUE(window->Pictures().PageButtons[2]->font().bold());
    Screenshot(*window, "reopened-on-page-2");

    // Left on the options page, the gallery comes back open behind it.
    window->MenuButton(2)->click();
    Close(*window);
    window.reset();
    window = Open();
    EXPECT_EQ(window->Run().State().GalleryName, "Lake trip");
    EXPECT_TRUE(window->PagePanel(Page::Options)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Options");
    Close(*window);

    // A gallery another program deleted meanwhile leaves the start as it always was.
    window.reset();
    {
        // The gallery is deleted straight in the database file while no window is open.
        TSQLiteDatabase db(dir / "data" / "Picturon.db");
        GalleryStore(db).DeleteGallery(id);
    }
    window = Open();
    // The stored id names no gallery any more: nothing is open and the galleries page is shown.
    EXPECT_FALSE(window->Run().State().GalleryIsOpen());
    EXPECT_TRUE(window->PagePanel(Page::Projects)->isVisible());
    Close(*window);
}

TEST_F(MainWindowTest, TheGalleriesPageShowsTheMarkedGallerysPicturesAfterALanguageSwitch) {
    auto window = FirstStart("English");
    auto& page = window->Galleries();
    TypeIntoNextInput("Lake trip");
    page.NewGallery->click();
    // One picture row stored directly for the open gallery, so the galleries page has one picture
    // to list for it.
    window->Run().State().Store().StorePictureRow(window->Run().State().GalleryId, 1, "pic",
                                                  "thumb");
    window->MenuButton(0)->click();
    page.Projects->clearSelection();
    page.Projects->topLevelItem(0)->setSelected(true);
    // PicList lists the pictures of the gallery selected in the list above it.
    ASSERT_EQ(page.PicList->topLevelItemCount(), 1);

    window->MenuButton(2)->click();
    auto* languages = window->Options().Language;
    auto* german = languages->findItems("German", Qt::MatchExactly).front();
    languages->setCurrentItem(german);
    emit languages->itemClicked(german);
    // After the language switch the selection and its picture list are both still there.
    window->MenuButton(0)->click();
    EXPECT_TRUE(page.Projects->topLevelItem(0)->isSelected());
    EXPECT_EQ(page.PicList->topLevelItemCount(), 1);
    Close(*window);
}
