// Every page of the window fits its smallest size and a large one, in both languages and
// looks: no caption is cut off, nothing lies outside the window, the room goes to the lists.
#include "MainWindowHarness.h"
#include "common/RichTextField.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

// The parameter is the language name given to FirstStart.
class LayoutTest : public testing::TestWithParam<const char*>, public MainWindowHarness {
protected:
    // The shipped folders are copied over the test's resources, replacing files of the same name.
    LayoutTest() {
        // The shipped scripts, manuals and texts.
        for (const char* folder : {"LScripts", "Help", "Texts"})
            fs::copy(fs::path(PICTURON_SOURCE_DIR) / "resources" / folder, resources / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

// What of a widget's text does not fit its width, as a message; empty when all fits.
std::string CutOff(const QWidget* widget) {
    QString text;
    int room = widget->width();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Wrapped, rich-text or pixmap labels are skipped, since the width of their text as one
        // line does not show whether they fit.
        if (label->wordWrap() || label->text().contains('<') || !label->pixmap().isNull())
            return {};
        text = label->text();
        // Margins count on both sides, the indent once.
        room -= label->margin() * 2 + label->indent();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
        room -= 16;
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const auto* tool = qobject_cast<const QToolButton*>(widget);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        text = button->text();
        // A button is judged by its size hint, not its text width, with two pixels of slack: at a
        // width of 80 a hint of 82 passes and 83 fails.
        room = widget->width() + 2; // the button's own margins are its style's
        if (widget->sizeHint().width() <= room)
            return {};
        return widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
               std::to_string(widget->sizeHint().width()) + " of " +
               std::to_string(widget->width());
    } else {
        return {};
    }
    // A '&' marks a shortcut key and is not drawn, so it is not measured.
    text.remove('&');
    const int needed = widget->fontMetrics().horizontalAdvance(text);
    // Empty text never counts as cut off; otherwise a text needing 120 in a room of 100 gives
    // "Name "text" needs 120 of 100".
    if (text.isEmpty() || needed <= room)
        return {};
    return widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
           std::to_string(needed) + " of " + std::to_string(room);
}

} // namespace

TEST_P(LayoutTest, EveryPageFitsTheSmallestAndALargeWindowInBothLooks) {
    auto window = FirstStart(GetParam());
    // The window must be able to shrink to 800 by 600.
    EXPECT_LE(window->minimumWidth(), 800);
    EXPECT_LE(window->minimumHeight(), 600);
    TypeIntoNextInput("Layout");
    window->Galleries().NewGallery->click();
    // Pages with pictures on them; pictures of a folder of photos for the screenshots.
    std::vector<fs::path> pictures;
    // When the variable names a folder, up to 12 of its .jpg files are used; the directory order
    // is not fixed, so the list is sorted below.
    if (const QString photos = qEnvironmentVariable("PICTURON_SCREENSHOT_PHOTOS");
        !photos.isEmpty())
        for (const auto& entry : fs::directory_iterator(photos.toStdString()))
            if (entry.path().extension() == ".jpg" && pictures.size() < 12)
                pictures.push_back(entry.path());
    // The generated pictures fill the list up to five, counting on from what is already there:
    // with no photos they are picture0 to picture4, 400 to 640 wide in steps of 60.
    for (int i = static_cast<int>(pictures.size()); i < 5; ++i) {
        pictures.push_back(dir / ("picture" + std::to_string(i) + ".jpg"));
        fixtures::WritePhoto(pictures.back().string(), 400 + 60 * i, 300);
    }
    std::sort(pictures.begin(), pictures.end());
    window->MenuButton(1)->click();
    window->Pictures().AddPictures(pictures, true);
    WaitWhileAdding(*window);
    // The names follow MenuButton's indexes 0 to 4.
    const char* pages[] = {"galleries", "editor", "options", "help", "about"};
    for (const ProgramLook look : {ProgramLook::System, ProgramLook::Classic}) {
        window->Look().Choose(look);
        for (const QSize size : {window->minimumSize(), QSize(1280, 800)}) {
            window->resize(size);
            for (int page = 0; page < 5; ++page) {
                // The screenshot names read like "German-classic-1280-help".
                const std::string name = std::string(GetParam()) + "-" +
                                         (look == ProgramLook::Classic ? "classic-" : "system-") +
                                         std::to_string(size.width()) + "-" + pages[page];
                SCOPED_TRACE(name);
                window->MenuButton(page)->click();
                QApplication::processEvents();
                // Up to 10 seconds for the previews to finish, so the screenshot and the sizes are
                // final.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return !window->Pictures().MakingPreviews(); }, 10000));
                Screenshot(*window, name.c_str());
                const QRect inside = window->rect();
                for (QWidget* widget : window->findChildren<QWidget*>()) {
                    // Only visible widgets that have object names are checked; unnamed inner
                    // widgets are skipped.
                    if (!widget->isVisibleTo(window.get()) || widget->objectName().isEmpty())
                        continue;
                    // The widget's rectangle in window coordinates, so it can be compared with the
                    // window's own.
                    const QRect place(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
                    EXPECT_TRUE(inside.contains(place))
                        << widget->objectName().toStdString() << " lies outside the window";
                    const std::string cut = CutOff(widget);
                    EXPECT_TRUE(cut.empty()) << cut;
                }
            }
            // A large window gives its room to the lists and the texts.
            if (size.width() > 1000) {
                const QWidget* grown[] = {window->Galleries().Projects, window->Galleries().PicList,
                                          window->Help().Text};
                for (const QWidget* widget : grown)
                    EXPECT_GT(widget->width(), size.width() / 4)
                        << widget->objectName().toStdString();
            }
        }
    }
    Close(*window);
}

// Each test runs once for each language; gtest names the runs BothLanguages/LayoutTest.….
INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutTest, testing::Values("English", "German"));

// A window with room shows each picture button's word beside its icon, in the language in
// use; every hint names the key that presses the button too.
TEST_P(LayoutTest, AWideEditorShowsTheButtonsWordsAndTheHintsTheirKeys) {
    const bool german = std::string(GetParam()) == "German";
    auto window = FirstStart(GetParam());
    TypeIntoNextInput("Words");
    window->Galleries().NewGallery->click();
    window->MenuButton(1)->click();
    // At 1400 by 900 there is room for the words beside the icons.
    window->resize(1400, 900);
    QApplication::processEvents();
    Screenshot(*window, (std::string(GetParam()) + "-editor-wide").c_str());
    auto& page = window->Pictures();
    // OpenPic and AddPage both say "Add", so the text alone does not tell them apart.
    const std::pair<QToolButton*, const char*> words[] = {
        {page.OpenPic, german ? "Hinzufügen" : "Add"},
        {page.DelPic, german ? "Löschen" : "Delete"},
        {page.CutPic, german ? "Ausschneiden" : "Cut"},
        {page.PastePic, german ? "Einfügen" : "Paste"},
        {page.RotateLeft, german ? "Links drehen" : "Rotate left"},
        {page.RotateRight, german ? "Rechts drehen" : "Rotate right"},
        {page.FlipHorizontal, german ? "Waagerecht spiegeln" : "Flip horizontally"},
        {page.FlipVertical, german ? "Senkrecht spiegeln" : "Flip vertically"},
        {page.SavePicAttr, german ? "Texte speichern" : "Save texts"},
        {page.AddPage, german ? "Hinzufügen" : "Add"},
        {page.RemovePage, german ? "Entfernen" : "Remove"},
    };
    const QRect inside = window->rect();
    for (const auto& [button, word] : words) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_EQ(button->text(), QString::fromUtf8(word));
        EXPECT_EQ(CutOff(button), "");
        EXPECT_TRUE(
            inside.contains(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size())));
    }
    // Each hint ends in its key in the platform's own spelling, such as " (Ctrl+X)".
    const std::pair<QToolButton*, QKeySequence> keys[] = {
        {page.DelPic, QKeySequence(Qt::Key_Delete)},
        {page.CutPic, QKeySequence::Cut},
        {page.PastePic, QKeySequence::Paste},
        {page.SavePicAttr, QKeySequence::Save},
    };
    for (const auto& [button, key] : keys)
        EXPECT_TRUE(button->toolTip().endsWith(" (" + key.toString(QKeySequence::NativeText) + ")"))
            << button->toolTip().toStdString();
    // The part before " (" is the hint's own wording.
    EXPECT_EQ(page.CutPic->toolTip().section(" (", 0, 0),
              german ? "Bild ausschneiden" : "Cut picture");
    // Back at the smallest size the words give way to the icons again.
    window->resize(window->minimumSize());
    QApplication::processEvents();
    // At the smallest size only cutting off is checked; buttons shown as icons alone are skipped
    // by CutOff.
    for (const auto& [button, word] : words)
        EXPECT_EQ(CutOff(button), "") << button->objectName().toStdString();
    Close(*window);
}
