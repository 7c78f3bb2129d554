#pragma once
// What becomes of text the terminal marks as pasted. A paste types its text
// only into a line being entered, up to its first line end and without
// pressing Enter; anywhere else it would act as keys, and so it does
// nothing. A paste whose end mark never comes (a terminal that lost it, a
// mark typed by hand) ends by itself once no input has come for a while, or
// after more text than any prompt takes, so that keys are not swallowed for
// good. Plain data: no terminal, no clock.

#include <cstddef>

class PasteFilter {
public:
    // How long a paste may pause before its end mark is taken as lost.
    static constexpr int quietLimitMs = 1000;
    // How many characters a paste may carry before the same.
    static constexpr std::size_t characterLimit = 1 << 20;

    enum class Verdict {
        key,  // not inside a paste: an ordinary key
        drop, // inside a paste, and nothing
        type, // inside a paste, typed into the open line
    };

    // The terminal's mark before pasted text, and after it.
    void markStart();
    void markEnd();
    bool pasting() const { return pasting_; }
    // A character (`keyCode` false) or a key the terminal description named
    // (true), with whether a line is being entered.
    Verdict take(char32_t character, bool keyCode, bool lineInputOpen);
    // A whole key sequence inside or outside a paste.
    Verdict takeSequence();
    // How long the key wait may sleep before it reports a pause with
    // inputPaused(): -1 (for ever) outside a paste.
    int waitLimitMs() const { return pasting_ ? quietLimitMs : -1; }
    // No input came within waitLimitMs().
    void inputPaused() { pasting_ = false; }

private:
    bool count();

    bool pasting_ = false;
    bool lineEnded_ = false; // the paste's first line end has passed
    std::size_t taken_ = 0;
};
