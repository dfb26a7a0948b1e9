#include "MainWindowHarness.h"
#include "OpenedLinks.h"
#include "common/RichTextField.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;

namespace {

class HelpPageTest : public testing::Test, public MainWindowHarness {
protected:
    HelpPageTest() { resources = PICTURON_SOURCE_DIR "/resources"; }

    // Opens the Help page and the document name by clicking it.
    HelpPage& OpenDocument(MainWindow& window, const QString& name) {
        window.MenuButton(3)->click();
        HelpPage& help = window.Help();
        const auto found = help.Files->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        const QRect place = help.Files->visualItemRect(found.front());
        QTest::mouseClick(help.Files->viewport(), Qt::LeftButton, {}, place.center());
        return help;
    }

    static QTreeWidgetItem* TopicItem(HelpPage& help, const QString& title) {
        const auto found = help.Topics->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    static void ClickTopic(HelpPage& help, QTreeWidgetItem* item) {
        help.Topics->scrollToItem(item);
        QTest::mouseClick(help.Topics->viewport(), Qt::LeftButton, {},
                          help.Topics->visualItemRect(item).center());
    }
};

} // namespace

TEST_F(HelpPageTest, TheManualOpensJumpsToTopicsFindsWordsAndPrints) {
    auto window = FirstStart("English");
    window->resize(640, 480);
    HelpPage& help = OpenDocument(*window, "Picturon");
    EXPECT_EQ(window->TitleBar()->text(), "Help");
    QStringList files;
    for (int i = 0; i < help.Files->count(); ++i)
        files << help.Files->item(i)->text();
    files.sort();
    EXPECT_EQ(files, (QStringList{"Picturon", "Picturon-Deutsch"}));
    EXPECT_EQ(help.Topics->topLevelItemCount(), 12);
    EXPECT_TRUE(help.Text->toPlainText().startsWith("Picturon Help"));

    // A topic selects its heading, not the line of the contents, and puts it on top.
    QTreeWidgetItem* topic = TopicItem(help, "Uploading");
    ASSERT_NE(topic, nullptr);
    ClickTopic(help, topic);
    const QTextCursor heading = help.Text->textCursor();
    EXPECT_EQ(heading.selectedText(), "Uploading");
    EXPECT_TRUE(heading.charFormat().fontUnderline());
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_GT(help.Text->verticalScrollBar()->value(), 0);
    EXPECT_LT(help.Text->cursorRect(heading).top(), 12);
    Screenshot(*window, "help-english");

    // Find through the input dialog, then F3 for the next place.
    TypeIntoNextInput("FTP");
    help.FindButton->click();
    QTextCursor found = help.Text->textCursor();
    EXPECT_EQ(found.selectedText(), "FTP");
    EXPECT_GT(found.selectionStart(), heading.selectionStart());
    const int first = found.selectionStart();
    window->activateWindow(); // keys reach shortcuts of the active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(help.Text, Qt::Key_F3);
    EXPECT_EQ(help.Text->textCursor().selectedText().toUpper(), "FTP");
    EXPECT_GT(help.Text->textCursor().selectionStart(), first);

    // A web address in the text opens in the browser.
    OpenedLinks links;
    const int address = help.Text->toPlainText().lastIndexOf("www.morbel.de");
    QTextCursor at(help.Text->document());
    at.setPosition(address + 2);
    help.Text->setTextCursor(at);
    const QPoint spot = help.Text->cursorRect(at).center();
    QTest::mouseClick(help.Text->viewport(), Qt::LeftButton, {}, spot);
    EXPECT_EQ(links.Urls, QStringList{"http://www.morbel.de"});

    // Printing goes through the print dialog; here into a PDF file.
    const QString pdf = QString::fromStdString((dir / "help.pdf").string());
    help.Printer().setOutputFormat(QPrinter::PdfFormat);
    help.Printer().setOutputFileName(pdf);
    WhenDialogOpens([](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QPrintDialog*>(dialog), nullptr);
        static_cast<QDialog*>(dialog)->accept();
    });
    help.PrintButton->click();
    EXPECT_EQ(help.Printer().docName(), window->windowTitle());
    ASSERT_EQ(fixtures::ReadBytes(dir / "help.pdf").substr(0, 5), "%PDF-");
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Picturon Help")) << printed.left(200).toStdString();
    EXPECT_TRUE(printed.contains("Keyboard shortcuts"));
    Close(*window);
}

TEST_F(HelpPageTest, TheGermanManualAndDonationTextFollowTheLanguage) {
    auto window = FirstStart("German");
    window->resize(640, 480);
    HelpPage& help = OpenDocument(*window, "Picturon-Deutsch");
    EXPECT_EQ(help.FilesBox->title(), " Hilfedateien ");
    QTreeWidgetItem* topic = TopicItem(help, "Übertragen");
    ASSERT_NE(topic, nullptr);
    ClickTopic(help, topic);
    EXPECT_EQ(help.Text->textCursor().selectedText(), "Übertragen");
    Screenshot(*window, "help-german");

    window->MenuButton(4)->click();
    EXPECT_TRUE(window->About().Donations->toPlainText().contains("kostenlos"));
    Screenshot(*window, "about-german");

    // Another language loads its donation text and lists the documents afresh.
    help.Files->clear();
    auto* languages = window->Options().Language;
    auto* english = languages->findItems("English", Qt::MatchExactly).front();
    languages->setCurrentItem(english);
    emit languages->itemClicked(english);
    EXPECT_TRUE(window->About().Donations->toPlainText().startsWith("Picturon is free"));
    EXPECT_EQ(help.Files->count(), 2);
    Close(*window);
}
