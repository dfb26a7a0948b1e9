// Every page of the window fits its smallest size in both languages: no caption is cut off
// and nothing lies outside the window.
#include "MainWindowHarness.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

class LayoutTest : public testing::TestWithParam<const char*>, public MainWindowHarness {
protected:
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
        if (label->wordWrap() || label->text().contains('<') || !label->pixmap().isNull())
            return {};
        text = label->text();
        room -= label->margin() * 2 + label->indent();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
        room -= 16;
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const auto* tool = qobject_cast<const QToolButton*>(widget);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        text = button->text();
        room = widget->width() + 2; // the button's own margins are its style's
        if (widget->sizeHint().width() <= room)
            return {};
        return widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
               std::to_string(widget->sizeHint().width()) + " of " +
               std::to_string(widget->width());
    } else {
        return {};
    }
    text.remove('&');
    const int needed = widget->fontMetrics().horizontalAdvance(text);
    if (text.isEmpty() || needed <= room)
        return {};
    return widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
           std::to_string(needed) + " of " + std::to_string(room);
}

} // namespace

TEST_P(LayoutTest, EveryPageFitsTheSmallestWindow) {
    auto window = FirstStart(GetParam());
    window->resize(window->minimumSize());
    EXPECT_LE(window->minimumWidth(), 800);
    EXPECT_LE(window->minimumHeight(), 600);
    TypeIntoNextInput("Layout");
    window->Galleries().NewGallery->click();
    const char* pages[] = {"galleries", "editor", "options", "help", "about"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(pages[page]);
        window->MenuButton(page)->click();
        QApplication::processEvents();
        Screenshot(*window, (std::string(GetParam()) + "-" + pages[page]).c_str());
        const QRect inside = window->rect();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window.get()) || widget->objectName().isEmpty())
                continue;
            const QRect place(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
            EXPECT_TRUE(inside.contains(place))
                << widget->objectName().toStdString() << " lies outside the window";
            const std::string cut = CutOff(widget);
            EXPECT_TRUE(cut.empty()) << cut;
        }
    }
    Close(*window);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutTest, testing::Values("English", "German"));
