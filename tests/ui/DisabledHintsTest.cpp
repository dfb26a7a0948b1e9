// A button that cannot be pressed says why and what makes it pressable, in the window's
// language, in its hint and to a screen reader.
#include "MainWindowHarness.h"
#include "common/DisabledHint.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

class DisabledHintsTest : public testing::TestWithParam<const char*>, public MainWindowHarness {
protected:
    DisabledHintsTest() {
        for (const char* folder : {"LScripts", "Help", "Texts"})
            fs::copy(fs::path(PICTURON_SOURCE_DIR) / "resources" / folder, resources / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Every disabled button the page shows, with what its hint shows.
    static std::vector<std::pair<QAbstractButton*, QString>> Disabled(MainWindow& window) {
        std::vector<std::pair<QAbstractButton*, QString>> found;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&window) && !button->isEnabled())
                found.emplace_back(button, HintShown(button));
        return found;
    }
};

} // namespace

TEST_P(DisabledHintsTest, EveryDisabledButtonSaysWhy) {
    const bool german = std::string(GetParam()) == "German";
    auto window = FirstStart(GetParam());
    window->resize(1280, 800);
    // Nothing is marked on the Galleries page yet.
    TypeIntoNextInput("Hints");
    window->Galleries().NewGallery->click();
    window->MenuButton(0)->click();
    window->Galleries().Projects->clearSelection();
    const QString chooseGallery = german ? "Klicken Sie zuerst auf eine Galerie in der Liste."
                                         : "Click a gallery in the list first.";
    for (const auto& [button, hint] : Disabled(*window)) {
        EXPECT_TRUE(hint.endsWith(chooseGallery)) << button->objectName().toStdString();
        EXPECT_EQ(button->accessibleDescription(), chooseGallery);
    }
    EXPECT_FALSE(Disabled(*window).empty());

    // An empty gallery: every picture button waits for a picture, Paste for a cut one, and
    // the first page stays.
    window->MenuButton(1)->click();
    const auto disabled = Disabled(*window);
    EXPECT_GE(disabled.size(), 8u);
    for (const auto& [button, hint] : disabled) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_NE(hint, button->toolTip()); // a reason follows the button's own hint
        EXPECT_TRUE(hint.startsWith(button->toolTip()));
        EXPECT_FALSE(button->accessibleDescription().isEmpty());
    }
    auto& page = window->Pictures();
    EXPECT_TRUE(HintShown(page.DelPic)
                    .endsWith(german ? "Klicken Sie zuerst auf ein Feld mit einem Bild."
                                     : "Click a cell that holds a picture first."));
    EXPECT_TRUE(HintShown(page.RemovePage)
                    .endsWith(german ? "Die erste Seite einer Galerie bleibt immer."
                                     : "A gallery keeps its first page."));
    // A reason goes once the button can be pressed.
    page.AddPage->click();
    page.PageButtons[2]->click();
    EXPECT_TRUE(page.RemovePage->isEnabled());
    EXPECT_EQ(HintShown(page.RemovePage), page.RemovePage->toolTip());
    EXPECT_TRUE(page.RemovePage->accessibleDescription().isEmpty());
    Close(*window);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DisabledHintsTest, testing::Values("English", "German"));
