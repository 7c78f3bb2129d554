#pragma once
// What follows an Esc from the terminal. ncurses turns the sequences its
// terminal description lists into key codes; anything else (Ctrl or Shift
// with a key, focus reports, mouse reports, the marks around a paste, Alt
// with a character, a terminal's late answer to a query) it hands over as an
// Esc and the characters after it, which the screens would take for Esc and
// typed keys. The reader takes the whole sequence as one key: the common
// keys it knows, in the legacy forms and in the progressive keyboard
// protocol's (CSI u, where Esc itself is CSI 27 u), the paste marks, and
// everything else to be ignored. A lone Esc is one that nothing follows
// within the escape delay. Plain data: no terminal, no allocation.

#include <cstddef>
#include <optional>

#include "pc/pc_model.h"

class KeySequenceReader {
public:
    enum class Result {
        more,       // feed the next character (or timedOut if none comes)
        loneEscape, // the Esc key itself
        key,        // a key the PC had: key()
        pasteStart, // the terminal's mark before pasted text
        pasteEnd,   // and after it
        interrupt,  // Ctrl-C as the keyboard protocol sends it, not as SIGINT
        suspend,    // Ctrl-Z, likewise instead of SIGTSTP
        ignored,    // a whole sequence that means nothing here
    };

    // An Esc has been read.
    void begin();
    // The next character after it, as soon as it came.
    Result feed(char32_t c);
    // Nothing more came within the escape delay.
    Result timedOut();
    Keystroke key() const { return key_; }

private:
    enum class State { afterEscape, csi, ss3, mouse, string, stringEscape, done };
    Result finish();
    Result protocolKey();

    State state_ = State::done;
    // The parameter and intermediate characters of a CSI or SS3 sequence;
    // longer ones are kept only as long.
    static constexpr std::size_t paramCapacity = 16;
    char params_[paramCapacity]{};
    std::size_t paramCount_ = 0;
    bool overlong_ = false;
    int mouseBytes_ = 0;
    char final_ = 0;
    Keystroke key_{};
};
