#pragma once

#include <QIcon>
#include <QString>

namespace picturon::ui {

// An icon of the program's own set (resources/icons, built into the program), so the
// buttons look the same on every desktop, with or without an icon theme; drawn in the
// windows' text colour, light on a dark background.
QIcon ProgramIcon(const QString& name);

} // namespace picturon::ui
