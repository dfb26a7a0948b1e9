#include "MainWindowHarness.h"
#include "OpenedLinks.h"
#include "common/RichTextField.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

    // The open document's first topic is chosen in the tree and its heading selected.
    static void ExpectAtFirstTopic(HelpPage& help, const QString& file, const QString& first) {
        ASSERT_NE(help.Files->currentItem(), nullptr);
        EXPECT_EQ(help.Files->currentItem()->text(), file);
        ASSERT_NE(help.Topics->currentItem(), nullptr);
        EXPECT_EQ(help.Topics->currentItem()->text(0), first);
        EXPECT_EQ(help.Topics->currentItem(), help.Topics->topLevelItem(0));
        const QTextCursor heading = help.Text->textCursor();
        EXPECT_EQ(heading.selectedText(), first);
        EXPECT_TRUE(heading.charFormat().fontUnderline());
        EXPECT_GT(help.Text->verticalScrollBar()->value(), 0);
    }

    static void ClickTopic(HelpPage& help, QTreeWidgetItem* item) {
        help.Topics->scrollToItem(item);
        // A long topic is wider than the list: the click goes where the item shows.
        QTest::mouseClick(help.Topics->viewport(), Qt::LeftButton, {},
                          help.Topics->visualItemRect(item)
                              .intersected(help.Topics->viewport()->rect())
                              .center());
    }
};

} // namespace

TEST_F(HelpPageTest, TheManualOpensJumpsToTopicsFindsWordsAndPrints) {
    auto window = FirstStart("English");
    window->resize(640, 480);
    window->MenuButton(3)->click();
    ExpectAtFirstTopic(window->Help(), "Picturon", "Getting started");
    // Whole topic names: the tree's side is wide enough or scrolls, nothing is elided.
    EXPECT_EQ(window->Help().Topics->textElideMode(), Qt::ElideNone);
    const QTreeWidgetItem* longest = TopicItem(window->Help(), "Backup and a damaged database");
    ASSERT_NE(longest, nullptr);
    EXPECT_GE(window->Help().Topics->columnWidth(0),
              window->Help().Topics->fontMetrics().horizontalAdvance(longest->text(0)));
    Screenshot(*window, "help-opened");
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

    // The find bar: Ctrl+F shows it, typing finds from where the text stands, F3 and
    // Shift+F3 step, Esc hides it and gives the text the focus. No dialog asks.
    window->activateWindow(); // keys reach shortcuts of the active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(help.FindBar->isVisible());
    QTest::keyClick(help.Text, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help.FindBar->isVisible());
    EXPECT_TRUE(help.FindText->hasFocus());
    QTest::keyClicks(help.FindText, "ftp");
    EXPECT_TRUE(help.FindText->hasFocus());                // finding leaves the typing in the field
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no dialog asks
    QTextCursor found = help.Text->textCursor();
    EXPECT_EQ(found.selectedText().toUpper(), "FTP");
    EXPECT_GT(found.selectionStart(), heading.selectionStart());
    const int first = found.selectionStart();
    QTest::keyClick(help.FindText, Qt::Key_F3);
    const int second = help.Text->textCursor().selectionStart();
    EXPECT_EQ(help.Text->textCursor().selectedText().toUpper(), "FTP");
    EXPECT_GT(second, first);
    QTest::keyClick(help.FindText, Qt::Key_Return);
    EXPECT_GT(help.Text->textCursor().selectionStart(), second);
    QTest::keyClick(help.FindText, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(help.Text->textCursor().selectionStart(), second);
    QTest::keyClick(help.FindText, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(help.Text->textCursor().selectionStart(), first);
    EXPECT_FALSE(help.NotFound->isVisible());
    Screenshot(*window, "help-find");

    // A text that is nowhere says so and leaves the place found.
    QTest::keyClicks(help.FindText, "qx");
    EXPECT_TRUE(help.NotFound->isVisible());
    EXPECT_EQ(help.NotFound->text(), "Not found");
    EXPECT_EQ(help.Text->textCursor().selectionStart(), first);
    QTest::keyClick(help.FindText, Qt::Key_Backspace);
    QTest::keyClick(help.FindText, Qt::Key_Backspace);
    EXPECT_FALSE(help.NotFound->isVisible());

    QTest::keyClick(help.FindText, Qt::Key_Escape);
    EXPECT_FALSE(help.FindBar->isVisible());
    EXPECT_TRUE(help.Text->hasFocus());
    EXPECT_EQ(help.Text->textCursor().selectionStart(), first);
    // The find button shows the bar again with the last text ready to replace.
    help.FindButton->click();
    EXPECT_TRUE(help.FindBar->isVisible());
    EXPECT_EQ(help.FindText->selectedText(), "ftp");

    // A line of the contents shows its topic.
    const int entry = help.Text->toPlainText().indexOf("Gallery data files");
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, help.Text->toPlainText().indexOf("Getting started", entry));
    help.Text->verticalScrollBar()->setValue(0);
    QTextCursor line(help.Text->document());
    line.setPosition(entry + 3);
    QTest::mouseClick(help.Text->viewport(), Qt::LeftButton, {},
                      help.Text->cursorRect(line).center());
    EXPECT_EQ(help.Topics->currentItem(), TopicItem(help, "Gallery data files"));
    const QTextCursor shown = help.Text->textCursor();
    EXPECT_EQ(shown.selectedText(), "Gallery data files");
    EXPECT_GT(shown.selectionStart(), entry);
    EXPECT_TRUE(shown.charFormat().fontUnderline());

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
    window->MenuButton(3)->click();
    ExpectAtFirstTopic(window->Help(), "Picturon-Deutsch", "Erste Schritte");
    EXPECT_EQ(window->Help().FindLabel->text(), "Suchen:");
    EXPECT_EQ(window->Help().NotFound->text(), "Nicht gefunden");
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
    // Shown again, the page opens the manual of the new language.
    window->MenuButton(3)->click();
    ExpectAtFirstTopic(help, "Picturon", "Getting started");
    Close(*window);
}
