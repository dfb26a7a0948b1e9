// Whatever the user does next, and in whatever order, the window loses nothing that was
// typed, added or cut: each case restarts the program on the same data folder.
#include "MainWindowHarness.h"
#include "MegaIni.h"
#include "SQLiteDatabase.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

// Every test starts from a fresh English first start, and every helper reaches the window through
// this fixture; Restart replaces the window but keeps the folder in `dir`, so work saved by one
// window is what the next one loads.
class KeepingWorkTest : public testing::Test, public MainWindowHarness {
protected:
    // The window is made in the initializer so the body can size it; processEvents lets the new
    // size be laid out before any test clicks a widget by position.
    KeepingWorkTest() : window(FirstStart("English")) {
        window->resize(700, 520);
        QApplication::processEvents();
    }
    // A test that closed or reset the window itself leaves it hidden or null, so Close is not
    // called a second time on teardown.
    ~KeepingWorkTest() override {
        if (window && window->isVisible())
            Close(*window);
    }

    // The editor page is looked up through `window` on every call, so after Restart it is the new
    // window's page and never the destroyed one's.
    EditorPage& Page() { return window->Pictures(); }

    // Both the drag-enter and the drop carry the same mime data and are sent straight to the
    // window, the enter first as in a real drag; sendEvent delivers them at once, so `data` on the
    // stack outlives their use.
    void Drop(const std::vector<fs::path>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        // The test goes on only after the dropped files are added, so its next checks see them.
        WaitWhileAdding(*window);
    }

    // Each call writes the photo again into `dir`, replacing one of the same name; without sizes
    // it is 120 by 90.
    fs::path Photo(const std::string& name, int width = 120, int height = 90) {
        const fs::path file = dir / name;
        fixtures::WritePhoto(file.string(), width, height);
        return file;
    }

    // A new gallery of three photos, made by dropping them while none is open.
    void NewGalleryOfThree(const QString& name) {
        window->MenuButton(0)->click();
        TypeIntoNextInput(name);
        window->Galleries().NewGallery->click();
        Drop({Photo("one.jpg"), Photo("two.jpg"), Photo("three.jpg")});
    }

    // QTest clicks the middle of the cell's widget.
    void ClickCell(int cell) {
        QTest::mouseClick(Page().Cells[static_cast<std::size_t>(cell)], Qt::LeftButton);
    }

