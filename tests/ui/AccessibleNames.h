#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>
#include <string>

// The controls under root that the keyboard can reach and that are on screen, but that a
// screen reader would announce without a name; each told by its object name (or class)
// and its parent's, or nothing when every one has a name.
inline std::string UnnamedControls(const QWidget& root) {
    QStringList unnamed;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        const auto nameOf = [](const QObject* object) {
            return object->objectName().isEmpty() ? QString(object->metaObject()->className())
                                                  : object->objectName();
        };
        unnamed << nameOf(widget) + " in " +
                       (widget->parent() ? nameOf(widget->parent()) : QString("nothing"));
    }
    return unnamed.join(", ").toStdString();
}
