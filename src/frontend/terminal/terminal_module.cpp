/*
 * Adapts the terminal front end to the table of plain function pointers that pbond fetches through
 * one exported C symbol, so that start() probes, builds and starts the front end and hands it over
 * as a raw pointer, which the caller must later give to destroy().
 */
#include "frontend/terminal/terminal_module.h"

#include <memory>

#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_probe.h"
#include "frontend/terminal/terminal_signals.h"

namespace {

FrontEnd* start(int themeColours, std::string& fault)
{
    // What the terminal is and can do, or why pbond cannot use it.
    const TerminalProbe probe = probeTerminal();
    if (probe.fault != TerminalFault::none) {
        fault = terminalFaultText(probe.fault, probe.capabilities.type);
        return nullptr;
    }
    auto frontEnd = std::make_unique<TerminalFrontEnd>();
    if (themeColours >= 0) {
        frontEnd->useThemeColours(themeColours == 1);
    }
    if (!frontEnd->start(probe)) {
        fault = terminalFaultText(TerminalFault::noDescription, probe.capabilities.type);
        return nullptr;
    }
    return frontEnd.release();
}

void stop(FrontEnd* frontEnd)
{
    static_cast<TerminalFrontEnd*>(frontEnd)->stop();
}

void destroy(FrontEnd* frontEnd)
{
    delete static_cast<TerminalFrontEnd*>(frontEnd);
}

// Filled by position: stop and destroy have the same type, so swapping them would still compile.
constexpr TerminalModule module{start, stop, pendingStopSignal, destroy};

} // namespace

extern "C" __attribute__((visibility("default"))) const TerminalModule* pbondTerminalModule()
{
    return &module;
}
