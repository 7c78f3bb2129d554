/*
 * Sorts input by whether a paste is open, a state that markStart resets and several events can
 * end.
 */
#include "frontend/terminal/paste_filter.h"

void PasteFilter::markStart()
{
    pasting_ = true;
    lineEnded_ = false;
    taken_ = 0;
}

void PasteFilter::markEnd()
{
    pasting_ = false;
}

bool PasteFilter::count()
{
    // The character that exceeds the limit ends the paste and is itself judged an ordinary key.
    if (++taken_ > characterLimit) {
        pasting_ = false;
    }
    return pasting_;
}

PasteFilter::Verdict PasteFilter::take(char32_t character, bool keyCode, bool lineInputOpen)
{
    if (!pasting_ || !count()) {
        return Verdict::key;
    }
    if (keyCode) {
        return Verdict::drop;
    }
    if (character == U'\r' || character == U'\n') {
        // Stays set until the next markStart, so pasting "ab", CR, "cd" types only "ab".
        lineEnded_ = true;
        return Verdict::drop;
    }
    if (!lineInputOpen || lineEnded_ || character < 32 || character == 127) {
        return Verdict::drop;
    }
    return Verdict::type;
}

PasteFilter::Verdict PasteFilter::takeSequence()
{
    return pasting_ && count() ? Verdict::drop : Verdict::key;
}
