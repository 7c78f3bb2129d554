#include "frontend/terminal/key_sequences.h"

#include <cstring>

namespace {

struct KnownSequence {
    const char* params; // what comes between the introducer and the final
    char final;
    std::uint8_t scanCode;
};

// The unmodified keys as xterm, the VT220, rxvt and the Linux console send
// them in either cursor key mode, where the terminal description names
// another form (TERM set for one terminal, used in another).
constexpr KnownSequence csiKeys[] = {
    {"", 'A', scan::up},        {"", 'B', scan::down},      {"", 'C', scan::right},     {"", 'D', scan::left},
    {"", 'H', scan::home},      {"", 'F', scan::end},       {"1", '~', scan::home},     {"2", '~', scan::insert},
    {"3", '~', scan::del},      {"4", '~', scan::end},      {"5", '~', scan::pageUp},   {"6", '~', scan::pageDown},
    {"7", '~', scan::home},     {"8", '~', scan::end},      {"11", '~', scan::f1},      {"12", '~', scan::f1 + 1},
    {"13", '~', scan::f1 + 2},  {"14", '~', scan::f1 + 3},  {"15", '~', scan::f1 + 4},  {"17", '~', scan::f1 + 5},
    {"18", '~', scan::f1 + 6},  {"19", '~', scan::f1 + 7},  {"20", '~', scan::f1 + 8},  {"21", '~', scan::f1 + 9},
    {"[A", '\0', scan::f1},     {"[B", '\0', scan::f1 + 1}, {"[C", '\0', scan::f1 + 2}, {"[D", '\0', scan::f1 + 3},
    {"[E", '\0', scan::f1 + 4},
};
constexpr KnownSequence ss3Keys[] = {
    {"", 'A', scan::up},     {"", 'B', scan::down},   {"", 'C', scan::right}, {"", 'D', scan::left},
    {"", 'H', scan::home},   {"", 'F', scan::end},    {"", 'P', scan::f1},    {"", 'Q', scan::f1 + 1},
    {"", 'R', scan::f1 + 2}, {"", 'S', scan::f1 + 3},
};

bool isParameter(char32_t c)
{
    return c >= 0x20 && c <= 0x3F;
}

bool isFinal(char32_t c)
{
    return c >= 0x40 && c <= 0x7E;
}

} // namespace

void KeySequenceReader::begin()
{
    state_ = State::afterEscape;
    paramCount_ = 0;
    overlong_ = false;
    mouseBytes_ = 0;
}

KeySequenceReader::Result KeySequenceReader::feed(char32_t c)
{
    switch (state_) {
    case State::afterEscape:
        if (c == U'[') {
            state_ = State::csi;
            return Result::more;
        }
        if (c == U'O') {
            state_ = State::ss3;
            return Result::more;
        }
        // Alt with a character, or Esc and Esc: one key, and not one the
        // PC had.
        state_ = State::done;
        return Result::ignored;
    case State::csi:
    case State::ss3:
        // The Linux console's F1-F5 are CSI [ and a letter.
        if (state_ == State::csi && paramCount_ == 1 && params_[0] == '[' && c >= U'A' && c <= U'E') {
            params_[paramCount_++] = static_cast<char>(c);
            final_ = '\0';
            return finish();
        }
        if (state_ == State::csi && paramCount_ == 0 && c == U'M') {
            // An old-style mouse report: three raw bytes follow.
            state_ = State::mouse;
            mouseBytes_ = 3;
            return Result::more;
        }
        if (isParameter(c) || (state_ == State::csi && paramCount_ == 0 && c == U'[')) {
            if (paramCount_ < paramCapacity) {
                params_[paramCount_++] = static_cast<char>(c);
            } else {
                overlong_ = true;
            }
            return Result::more;
        }
        if (isFinal(c)) {
            final_ = static_cast<char>(c);
            return finish();
        }
        // A control character inside a sequence: it was cut short.
        state_ = State::done;
        return Result::ignored;
    case State::mouse:
        if (--mouseBytes_ > 0) {
            return Result::more;
        }
        state_ = State::done;
        return Result::ignored;
    case State::done:
        break;
    }
    return Result::ignored;
}

KeySequenceReader::Result KeySequenceReader::timedOut()
{
    const State was = state_;
    state_ = State::done;
    return was == State::afterEscape ? Result::loneEscape : Result::ignored;
}

KeySequenceReader::Result KeySequenceReader::finish()
{
    const bool csi = state_ == State::csi;
    state_ = State::done;
    if (overlong_) {
        return Result::ignored;
    }
    const char final = final_;
    const auto matches = [&](const char* params) {
        return std::strlen(params) == paramCount_ && std::memcmp(params, params_, paramCount_) == 0;
    };
    if (csi && final == '~' && matches("200")) {
        return Result::pasteStart;
    }
    if (csi && final == '~' && matches("201")) {
        return Result::pasteEnd;
    }
    const auto lookUp = [&](const auto& table) {
        for (const KnownSequence& known : table) {
            if (known.final == final && matches(known.params)) {
                key_ = Keystroke{0, known.scanCode};
                return Result::key;
            }
        }
        return Result::ignored;
    };
    return csi ? lookUp(csiKeys) : lookUp(ss3Keys);
}