    // Types into a field as the user does: the old text selected and typed over.
    static void TypeInto(QWidget* field, const QString& text) {
        // Focus comes first so that Ctrl+A and the typed keys reach this field; Ctrl+A selects the
        // old text, so the first typed character replaces it.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Line breaks are sent as Return presses, not as characters: "A\nB" becomes the keys A,
        // Return, B, as a user types two paragraphs.
        const QStringList paragraphs = text.split('\n');
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, paragraphs[i]);
        }
    }

    // Closes the program (Exit, answered Yes) and starts it again on the same folders.
    void Restart() {
        // The exit button and the close box have already closed the window, so only a visible one
        // is closed here.
        if (window->isVisible())
            Close(*window);
        // The old window is destroyed before the new one opens the same data folder.
        window.reset();
        window = Open();
        // The same size as the first window keeps the cells in the places the tests click.
        window->resize(700, 520);
        QApplication::processEvents();
    }

    // Loads the gallery of that name from the galleries page.
    void Load(const QString& name) {
        window->MenuButton(0)->click();
        QTreeWidget* list = window->Galleries().Projects;
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Clearing first leaves only the named gallery selected when Load is pressed; the ASSERT
        // above ends only this helper, and the calling test then fails on its own checks.
        list->clearSelection();
        found.front()->setSelected(true);
        window->Galleries().Load->click();
    }

    // Reads the project's Settings straight from the database file, not from the window; with no
    // such row or no blob the settings come back empty.
    TMegaIni StoredSettings(const std::string& name) {
        TSQLiteDatabase db(dir / "data" / "Picturon.db");
        auto row = db.Query("SELECT Settings FROM Project WHERE Name = ?", {name});
        TMegaIni settings;
        if (row.RowCount() > 0)
            if (const auto blob = row.AsBlob("Settings"))
                settings.LoadFromStream(*blob);
        return settings;
    }

    // Replaced by Restart and by tests that reset it and call Open themselves.
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(KeepingWorkTest, TypedTextsSurviveEveryWayOfLeavingThePicture) {
    // Each entry leaves the picture being edited in another way; the lambdas capture the fixture
    // by reference and so always act on the current window.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"another cell", [&] { ClickCell(2); }},
        {"another page",
         [&] {
             Page().AddPage->click();
             Page().PageButtons[2]->click();
         }},
        {"rotate", [&] { Page().RotateRight->click(); }},
        {"a drop of more pictures",
         [&] {
             Drop({Photo("four.jpg"), Photo("five.jpg")});
         }},
        {"the options page", [&] { window->MenuButton(2)->click(); }},
        {"the help page", [&] { window->MenuButton(3)->click(); }},
        {"the galleries page", [&] { window->MenuButton(0)->click(); }},
        {"a resize", [&] { window->resize(900, 640); }},
        {"the exit button",
         [&] {
             // The answer is arranged before the click, since the exit button asks its question
             // during that click.
             AnswerNextQuestion("Yes");
             window->MenuButton(5)->click();
         }},
        {"the close box", [&] { Close(*window); }},
    };
    int n = 0;
    for (const auto& [path, leave] : paths) {
        SCOPED_TRACE(path);
        // Every path gets its own gallery, "Path 1", "Path 2" and so on, so Load finds exactly one
        // of that name.
        const QString name = QString("Path %1").arg(++n);
        NewGalleryOfThree(name);
        ClickCell(1);
        TypeInto(Page().Title1, "Typed title");
        TypeInto(Page().Description1, "First paragraph, long enough to wrap in the field.\nSecond");
        leave();
        // Events left over from leaving the picture run before the window is closed.
        QApplication::processEvents();
        Restart();
        Load(name);
        Page().PageButtons[1]->click(); // it reopens on the page it was left on
        ClickCell(1);
        EXPECT_EQ(Page().Title1->text(), "Typed title");
        EXPECT_EQ(Page().Description1->toPlainText(),
                  "First paragraph, long enough to wrap in the field.\nSecond");
    }
}

TEST_F(KeepingWorkTest, AClearedTitleLosesNothingTypedBesideIt) {
    NewGalleryOfThree("Cleared");
    ClickCell(1);
    // Ctrl+A and Delete leave the title empty; TypeInto would have typed something into it.
    QTest::keyClick(Page().Title1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Page().Title1, Qt::Key_Delete);
    TypeInto(Page().Description1, "Typed without a title");
    TypeInto(Page().Title2, "Zweiter Titel");
    ClickCell(2);
    Restart();
    Load("Cleared");
    ClickCell(1);
    // "one" is the title the picture had from one.jpg before it was cleared.
    EXPECT_EQ(Page().Title1->text(), "one"); // the stored title stays
    EXPECT_EQ(Page().Description1->toPlainText(), "Typed without a title");
    EXPECT_EQ(Page().Title2->text(), "Zweiter Titel");
}

