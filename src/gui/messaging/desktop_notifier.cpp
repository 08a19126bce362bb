// Desktop notices through the freedesktop notification service.
#include "gui/messaging/desktop_notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace velmora {

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

// Asking first keeps a desktop without the service from starting one by activation, and the
// message from waiting for an answer that never comes.
bool DesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!bus_.isConnected()) {
        return false;
    }
    const QDBusConnectionInterface* daemon = bus_.interface();
    if (daemon == nullptr || !daemon->isServiceRegistered(QString::fromLatin1(kService)).value()) {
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
    return bus_.send(call);
}

} // namespace velmora
