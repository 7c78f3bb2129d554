#pragma once
// A front end for tests: keys come from a list, one per wait, and the run
// ends when they run out, so a test can never hang. The screen stays in the
// machine for inspection; every wait also keeps a copy of the text screen.

#include <string>
#include <string_view>
#include <vector>

#include "frontend/front_end.h"

// It is the tests' speaker too: it lists every tone.
class ScriptFrontEnd : public FrontEnd, public Speaker {
public:
    ScriptFrontEnd() = default;
    explicit ScriptFrontEnd(std::vector<Keystroke> keys) : keys_(std::move(keys)) {}

    // Typing helpers: characters as a terminal's typed keys ('\r' or '\n'
    // Enter, '\b' or '\x7f' Backspace, '\x1b' Esc, '\t' Tab), and keys
    // without a character by their scan code.
    ScriptFrontEnd& type(std::string_view text);
    ScriptFrontEnd& press(std::uint8_t scanCode);
    ScriptFrontEnd& key(Keystroke k);

    bool awaitKey(PcModel& pc) override;
    void tone(const ToneRequest& request) override { tones.push_back(request); }

    std::size_t keysLeft() const { return keys_.size() - next_; }
    std::size_t waits() const { return waits_; }

    std::vector<ToneRequest> tones;
    // The visible text screen as it stood at each wait (80 x 25 characters).
    std::vector<std::string> screensAtWaits;

private:
    std::vector<Keystroke> keys_;
    std::size_t next_ = 0;
    std::size_t waits_ = 0;
};

// Inspection helpers for tests.
std::string screenRow(const PcModel& pc, int row); // 80 characters
std::string screenText(const PcModel& pc, int row, int column, int count);
std::string attributeRow(const PcModel& pc, int row); // the 80 attribute bytes
std::string screenSnapshot(const PcModel& pc);        // rows joined by '\n'