TEST_F(KeepingWorkTest, APictureIsReplacedOnlyWhenTheUserSaysSo) {
    NewGalleryOfThree("Replace");
    ClickCell(1);
    // Dropping on a cell that has a picture asks first; No must leave picture 1 and its title as
    // they were.
    AnswerNextQuestion("No");
    Drop({Photo("beach.jpg", 60, 40)});
    EXPECT_EQ(Page().Title1->text(), "one");

    // The question's Enter answers No.
    WhenDialogOpens([](QWidget* dialog) {
        // Return goes to the dialog's focused widget, or to the dialog when none has focus, so it
        // presses whatever button Enter triggers there.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    Drop({Photo("beach.jpg", 60, 40)});
    EXPECT_EQ(Page().Title1->text(), "one");

    ClickCell(2);
    // Picture 2 is cut and pasted over picture 1 with the answer No: the paste button stays
    // enabled, so the cut picture is still offered, and the database keeps the old title too.
    Page().CutPic->click();
    ClickCell(1);
    AnswerNextQuestion("No");
    Page().PastePic->click();
    EXPECT_EQ(Page().Title1->text(), "one");
    EXPECT_TRUE(Page().PastePic->isEnabled());
    EXPECT_EQ(StoredSettings("Replace").ReadString("Pic1", "Title1", ""), "one");
}

TEST_F(KeepingWorkTest, ACutPictureIsOfferedBackAfterARestart) {
    NewGalleryOfThree("Cut");
    ClickCell(3);
    Page().CutPic->click();
    EXPECT_TRUE(Page().PastePic->isEnabled());
    Close(*window);
    window.reset();

    // The handler collects the text of every label in the dialog and then clicks the button whose
    // object name is OK.
    std::string told;
    WhenDialogOpens([&told](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            told += label->text().toStdString();
        dialog->findChild<QPushButton*>("OK")->click();
    });
    // The handler is set before Open because the message about cut pictures appears while the
    // program starts.
    window = Open();
    EXPECT_NE(told.find("1 cut pictures were not pasted yet"), std::string::npos) << told;
    Load("Cut");
    EXPECT_TRUE(Page().PastePic->isEnabled());
    ClickCell(5);
    Page().PastePic->click();
    EXPECT_EQ(Page().Title1->text(), "three");
    EXPECT_FALSE(Page().Cells[5]->pixmap().isNull());
}

TEST_F(KeepingWorkTest, ADamagedPictureStoresNoTextsAnywhere) {
    NewGalleryOfThree("Damaged");
    Close(*window);
    window.reset();
    {
        TSQLiteDatabase db(dir / "data" / "Picturon.db");
        // Picture 2's stored bytes are replaced by data that is no image.
        db.Execute("UPDATE Pics SET Pic = ? WHERE Num = 2", {SqlBlob{"not a picture"}});
    }
    // A snapshot of the stored settings, compared after the restart to show that visiting the
    // damaged picture wrote nothing.
    const std::string before = StoredSettings("Damaged").SaveToString();
    window = Open();
    Load("Damaged");
    ClickCell(1);
    // Going from picture 1 to the damaged picture 2 checks that 1's texts are not carried over
    // into it.
    ClickCell(2);
    EXPECT_TRUE(Page().Title1->text().isEmpty()); // not picture 1's texts
    EXPECT_FALSE(Page().Title1->isEnabled());
    EXPECT_TRUE(Page().Big->text().contains("Picture 2 cannot be shown"));
    EXPECT_TRUE(Page().DelPic->isEnabled());
    // Going round 3, 2 and back to 1 shows that the damaged picture did not disturb the texts of
    // the others.
    ClickCell(3);
    ClickCell(2);
    ClickCell(1);
    EXPECT_EQ(Page().Title1->text(), "one");
    Restart();
    EXPECT_EQ(StoredSettings("Damaged").SaveToString(), before);
}

TEST_F(KeepingWorkTest, TheWindowClosesWhenItsOptionsCannotBeWritten) {
    NewGalleryOfThree("Options");
    ClickCell(1);
    TypeInto(Page().Title1, "kept");
    // The options file's place is taken by a folder: it cannot be replaced.
    fs::remove(dir / "data" / "Picturon.ini");
    fs::create_directory(dir / "data" / "Picturon.ini");
    std::string told;
    AnswerNextQuestion("Yes");
    // The error dialog's handler is set 300 ms later, once close() is under way, so the earlier
    // question is left to AnswerNextQuestion.
    QTimer::singleShot(300, [&told] {
        WhenDialogOpens([&told](QWidget* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                told += label->text().toStdString();
            dialog->findChild<QPushButton*>("OK")->click();
        });
    });
    // Even when the options cannot be written, close() succeeds.
    EXPECT_TRUE(window->close());
    // The message names the path of the options file that could not be written.
    EXPECT_NE(told.find((dir / "data" / "Picturon.ini").string()), std::string::npos) << told;
    window.reset();
    // The typed title still reached the database.
    EXPECT_EQ(StoredSettings("Options").ReadString("Pic1", "Title1", ""), "kept");
}
