// The one way a received frame goes, from the radio or from APRS-IS.
#pragma once

#include "core/link/agw_frame.h"
#include "core/station/heard_through.h"

#include <QObject>
#include <functional>

namespace velmora {

class AprsIsLink;
class EngineLink;

// Each frame reaches its consumers in this order, whichever link it came from: reception records
// it in the tables, the traffic window shows its line, then the history keeps what reception
// recorded (it tags the positions reception has just added with where they were heard).
struct FrameConsumers {
    using Consumer = std::function<void(const AgwFrame&, HeardThrough)>;
    Consumer record;
    Consumer show;
    Consumer keep;
};

class FrameDispatcher : public QObject {
    Q_OBJECT
public:
    FrameDispatcher(FrameConsumers consumers, QObject* parent = nullptr);

    // Frames from `link` are heard through the radio, those from `internet` through APRS-IS.
    void listenTo(EngineLink& link);
    void listenTo(AprsIsLink& internet);

    void dispatch(const AgwFrame& frame, HeardThrough through);

private:
    FrameConsumers consumers_;
};

} // namespace velmora
