#pragma once

#include <QColor>
#include <QPalette>
#include <initializer_list>
#include <utility>

class QWidget;

namespace picturon::ui {

// Whether the windows are drawn in the program's old look (its own colours and gradients)
// rather than the desktop's.
bool ClassicLook();
void SetClassicLook(bool classic);

using ClassicColor = std::pair<QPalette::ColorRole, QColor>;

// The colours a widget has in the Classic look; in the System look it takes the desktop's.
// Kept on the widget, so a switch of the look repaints it.
void SetClassicColors(QWidget* widget, std::initializer_list<ClassicColor> colors);

// Every widget with colours of its own gets those of the look now in use.
void ApplyClassicColors();

} // namespace picturon::ui
