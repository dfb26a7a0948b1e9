#include "Icons.h"

namespace picturon::ui {

QIcon ProgramIcon(const QString& name) {
    return QIcon(":/icons/" + name + ".svg");
}

} // namespace picturon::ui
