/*
 * Tests what keyboard and screen reader users meet in the main window and the gallery settings
 * dialog: every reachable control has an accessible name in English and German, the names follow
 * the language, colour shapes work from keys and accessibility actions, and Tab visits controls in
 * reading order after the menu. Helpers walk the focus with real Tab presses and compare each
 * stop's place in window coordinates, while the editor test reads the focus chain directly. Each
 * test starts from a fresh window with a two-picture gallery open in the editor.
 */
#include "AccessibleNames.h"

#include "MainWindowHarness.h"
#include "TestKeyring.h"
#include "settings/GallerySettingsDialog.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;

namespace {

// The Name text as a screen reader gets it from the widget's accessible interface.
std::string NameOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

// The text of the label a screen reader reads with the widget.
std::string LabelOf(QWidget* widget) {
    // The first label relation is taken; none gives an empty string.
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
        return other->text(QAccessible::Name).toStdString();
    return {};
}

// The controls the Tab key visits, from first until it comes back there; nullptr last when
// it does not come back. A text with links keeps the focus while Tab goes from link to
// link: it is listed once.
std::vector<QWidget*> TabWalkOfEnabled(QWidget* first) {
    // The window must be active for key clicks to move the focus.
    first->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(first->window()));
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walk{first};
    // At most 1000 presses, and the walk ends early if no widget holds the focus.
    for (int step = 0; step < 1000 && QApplication::focusWidget(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == first)
            return walk;
        // Repeats of the last stop are skipped, which is how a text stepping through its links
        // counts once.
        if (focused != walk.back())
            walk.push_back(focused);
    }
    walk.push_back(nullptr);
    return walk;
}

// The walk with every control on screen enabled: each is checked at its place, whether
// it can be used at the moment or not.
std::vector<QWidget*> TabWalk(QWidget* first) {
    // Only visible widgets disabled on their own (WA_ForceDisabled) are collected; they are
    // enabled for the walk and disabled again after it, so the window is left as it was.
    std::vector<QWidget*> disabled;
    for (QWidget* widget : first->window()->findChildren<QWidget*>())
        if (widget->testAttribute(Qt::WA_ForceDisabled) && widget->isVisible())
            disabled.push_back(widget);
    for (QWidget* widget : disabled)
        widget->setEnabled(true);
    const auto walk = TabWalkOfEnabled(first);
    for (QWidget* widget : disabled)
        widget->setEnabled(false);
    return walk;
}

QString NameForTest(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                          : widget->objectName();
}

// Where a walk goes against reading order: it starts with the menu's buttons in their
// order; after them each stop is neither above the one before nor left of it in the same
// row. Empty when it reads in order.
std::string AgainstReadingOrder(const std::vector<QWidget*>& walk,
                                const std::vector<QWidget*>& menu) {
    // The walk must open with exactly the menu buttons, in order.
    for (std::size_t i = 0; i < menu.size(); ++i)
        if (i >= walk.size() || walk[i] != menu[i])
            return "menu button " + std::to_string(i) + " is not Tab stop " + std::to_string(i);
    // A trailing nullptr means Tab never came back; the stop before it is the last one reached.
    if (walk.back() == nullptr)
        return "Tab does not come back to the first menu button from " +
               NameForTest(walk[walk.size() - 2]).toStdString();
    // Places are mapped to window coordinates so widgets under different parents compare.
    const auto place = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    };
    // The step from the last menu button to the first page control is not checked.
    for (std::size_t i = menu.size() + 1; i < walk.size(); ++i) {
        const QRect before = place(walk[i - 1]), after = place(walk[i]);
        // QRect's bottom is top + height - 1. With a stop at top 100, bottom 119, left 60, a next
        // stop ending at 90 is above; one at top 110 with its right edge at 50 is left of it in
        // the same row.
        const bool above = after.bottom() < before.top();
        const bool leftInRow =
            !above && after.top() <= before.bottom() && after.right() < before.left();
        if (above || leftInRow)
            return (NameForTest(walk[i]) + " after " + NameForTest(walk[i - 1])).toStdString();
    }
    return {};
}

