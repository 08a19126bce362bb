// The first start's connection test against a real Direwolf: its AGW port answers the version
// request, its KISS port takes the connection.
#include "direwolf_harness.h"
#include "gui/link/engine_probe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QString probeOutcome(EngineKind kind, std::uint16_t port) {
    EngineProbe probe;
    QSignalSpy finished(&probe, &EngineProbe::finished);
    probe.probe(kind, QStringLiteral("127.0.0.1"), port);
    if (!finished.wait(EngineProbe::kAnswerMilliseconds + 2000)) {
        return QStringLiteral("(no outcome)");
    }
    return finished.at(0).at(0).toString();
}

// Direwolf 1.6 answers the version request with AGWPE's 2005.127, which is not shown.
TEST(EngineProbeWithDirewolf, FindsTheAgwPortWithoutAFalseVersionAndFindsTheKissPort) {
    e2e::DirewolfEngine engine;
    EXPECT_EQ(probeOutcome(EngineKind::Agw, engine.agwPort()).toStdString(),
              "Connected: AGW engine");
    EXPECT_EQ(
        probeOutcome(EngineKind::Kiss, engine.kissPort()),
        QStringLiteral("Connected: a KISS TNC answers at 127.0.0.1:%1").arg(engine.kissPort()));
}

} // namespace
} // namespace velmora
