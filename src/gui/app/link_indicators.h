// The engine's and the internet's connection shown at the end of the main window's status bar.
#pragma once

class QStatusBar;

namespace velmora {

class AprsIsLink;
class EngineLink;
class StatusLine;

// The engine's state, address and version, always shown; what the engine link says of a change
// also passes on `line`. The internet's indicator shows while the internet source is on.
void addLinkIndicators(QStatusBar& bar, EngineLink& engine, AprsIsLink& internet, StatusLine& line);

} // namespace velmora
