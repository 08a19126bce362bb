// Desktop notices through the freedesktop notification service on the session bus.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace velmora {

class DesktopNotifier {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    // Shows a notice, without waiting for the bus or the service to answer. False, and nothing
    // shown, when there is no session bus; nothing is shown either when no notification service
    // runs on it.
    bool notify(const QString& summary, const QString& body);

private:
    QDBusConnection bus_;
};

} // namespace velmora