// The real translation scripts, a gallery of two pictures open in the editor.
class AccessibleNamesTest : public testing::Test, public MainWindowHarness {
protected:
    // The gallery name is typed into the input the click opens; the photos are written, then
    // opened into cells 1 and 2.
    AccessibleNamesTest() {
        resources = PICTURON_SOURCE_DIR "/resources";
        window = FirstStart("English");
        window->resize(640, 480);
        TypeIntoNextInput("Lake trip");
        window->Galleries().NewGallery->click();
        const auto harbour = dir / "Harbour.jpg", pier = dir / "Pier.jpg";
        fixtures::WritePhoto(harbour.string(), 400, 300);
        fixtures::WritePhoto(pier.string(), 90, 60);
        window->PictureEditor().OpenPictureFiles({harbour, pier});
    }
    ~AccessibleNamesTest() override { Close(*window); }
    // As a member initializer this runs before the constructor body starts the window.
    const bool keyring = UseTestKeyring(); // the settings dialog reads the FTP password

    // Opens the gallery settings dialog, runs the action on it and leaves it with Back.
    void InSettingsDialog(const std::function<void(GallerySettingsDialog&)>& action) {
        // The flag shows the dialog really opened; Back is pressed inside the handler, so each
        // call leaves the dialog closed.
        bool opened = false;
        WhenDialogOpens([&](QWidget* dialog) {
            opened = true;
            auto& settings = dynamic_cast<GallerySettingsDialog&>(*dialog);
            action(settings);
            settings.BackButton()->click();
        });
        // The gallery is run from the editor page, under menu button 1.
        window->MenuButton(1)->click();
        window->Pictures().RunGallery->click();
        EXPECT_TRUE(opened);
    }

    void SwitchLanguage(const QString& language) {
        window->MenuButton(2)->click();
        auto* languages = window->Options().Language;
        auto* item = languages->findItems(language, Qt::MatchExactly).front();
        // setCurrentItem emits no itemClicked, so the signal is emitted by hand for what listens
        // to clicks.
        languages->setCurrentItem(item);
        emit languages->itemClicked(item);
    }

    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(AccessibleNamesTest, EveryControlOfEveryPageHasANameInBothLanguages) {
    // German comes last, so the checks after the loop see German names.
    for (const QString language : {"English", "Deutsch"}) {
        SwitchLanguage(language);
        for (int menu = 0; menu <= 4; ++menu) {
            window->MenuButton(menu)->click();
            // Lets the shown page lay out before visibility is checked.
            QApplication::processEvents();
            EXPECT_EQ(UnnamedControls(*window), "")
                << language.toStdString() << ", page of menu button " << menu;
        }
        // The find bar's controls count only while it is open.
        window->Help().OpenFindBar();
        EXPECT_EQ(UnnamedControls(*window), "") << language.toStdString() << " find bar";
        window->Help().CloseFindBar();
    }
    // The names are in the window's language.
    EditorPage& page = window->Pictures();
    EXPECT_EQ(NameOf(page.AddPage), "Seite hinzufügen");
    EXPECT_EQ(NameOf(page.Title1), "Titel");
}

TEST_F(AccessibleNamesTest, EveryControlOfEverySettingsPageHasANameInBothLanguages) {
    for (const QString language : {"English", "Deutsch"}) {
        SwitchLanguage(language);
        InSettingsDialog([&](GallerySettingsDialog& dialog) {
            SettingsPages& p = dialog.Pages();
            p.UseFrame->button(1)->click(); // the frame list shows with graphic frames
            const auto check = [&](const std::string& where) {
                QApplication::processEvents();
                EXPECT_EQ(UnnamedControls(dialog), "") << language.toStdString() << ", " << where;
            };
            // Six settings pages, under menu buttons 0 to 5.
            for (int menu = 0; menu < 6; ++menu) {
                dialog.MenuButton(menu)->click();
                check("settings page " + std::to_string(menu));
            }
            dialog.MenuButton(0)->click();
            dialog.findChild<QTabWidget*>("pgcTexts")->setCurrentIndex(1);
            check("second language's tab");
        });
    }
    // The names are in the dialog's language: a field takes its label, the size fields
    // their row and column, shapes what they colour, icon buttons their action.
    InSettingsDialog([&](GallerySettingsDialog& dialog) {
        SettingsPages& p = dialog.Pages();
        EXPECT_EQ(NameOf(p.Title[1]), "Titel");
        EXPECT_EQ(NameOf(p.CloseWord[1]), "Schließen");
        EXPECT_EQ(NameOf(p.BigHeight), "Höhe groß");
        EXPECT_EQ(NameOf(p.ColorBottom), "Farbe der unteren Zeile");
        EXPECT_EQ(NameOf(p.ChooseLocalDirectory), "Ordner wählen");
        EXPECT_EQ(NameOf(p.FtpPassword), "Passwort");
        // A combo box is told by the item it shows, with its label beside it.
        EXPECT_EQ(NameOf(p.LangIcon[0]), p.LangIcon[0]->currentText().toStdString());
        // A non-empty text keeps the line above from passing on two empty strings.
        EXPECT_FALSE(p.LangIcon[0]->currentText().isEmpty());
        EXPECT_EQ(LabelOf(p.LangIcon[0]), "Flagge");
        EXPECT_EQ(LabelOf(p.LanguageChoice[1]), "Sprache wählen");
        EXPECT_EQ(NameOf(p.FlagSearch[1]), "Flagge suchen");
        EXPECT_EQ(NameOf(p.FrameList), "Rahmenauswahl");
    });
}

TEST_F(AccessibleNamesTest, AColorShapeIsChosenFromTheKeyboard) {
    InSettingsDialog([&](GallerySettingsDialog& dialog) {
        SettingsPages& p = dialog.Pages();
        dialog.MenuButton(1)->click();
        p.ColorCenter->setFocus();
        // Space and Return each open a colour dialog, so a handler is set before each press.
        for (const auto& [key, color] : {std::pair{Qt::Key_Space, QColor(10, 20, 30)},
                                         std::pair{Qt::Key_Return, QColor(40, 50, 60)}}) {
            WhenDialogOpens([color](QWidget* colors) {
                qobject_cast<QColorDialog*>(colors)->setCurrentColor(color);
                qobject_cast<QColorDialog*>(colors)->accept();
            });
            QTest::keyClick(p.ColorCenter, key);
            // The colour is packed as red + green × 256 + blue × 65536: (10, 20, 30) gives
            // 1971210.
            EXPECT_EQ(p.ColorCenter->Color(),
                      color.red() | color.green() << 8 | color.blue() << 16);
        }
        // A screen reader is told it is a button, and can press it.
        QAccessibleInterface* shape = QAccessible::queryAccessibleInterface(p.ColorTop);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->role(), QAccessible::Button);
        ASSERT_NE(shape->actionInterface(), nullptr);
        WhenDialogOpens([](QWidget* colors) {
            qobject_cast<QColorDialog*>(colors)->setCurrentColor(QColor(1, 2, 3));
            qobject_cast<QColorDialog*>(colors)->accept();
        });
        // The press action opens a colour dialog, answered by the handler above.
        shape->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(p.ColorTop->Color(), 1 | 2 << 8 | 3 << 16);
    });
}

