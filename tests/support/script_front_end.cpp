/*
 * Plays a queued list of keystrokes into the machine, one per wait, and copies its text or
 * attribute cells into strings that tests can compare.
 */
#include "support/script_front_end.h"

#include "frontend/keystrokes.h"

ScriptFrontEnd& ScriptFrontEnd::type(std::string_view text)
{
    for (char c : text) {
        keys_.push_back(keystrokeForCharacter(static_cast<std::uint8_t>(c)));
    }
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::press(std::uint8_t scanCode)
{
    keys_.push_back(Keystroke{0, scanCode});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::key(Keystroke k)
{
    keys_.push_back(k);
    return *this;
}

bool ScriptFrontEnd::awaitKey(PcModel& pc)
{
    ++waits_;
    // The copy is made before the key goes in, and also at the wait that finds the list empty, so
    // a run of two keys can leave three screens, the last one being the final state.
    screensAtWaits.push_back(screenSnapshot(pc));
    if (next_ >= keys_.size()) {
        return false;
    }
    pushKey(pc, keys_[next_++]);
    return true;
}

std::string screenText(const PcModel& pc, int row, int column, int count)
{
    std::string out;
    // The count is cut at the right edge: column 78 with a count of 5 gives two characters.
    for (int c = column; c < column + count && c < PcModel::columns; ++c) {
        // Outside text mode the characters come from a flat array, where row 2, column 5 is index
        // 165.
        out.push_back(
            static_cast<char>(pc.mode == VideoMode::text80x25
                                  ? pc.characterAt(row, c)
                                  : pc.graphicsCharacters[static_cast<std::size_t>(row * PcModel::columns + c)]));
    }
    return out;
}

std::string screenRow(const PcModel& pc, int row)
{
    return screenText(pc, row, 0, PcModel::columns);
}

std::string attributeRow(const PcModel& pc, int row)
{
    std::string out;
    for (int c = 0; c < PcModel::columns; ++c) {
        out.push_back(static_cast<char>(pc.attributeAt(row, c)));
    }
    return out;
}

std::string screenSnapshot(const PcModel& pc)
{
    std::string out;
    for (int r = 0; r < PcModel::rows; ++r) {
        if (r != 0) {
            out.push_back('\n');
        }
        out += screenRow(pc, r);
    }
    return out;
}
