#pragma once

#include <QString>

class QWidget;

namespace picturon::ui {

// While the control cannot be used, its hint adds why and what makes it usable, and a
// screen reader reads the reason as its description. An empty reason removes it.
void ExplainWhenDisabled(QWidget* control, const QString& reason);

// The hint the control shows now: its own, and the reason while it is disabled.
QString HintShown(const QWidget* control);

} // namespace picturon::ui