TEST_F(AccessibleNamesTest, TabFollowsReadingOrderAfterTheMenuOnEveryPage) {
    // Main window pages get nullptr in Prepare; dialog pages get the open dialog.
    const struct {
        const char* Page;
        bool InDialog; // of the gallery settings, else the main window's
        int Menu;
        std::function<void(GallerySettingsDialog*)> Prepare;
    } pages[] = {
        {"Galleries", false, 0, {}},
        {"Options", false, 2, {}},
        {"Help", false, 3, {}},
        {"Help with the find bar", false, 3,
         [&](GallerySettingsDialog*) { window->Help().OpenFindBar(); }},
        {"About", false, 4, {}},
        {"Translations", true, 0, {}},
        {"Translations of language 2", true, 0,
         [](GallerySettingsDialog* d) {
             d->findChild<QTabWidget*>("pgcTexts")->setCurrentIndex(1);
         }},
        {"Colors", true, 1, {}},
        {"Frame with a frame list", true, 2,
         [](GallerySettingsDialog* d) { d->Pages().UseFrame->button(1)->click(); }},
        {"Misc", true, 3, {}},
        {"Create", true, 4, {}},
        {"FTP", true, 5, {}},
    };
    // The main window's six menu buttons begin every walk there.
    std::vector<QWidget*> menu;
    for (int i = 0; i <= 5; ++i)
        menu.push_back(window->MenuButton(i));
    // Main window pages come first; the dialog pages then share one opening of the dialog, so a
    // page's preparation stays for the pages after it.
    for (const auto& page : pages) {
        if (page.InDialog)
            continue;
        window->MenuButton(page.Menu)->click();
        if (page.Prepare)
            page.Prepare(nullptr);
        QApplication::processEvents();
        // Each walk starts at the first menu button.
        EXPECT_EQ(AgainstReadingOrder(TabWalk(menu[0]), menu), "") << page.Page;
    }
    InSettingsDialog([&](GallerySettingsDialog& dialog) {
        // The dialog's own six menu buttons take their place in its walks.
        std::vector<QWidget*> dialogMenu;
        for (int i = 0; i < 6; ++i)
            dialogMenu.push_back(dialog.MenuButton(i));
        for (const auto& page : pages) {
            if (!page.InDialog)
                continue;
            dialog.MenuButton(page.Menu)->click();
            if (page.Prepare)
                page.Prepare(&dialog);
            QApplication::processEvents();
            EXPECT_EQ(AgainstReadingOrder(TabWalk(dialogMenu[0]), dialogMenu), "") << page.Page;
        }
    });
}

