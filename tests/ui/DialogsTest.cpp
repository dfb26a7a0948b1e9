/*
 * Tests the message, input and list dialogs and the gradient helper. Each test arms
 * WhenDialogOpens before the blocking dialog call, because the call only returns after the dialog
 * closes. The armed action then runs inside the dialog's own event loop, inspects or fills the
 * dialog, and closes it. Answer wraps MsgDlg this way and can record the title and button texts
 * the dialog showed.
 */
#include "DialogDriver.h"
#include "MessageDialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;

namespace {

// Finds a dialog's button by its object name, such as Yes, No, OK or Cancel.
QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}

// What a message dialog showed: its window title and each push button's text, in the order
// findChildren returns them.
struct Seen {
    QString title;
    QStringList buttons;
};

// Shows MsgDlg and answers it with answer; records what the dialog showed.
bool Answer(const QString& kind, const std::function<void(QWidget*)>& answer, Seen* seen,
            OptionsType options = {}) {
    // The reference captures stay valid because MsgDlg runs the dialog modally and returns only
    // after this action has closed it.
    WhenDialogOpens([&](QWidget* dialog) {
        if (seen) {
            seen->title = dialog->windowTitle();
            for (auto* button : dialog->findChildren<QPushButton*>())
                seen->buttons << button->text();
        }
        answer(dialog);
    });
    return MsgDlg("Sure?", {}, kind, options);
}

// Press, Escape and CloseBox are the three ways the tests answer a dialog: a named button, the
// Escape key, or closing the window as its close box would.
void Press(QWidget* dialog, const char* name) {
    Button(dialog, name)->click();
}

void Escape(QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
}

void CloseBox(QWidget* dialog) {
    dialog->close();
}

} // namespace

TEST(MessageDialogTest, AnswersAndTitlesFollowTheKind) {
    Seen seen;
    // Kind c is a confirmation offering Yes and No, and Yes gives true.
    EXPECT_TRUE(Answer(
        "c", [](QWidget* d) { Press(d, "Yes"); }, &seen));
    EXPECT_EQ(seen.title, "Confirmation");
    EXPECT_EQ(seen.buttons, (QStringList{"Yes", "No"}));
    // An upper-case kind is accepted as well, and No gives false.
    EXPECT_FALSE(Answer(
        "C", [](QWidget* d) { Press(d, "No"); }, nullptr));
    // The close box counts as No for a confirmation.
    EXPECT_FALSE(Answer("c", CloseBox, nullptr));
    EXPECT_FALSE(Answer("c", Escape, nullptr)); // Esc is No here

    Seen info;
    EXPECT_TRUE(Answer(
        "i", [](QWidget* d) { Press(d, "OK"); }, &info));
    EXPECT_EQ(info.title, "Information");
    EXPECT_EQ(info.buttons, QStringList{"OK"});
    EXPECT_TRUE(Answer("i", Escape, nullptr)); // Esc is OK here
    // Closing gives false even where Escape gives true, so Escape and the close box are separate
    // answers.
    EXPECT_FALSE(Answer("i", CloseBox, nullptr));

    Seen warning, other;
    // Only the titles are checked here, so the results are ignored; the unknown kind X shows the
    // Information title.
    Answer("W", CloseBox, &warning);
    Answer("X", CloseBox, &other);
    EXPECT_EQ(warning.title, "Warning");
    EXPECT_EQ(other.title, "Information");

    // Captions set in the options replace the built-in title and button texts.
    OptionsType german;
    german.CaptionYes = "Ja";
    german.CaptionNo = "Nein";
    german.CaptionConfirmation = "Bestätigung";
    Seen translated;
    Answer("c", CloseBox, &translated, german);
    EXPECT_EQ(translated.title, "Bestätigung");
    EXPECT_EQ(translated.buttons, (QStringList{"Ja", "Nein"}));

    OptionsType options;
    EXPECT_TRUE(MsgDlg("Not waiting", "Own title", "info", options)); // shown without waiting
    // No action is armed for this window, so it is found among the top-level windows by its own
    // title. It is closed here so that no window outlives the test.
    QWidget* modeless = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == "Own title" && window->isVisible())
            modeless = window;
    ASSERT_NE(modeless, nullptr);
    modeless->close();
}

TEST(MessageDialogTest, TheTextDialogReturnsWhatWasTypedOnlyOnOk) {
    OptionsType options;
    // The reference captures of typed and button hold only because InputDlg blocks until the armed
    // action has closed the dialog.
    const auto ask = [&](const QString& prompt, const QString& typed, const char* button) {
        WhenDialogOpens([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("Edit");
            QTest::keyClicks(edit, typed);
            if (QString(button) == "close")
                dialog->close();
            else
                Press(dialog, button);
        });
        return InputDlg("Name", prompt, {}, false, options);
    };
    // Leading and trailing spaces come back exactly as typed.
    EXPECT_EQ(ask("Name?", "  Lake trip ", "OK"), "  Lake trip ");
    // Cancel and the close box both give an empty string, whatever was typed.
    EXPECT_EQ(ask("Name?", "typed", "Cancel"), "");
    EXPECT_EQ(ask("Name?", "typed", "close"), "");

    // A prompt wider than 270 pixels widens the window and the edit with it.
    const QString wide(80, 'W');
    WhenDialogOpens([](QWidget* dialog) {
        // For example, a 500-pixel label would give a 522-pixel window and a 497-pixel edit.
        const int label = dialog->findChild<QLabel*>("Message")->width();
        EXPECT_GT(label, 270);
        EXPECT_EQ(dialog->width(), label + 22);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("Edit")->width(), label - 3);
        Press(dialog, "Cancel");
    });
    InputDlg("Name", wide, {}, false, options);
}

TEST(MessageDialogTest, TheListDialogOffersTheEntriesWithTheFirstSelected) {
    OptionsType options;
    WhenDialogOpens([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("List");
        // The comma-separated entry string becomes two rows.
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentItem()->text(), "English");
        Press(dialog, "OK");
    });
    EXPECT_EQ(ListDlg("Language", "Please select language:", "English,German", options), "English");
    WhenDialogOpens([](QWidget* dialog) { Press(dialog, "OK"); });
    // An empty entry string leaves the list empty, and OK then gives an empty string.
    EXPECT_EQ(ListDlg("Language", "Please select language:", "", options), "");
    WhenDialogOpens(CloseBox);
    // Closing gives an empty string even though the first entry was selected.
    EXPECT_EQ(ListDlg("Language", "Please select language:", "English,German", options), "");
}

TEST(MessageDialogTest, TheGradientImageHasTheRowsOfTheRule) {
    // The checked rows fit a colour of 255 times row over height, rounded: row 50 gives 127.5,
    // which rounds to 128, and row 99 gives 252.45, which rounds to 252.
    const QImage image = GradientImage(10, 100, 0x000000, 0xFFFFFF);
    EXPECT_EQ(image.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 50), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(9, 99), QColor(252, 252, 252));
}
