// The one way a received frame goes, from the radio or from APRS-IS.
#include "gui/app/frame_dispatcher.h"

#include "gui/link/aprs_is_link.h"
#include "gui/link/engine_link.h"

namespace velmora {

FrameDispatcher::FrameDispatcher(FrameConsumers consumers, QObject* parent)
    : QObject(parent), consumers_(std::move(consumers)) {}

void FrameDispatcher::listenTo(EngineLink& link) {
    // `this` is the connection's context, so frames stop arriving once the dispatcher is
    // destroyed.
    connect(&link, &EngineLink::frameReceived, this,
            [this](const AgwFrame& frame) { dispatch(frame, HeardThrough::Radio); });
}

void FrameDispatcher::listenTo(AprsIsLink& internet) {
    connect(&internet, &AprsIsLink::frameReceived, this,
            [this](const AgwFrame& frame) { dispatch(frame, HeardThrough::Internet); });
}

// The order is fixed whatever the link: keep tags the positions that record has just added, so it
// must run after record.
void FrameDispatcher::dispatch(const AgwFrame& frame, HeardThrough through) {
    consumers_.record(frame, through);
    consumers_.show(frame, through);
    consumers_.keep(frame, through);
}

} // namespace velmora
