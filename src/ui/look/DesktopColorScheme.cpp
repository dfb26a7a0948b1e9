/*
 * Follows the desktop portal's colour-scheme setting over the session bus. The constructor
 * subscribes to SettingChanged before it starts an asynchronous Read, and both the reply and later
 * signals end in Take. Take stores the number and calls Changed only when the resulting light or
 * dark answer differs. Without a bus nothing is ever stored, and Current rests on the GTK_THEME
 * variable alone.
 */
#include "DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace picturon::ui {

namespace {

const char* const Service = "org.freedesktop.portal.Desktop";
const char* const Path = "/org/freedesktop/portal/desktop";
const char* const Interface = "org.freedesktop.portal.Settings";
const char* const Group = "org.freedesktop.appearance";
const char* const Key = "color-scheme";
// The portal is started on demand; a desktop without one must not keep the look waiting.
constexpr int AnswerWithin = 3000;

// Older portals wrap the value in a second variant.
QVariant Unwrapped(QVariant value) {
    // A loop rather than one unwrap, so a value nested any number of times comes out plain.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // An empty service name takes the signal from any sender on that path and interface.
    bus.connect(QString(), Path, Interface, "SettingChanged", this,
                SLOT(SettingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(Service, Path, Interface, "Read");
    read << QString(Group) << QString(Key);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, AnswerWithin), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // A failed or timed-out read leaves PortalValue_ empty, so the GTK theme keeps deciding.
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError())
            Take(reply.value().variant());
        w->deleteLater();
    });
}

ColorScheme DesktopColorScheme::Current() const {
    return DesktopScheme(PortalValue_, qEnvironmentVariable("GTK_THEME").toStdString());
}

void DesktopColorScheme::SettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The signal carries group, key and value; other settings are ignored.
    if (arguments.size() == 3 && arguments[0].toString() == Group && arguments[1].toString() == Key)
        Take(arguments[2]);
}

void DesktopColorScheme::Take(const QVariant& value) {
    const QVariant plain = Unwrapped(value);
    bool number = false;
    const unsigned scheme = plain.toUInt(&number);
    if (!number)
        return;
    // Compared as a scheme, not as a number: with a light GTK theme, going from no value to 2
    // still gives Light, so Changed is not called.
    const ColorScheme before = Current();
    PortalValue_ = scheme;
    if (Current() != before && Changed)
        Changed();
}

} // namespace picturon::ui
