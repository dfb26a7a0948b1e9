#pragma once

#include "LookStyle.h"

#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <optional>

namespace picturon::ui {

// The desktop's light or dark setting, as the desktop portal tells it on the session bus,
// and each change of it while the program runs. Asked without waiting: until the portal
// answers (or when there is none) the GTK theme's name decides.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    explicit DesktopColorScheme(QObject* parent = nullptr);

    ColorScheme Current() const;
    // Called on the window's thread when the setting changed.
    std::function<void()> Changed;

private slots:
    void SettingChanged(const QDBusMessage& message);

private:
    void Take(const QVariant& value);

    std::optional<unsigned> PortalValue_;
};

} // namespace picturon::ui
