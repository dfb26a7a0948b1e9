// The two looks: the desktop's own (System) and the program's old colours and gradients
// (Classic), switched live from the Options page, kept in the options file, and the System
// look following the desktop's light or dark setting while the program runs.
#include "MainWindowHarness.h"
#include "TestKeyring.h"
#include "common/RichTextField.h"
#include "look/ClassicColors.h"

#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;

namespace {

class LookTest : public testing::Test, public MainWindowHarness {
protected:
    // The desktop portal's signals travel on a session bus of the tests' own; the window
    // connects to the session bus once per process, so before any window is made.
    // The desktop's theme of the machine the tests run on plays no part.
    LookTest() {
        qunsetenv("GTK_THEME");
        EXPECT_TRUE(UseTestKeyring());
    }

    // The colour drawn at a point of the window (window coordinates).
    static QColor Shown(QWidget& window, QPoint point) {
        return window.grab().toImage().pixelColor(point);
    }

    // Whether the galleries page is drawn with the yellow to dark red gradient.
    static bool GalleriesGradient(MainWindow& window) {
        QWidget* page = window.PagePanel(Page::Projects);
        const QImage image = page->grab().toImage();
        const QColor top = image.pixelColor(1, 1);
        const QColor bottom = image.pixelColor(1, image.height() - 2);
        return top.red() > 250 && top.green() > 240 && top.blue() < 10 && bottom.red() < 0x90 &&
               bottom.green() < 10;
    }

    // Whether a message dialog gets a gradient behind its text.
    static bool DialogGradient() {
        MessageDialog dialog("Text", MessageDialog::Icon::Information, nullptr);
        dialog.AddButton(MessageDialog::Ok, "OK");
        dialog.LayOutStandard();
        dialog.AddGradient(0x00FFFF, 0xFF00FF);
        return dialog.findChild<QLabel*>("Gradient") != nullptr;
    }

    static double Lightness(const QWidget& widget) {
        return widget.palette().color(QPalette::Window).lightnessF();
    }

    // Sends the desktop portal's signal for a change of the light or dark setting.
    static void DesktopSchemeChanges(unsigned value) {
        QProcess signal;
        signal.start("gdbus",
                     {"emit", "--session", "--object-path", "/org/freedesktop/portal/desktop",
                      "--signal", "org.freedesktop.portal.Settings.SettingChanged",
                      "org.freedesktop.appearance", "color-scheme",
                      QString("<uint32 %1>").arg(value)});
        ASSERT_TRUE(signal.waitForFinished(10000));
        ASSERT_EQ(signal.exitCode(), 0) << signal.readAllStandardError().toStdString();
    }
};

} // namespace

TEST_F(LookTest, TheLookSwitchesLiveFromTheOptionsPageAndIsKept) {
    auto window = FirstStart("English");
    window->resize(640, 480);
    const QPoint menu(4, 300); // on the menu bar, below its buttons
    // A new user gets the desktop's look: no gradient anywhere, no coloured menu bar.
    EXPECT_FALSE(window->Options().LookClassic->isChecked());
    EXPECT_FALSE(ClassicLook());
    EXPECT_FALSE(GalleriesGradient(*window));
    EXPECT_NE(Shown(*window, menu), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_FALSE(DialogGradient());
    EXPECT_TRUE(window->MenuButton(0)->isChecked()); // the page shown is marked
    EXPECT_EQ(window->Look().StyleName().toLower(), "fusion");

    window->MenuButton(2)->click();
    EXPECT_TRUE(window->MenuButton(2)->isChecked());
    EXPECT_FALSE(window->MenuButton(0)->isChecked());
    window->Options().LookClassic->click();
    window->MenuButton(0)->click();
    EXPECT_TRUE(ClassicLook());
    EXPECT_TRUE(GalleriesGradient(*window));
    EXPECT_EQ(Shown(*window, menu), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(DialogGradient());
    EXPECT_FALSE(window->MenuButton(0)->isChecked());
    Screenshot(*window, "look-classic");
    Close(*window);

    window = Open();
    EXPECT_TRUE(window->Options().LookClassic->isChecked());
    EXPECT_TRUE(ClassicLook());
    EXPECT_TRUE(GalleriesGradient(*window));
    window->Options().LookSystem->click();
    EXPECT_FALSE(GalleriesGradient(*window));
    Close(*window);
    window = Open();
    EXPECT_FALSE(ClassicLook());
    Close(*window);
}

TEST_F(LookTest, TheSystemLookFollowsTheDesktopsDarkSettingWhileRunning) {
    auto window = FirstStart("English");
    window->resize(640, 480);
    EXPECT_GT(Lightness(*window), 0.5);

    DesktopSchemeChanges(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lightness(*window) < 0.3; }, 5000));
    EXPECT_LT(window->Help().Text->palette().color(QPalette::Window).lightnessF(), 0.5);
    Screenshot(*window, "look-dark");

    // The Classic look keeps its own colours whatever the desktop says.
    window->Look().Choose(ProgramLook::Classic);
    EXPECT_GT(Lightness(*window), 0.5);
    DesktopSchemeChanges(2);
    DesktopSchemeChanges(1);
    QTest::qWait(200);
    EXPECT_GT(Lightness(*window), 0.5);
    window->Look().Choose(ProgramLook::System);
    EXPECT_LT(Lightness(*window), 0.3);
    DesktopSchemeChanges(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lightness(*window) > 0.5; }, 5000));
    Close(*window);
}
