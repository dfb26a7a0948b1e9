/*
 * Builds the System look's fallback palettes from twelve base colours each. Make sets every role
 * from them and derives the rest: button text reuses window text, the bevel roles are shades of
 * Button and Mid, and disabled text, button text and links share one muted colour. The light and
 * dark palettes differ only in their colours and in the shading factors.
 */
#include "SystemPalette.h"

namespace picturon::ui {

namespace {

struct Colors {
    QColor Window, WindowText, Base, AlternateBase, Button, Text, Mid, Highlight, Link, Disabled,
        ToolTip, ToolTipText;
};

QPalette Make(const Colors& c, bool dark) {
    QPalette p;
    p.setColor(QPalette::Window, c.Window);
    p.setColor(QPalette::WindowText, c.WindowText);
    p.setColor(QPalette::Base, c.Base);
    p.setColor(QPalette::AlternateBase, c.AlternateBase);
    p.setColor(QPalette::Button, c.Button);
    p.setColor(QPalette::ButtonText, c.WindowText);
    p.setColor(QPalette::Text, c.Text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, c.Highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.Link);
    // A factor below 100 makes darker() lighten: on the dark palette visited links come out
    // brighter than links (value times 1.25), on the light one darker (value divided by 1.2).
    p.setColor(QPalette::LinkVisited, c.Link.darker(dark ? 80 : 120));
    p.setColor(QPalette::ToolTipBase, c.ToolTip);
    p.setColor(QPalette::ToolTipText, c.ToolTipText);
    p.setColor(QPalette::PlaceholderText, c.Disabled);
    // Fusion draws frames and bevels from these.
    p.setColor(QPalette::Light, c.Button.lighter(dark ? 130 : 110));
    p.setColor(QPalette::Midlight, c.Button.lighter(dark ? 115 : 105));
    p.setColor(QPalette::Mid, c.Mid);
    p.setColor(QPalette::Dark, c.Mid.darker(dark ? 130 : 120));
    p.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(0x77, 0x76, 0x7b));
    // The two-argument setColor calls above set a role in every colour group, so only these roles
    // and Highlight differ when disabled.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Link})
        p.setColor(QPalette::Disabled, role, c.Disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.Mid);
    return p;
}

} // namespace

QPalette LightSystemPalette() {
    return Make({QColor(0xf6, 0xf5, 0xf4), QColor(0x2e, 0x34, 0x36), Qt::white,
                 QColor(0xf6, 0xf5, 0xf4), QColor(0xed, 0xeb, 0xe9), QColor(0x2e, 0x34, 0x36),
                 QColor(0xc0, 0xbf, 0xbc), QColor(0x35, 0x84, 0xe4), QColor(0x1b, 0x6a, 0xcb),
                 QColor(0x92, 0x95, 0x95), QColor(0xff, 0xff, 0xe1), Qt::black},
                false);
}

QPalette DarkSystemPalette() {
    return Make({QColor(0x24, 0x24, 0x24), QColor(0xee, 0xee, 0xee), QColor(0x1e, 0x1e, 0x1e),
                 QColor(0x2a, 0x2a, 0x2a), QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xee),
                 QColor(0x50, 0x50, 0x50), QColor(0x35, 0x84, 0xe4), QColor(0x78, 0xae, 0xed),
                 QColor(0x8b, 0x8e, 0x8f), QColor(0x38, 0x38, 0x38), QColor(0xee, 0xee, 0xee)},
                true);
}

} // namespace picturon::ui