// Cell 1 is selected at first, so the focused grid takes its name.
TEST_F(AccessibleNamesTest, CellsAreNamedByNumberAndTitleAndTheFocusedGridByTheSelectedCell) {
    EditorPage& page = window->Pictures();
    EXPECT_EQ(NameOf(page.Cells[1]), "Picture 1: Harbour");
    EXPECT_EQ(NameOf(page.Cells[2]), "Picture 2: Pier");
    EXPECT_EQ(NameOf(page.Cells[3]), "Empty cell 3");
    EXPECT_EQ(NameOf(page.Thumbs), "Picture 1: Harbour");

    // Saving a new title renames both the cell and the grid, which is named by the selected cell.
    QTest::mouseClick(page.Cells[2], Qt::LeftButton);
    page.Title1->setText("Old pier");
    page.SavePicAttr->click();
    EXPECT_EQ(NameOf(page.Cells[2]), "Picture 2: Old pier");
    EXPECT_EQ(NameOf(page.Thumbs), "Picture 2: Old pier");
    // The Right key moves the selection to the empty cell 3.
    QTest::keyClick(page.Thumbs, Qt::Key_Right);
    EXPECT_EQ(NameOf(page.Thumbs), "Empty cell 3");

    // The saved title stays as typed; only the words around it change.
    SwitchLanguage("Deutsch");
    window->MenuButton(1)->click();
    EXPECT_EQ(NameOf(page.Cells[2]), "Bild 2: Old pier");
    EXPECT_EQ(NameOf(page.Cells[12]), "Leeres Feld 12");
}

TEST_F(AccessibleNamesTest, TheEditorsTabOrderFollowsReadingOrderAfterTheMenu) {
    EditorPage& page = window->Pictures();
    window->MenuButton(1)->click();
    // A second page makes PageButtons[2] appear.
    page.AddPage->click();
    QApplication::processEvents();
    std::vector<QWidget*> expected;
    for (int i = 0; i <= 5; ++i)
        expected.push_back(window->MenuButton(i));
    for (QWidget* widget : std::initializer_list<QWidget*>{
             page.Thumbs,         page.Languages,    page.Languages->tabBar(),
             page.Title1,         page.Description1, page.OpenPic,
             page.DelPic,         page.CutPic,       page.PastePic,
             page.RotateRight,    page.RotateLeft,   page.FlipHorizontal,
             page.FlipVertical,   page.SavePicAttr,  page.PageButtons[1],
             page.PageButtons[2], page.AddPage,      page.RemovePage,
             page.RunGallery,     page.Publish})
        expected.push_back(widget);

    // The order the Tab key visits the controls on screen, enabled or not.
    std::vector<QWidget*> chain;
    // The focus chain is a ring, so the walk from the window ends when it reaches the window
    // again; unlike TabWalk nothing is enabled, and disabled controls are listed in place.
    QWidget* widget = window.get();
    do {
        widget = widget->nextInFocusChain();
        // Only shown widgets whose focus policy includes Tab focus count.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible())
            chain.push_back(widget);
    } while (widget != window.get());
    const auto nameOf = [](const std::vector<QWidget*>& widgets) {
        QStringList names;
        for (QWidget* w : widgets)
            names << (w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                : w->objectName());
        return names.join(' ').toStdString();
    };
    // Names are compared as one string so a failure prints both orders.
    EXPECT_EQ(nameOf(chain), nameOf(expected));
}
