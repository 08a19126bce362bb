// Desktop notices reach a stand-in notification service on a private session bus, and nothing
// is sent when no such service runs.
#include "gui/messaging/desktop_notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// A bus of its own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            return;
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(5000)) {
            address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Answers Notify as a notification daemon does and keeps what it was asked to show.
class FakeNotificationService : public QDBusVirtualObject {
public:
    QList<QVariantList> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(DesktopNotifier::kService) ||
            message.member() != QLatin1String("Notify")) {
            return false;
        }
        calls.push_back(message.arguments());
        connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(calls.size()))));
        return true;
    }
};

TEST(DesktopNotifier, ShowsANoticeThroughTheNotificationService) {
    PrivateBus bus;
    if (!bus.running()) {
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps installs it)";
    }
    QDBusConnection server = bus.connect(QStringLiteral("notification-service"));
    FakeNotificationService service;
    ASSERT_TRUE(
        server.registerVirtualObject(QString::fromLatin1(DesktopNotifier::kPath), &service));
    ASSERT_TRUE(server.registerService(QString::fromLatin1(DesktopNotifier::kService)));

    DesktopNotifier notifier(bus.connect(QStringLiteral("station")));
    EXPECT_TRUE(notifier.notify(QStringLiteral("Message from AB1CD-9"), QStringLiteral("Hello")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.calls.isEmpty(); }, 5000));
    EXPECT_EQ(service.calls.size(), 1);
    const QVariantList& args = service.calls[0];
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("Velmora"));
    EXPECT_EQ(args[3].toString(), QStringLiteral("Message from AB1CD-9"));
    EXPECT_EQ(args[4].toString(), QStringLiteral("Hello"));
    EXPECT_EQ(args[7].toInt(), -1); // the service's own time on screen
}

// Without a service the notice is still asked for (nothing waits to learn whether one runs),
// and no service is started for it.
TEST(DesktopNotifier, NothingWithoutANotificationServiceOrABus) {
    PrivateBus bus;
    if (bus.running()) {
        QDBusConnection station = bus.connect(QStringLiteral("lonely station"));
        DesktopNotifier notifier(station);
        EXPECT_TRUE(notifier.notify(QStringLiteral("Message"), QStringLiteral("Hello")));
        EXPECT_FALSE(station.interface()->isServiceRegistered(
            QString::fromLatin1(DesktopNotifier::kService)));
    }
    DesktopNotifier unconnected(QDBusConnection(QStringLiteral("no such bus")));
    EXPECT_FALSE(unconnected.notify(QStringLiteral("Message"), QStringLiteral("Hello")));
}

} // namespace
} // namespace velmora::testing
