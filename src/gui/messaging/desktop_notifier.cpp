// Desktop notices through the freedesktop notification service.
#include "gui/messaging/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace velmora {

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

// Nothing here waits for the bus: a bus that accepts and never answers must not hold the window.
// The notice does not start a notification service by activation; without one running, the bus
// answers it with an error nobody waits for.
bool DesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!bus_.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("velmora"));
    call << QStringLiteral("Velmora") << 0U << QStringLiteral("velmora") << summary << body
         << QStringList() << hints << -1;
    call.setAutoStartService(false);
    bus_.asyncCall(call);
    return true;
}

} // namespace velmora
