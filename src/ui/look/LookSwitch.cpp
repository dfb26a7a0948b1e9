/*
 * Switches the application between looks by asking ChooseLookStyle for a style and palette and
 * applying both application-wide. The first Choose always applies, even of Classic, because
 * Chosen_ starts false; later a repeat of the same look does nothing. While System is in use, each
 * change of the desktop scheme reapplies it.
 */
#include "LookSwitch.h"

#include "LookStyle.h"
#include "look/ClassicColors.h"
#include "look/SystemPalette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace picturon::ui {

namespace {

// How the program started, before any look changed it: the Classic look.
struct Start {
    // Read once, on first use, through a function-local static, so later LookSwitch objects share
    // the values taken before the first switch.
    QString Style = QApplication::style()->name();
    QPalette Palette = QApplication::palette();
};

const Start& ProgramStart() {
    static const Start start;
    return start;
}

} // namespace

LookSwitch::LookSwitch()
    : StartStyle_(ProgramStart().Style), StartPalette_(ProgramStart().Palette) {
    Scheme_.Changed = [this] {
        if (Look_ == ProgramLook::System)
            Apply();
    };
}

void LookSwitch::Choose(ProgramLook look) {
    if (Chosen_ && look == Look_)
        return;
    Chosen_ = true;
    Look_ = look;
    Apply();
}

QString LookSwitch::StyleName() const {
    return QApplication::style()->name();
}

void LookSwitch::Apply() {
    std::vector<std::string> styles;
    for (const QString& key : QStyleFactory::keys())
        styles.push_back(key.toStdString());
    const LookStyle chosen =
        ChooseLookStyle(Look_, Scheme_.Current(), StartStyle_.toStdString(), styles,
                        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString());
    // Set before ApplyClassicColors below, which reads the flag.
    SetClassicLook(Look_ == ProgramLook::Classic);
    const QString style = QString::fromStdString(chosen.Style);
    // Names are compared case-insensitively; a name the factory cannot create leaves the current
    // style.
    if (QApplication::style()->name().compare(style, Qt::CaseInsensitive) != 0)
        if (QStyle* made = QStyleFactory::create(style))
            QApplication::setStyle(made);
    QApplication::setPalette(chosen.Palette == PaletteKind::Dark    ? DarkSystemPalette()
                             : chosen.Palette == PaletteKind::Light ? LightSystemPalette()
                                                                    : StartPalette_);
    ApplyClassicColors();
    if (Applied)
        Applied();
}

} // namespace picturon::ui
