#pragma once

#include "DialogDriver.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "TempDir.h"
#include "editor/AddPicturesRunner.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// The desktop program's main window on a temporary home, data folder and resources.
class MainWindowHarness {
public:
    MainWindowHarness() {
        std::filesystem::create_directories(dir / "res" / "LScripts");
        fixtures::WriteBytes(dir / "res/LScripts/English.lng", "; built-in texts\r\n");
        std::filesystem::create_directories(dir / "home");
    }

    picturon::RunFolders Folders() const {
        return {{(dir / "home").string(), "", (dir / "home/.local/share").string()},
                dir / "data",
                resources};
    }

    std::unique_ptr<picturon::ui::MainWindow> Open() {
        auto window = std::make_unique<picturon::ui::MainWindow>(Folders());
        window->Start();
        window->show();
        return window;
    }

    // Opens the window on its first start, choosing language in the question.
    std::unique_ptr<picturon::ui::MainWindow> FirstStart(const QString& language) {
        WhenDialogOpens([language](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("List");
            list->setCurrentItem(list->findItems(language, Qt::MatchExactly).front());
            dialog->findChild<QPushButton*>("OK")->click();
        });
        return Open();
    }

    // Closes the window, answering the exit question with yes unless told otherwise.
    static bool Close(picturon::ui::MainWindow& window, bool answerYes = true) {
        WhenDialogOpens([answerYes](QWidget* dialog) {
            dialog->findChild<QPushButton*>(answerYes ? "Yes" : "No")->click();
        });
        return window.close();
    }

    static void TypeIntoNextInput(const QString& text) {
        WhenDialogOpens([text](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("Edit"), text);
            dialog->findChild<QPushButton*>("OK")->click();
        });
    }

    static void AnswerNextQuestion(const char* button) {
        WhenDialogOpens(
            [button](QWidget* dialog) { dialog->findChild<QPushButton*>(button)->click(); });
    }

    // Adding pictures and imports run on a thread of their own: waits until the window
    // has stored what they made (at most 20 s).
    static void WaitWhileAdding(picturon::ui::MainWindow& window) {
        for (int i = 0; i < 2000 && window.PictureAdding().Running(); ++i)
            QTest::qWait(10);
        EXPECT_FALSE(window.PictureAdding().Running());
    }

    // Saves a picture of the window when PICTURON_SCREENSHOTS names a folder.
    static void Screenshot(QWidget& window, const char* name) {
        const QByteArray folder = qgetenv("PICTURON_SCREENSHOTS");
        if (!folder.isEmpty())
            window.grab().save(QString(folder) + "/" + name + ".png");
    }

    TempDir dir;
    std::filesystem::path resources = dir / "res";
};
