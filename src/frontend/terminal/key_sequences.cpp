#include "frontend/terminal/key_sequences.h"

#include <cstdint>
#include <cstring>

#include "frontend/keystrokes.h"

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
    {"", 'A', scan::up},
    {"", 'B', scan::down},
    {"", 'C', scan::right},
    {"", 'D', scan::left},
    {"", 'H', scan::home},
    {"", 'F', scan::end},
    {"1", '~', scan::home},
    {"2", '~', scan::insert},
    {"3", '~', scan::del},
    {"4", '~', scan::end},
    {"5", '~', scan::pageUp},
    {"6", '~', scan::pageDown},
    {"7", '~', scan::home},
    {"8", '~', scan::end},
    {"11", '~', scan::f1},
    {"12", '~', scan::f1 + 1},
    {"13", '~', scan::f1 + 2},
    {"14", '~', scan::f1 + 3},
    {"15", '~', scan::f1 + 4},
    {"17", '~', scan::f1 + 5},
    {"18", '~', scan::f1 + 6},
    {"19", '~', scan::f1 + 7},
    {"20", '~', scan::f1 + 8},
    {"21", '~', scan::f1 + 9},
    {"[A", '\0', scan::f1},
    {"[B", '\0', scan::f1 + 1},
    {"[C", '\0', scan::f1 + 2},
    {"[D", '\0', scan::f1 + 3},
    {"[E", '\0', scan::f1 + 4},
    // The keyboard protocol's F1, F2 and F4 (its F3 is 13~, as above).
    {"", 'P', scan::f1},
    {"", 'Q', scan::f1 + 1},
    {"", 'S', scan::f1 + 3},
};
constexpr KnownSequence ss3Keys[] = {
    {"", 'A', scan::up},     {"", 'B', scan::down},   {"", 'C', scan::right}, {"", 'D', scan::left},
    {"", 'H', scan::home},   {"", 'F', scan::end},    {"", 'P', scan::f1},    {"", 'Q', scan::f1 + 1},
    {"", 'R', scan::f1 + 2}, {"", 'S', scan::f1 + 3},
};

// The keyboard protocol's own numbers for the keypad's keys (CSI code u),
// as the keys they stand for; a character of 0 means a scan code alone.
struct KeypadKey {
    std::uint32_t code;
    std::uint8_t character;
    std::uint8_t scanCode;
};
constexpr KeypadKey keypadKeys[] = {
    {57399, '0', 0},
    {57400, '1', 0},
    {57401, '2', 0},
    {57402, '3', 0},
    {57403, '4', 0},
    {57404, '5', 0},
    {57405, '6', 0},
    {57406, '7', 0},
    {57407, '8', 0},
    {57408, '9', 0},
    {57409, '.', 0},
    {57410, '/', 0},
    {57411, '*', 0},
    {57412, '-', 0},
    {57413, '+', 0},
    {57414, 13, scan::enter},
    {57415, '=', 0},
    {57417, 0, scan::left},
    {57418, 0, scan::right},
    {57419, 0, scan::up},
    {57420, 0, scan::down},
    {57421, 0, scan::pageUp},
    {57422, 0, scan::pageDown},
    {57423, 0, scan::home},
    {57424, 0, scan::end},
    {57425, 0, scan::insert},
    {57426, 0, scan::del},
};

// The protocol's modifier bits, less one, as it sends them.
constexpr unsigned shiftBit = 1;
constexpr unsigned controlBit = 4;
// Caps Lock and Num Lock change nothing here.
constexpr unsigned lockBits = 64 | 128;

// Reads a decimal number at `at`, moving past it; nothing there gives
// `otherwise`.
std::uint32_t number(const char* text, std::size_t length, std::size_t& at, std::uint32_t otherwise)
{
    if (at >= length || text[at] < '0' || text[at] > '9') {
        return otherwise;
    }
    std::uint32_t value = 0;
    while (at < length && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        if (value > 0x10FFFF) {
            return 0;
        }
    }
    return value;
}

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
        // A control string (OSC, DCS, APC, PM, SOS): a terminal's answer
        // that came late. Taken whole, up to its terminator.
        if (c == U']' || c == U'P' || c == U'_' || c == U'^' || c == U'X') {
            state_ = State::string;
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
    case State::string:
        if (c == 7 || c == 0x9C) {
            state_ = State::done;
            return Result::ignored;
        }
        state_ = c == 27 ? State::stringEscape : State::string;
        return Result::more;
    case State::stringEscape:
        // ESC \ ends it; an Esc with anything else inside is not an answer.
        state_ = c == U'\\' ? State::done : State::string;
        return state_ == State::done ? Result::ignored : Result::more;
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
    const auto exactly = [&](const char* params) {
        return std::strlen(params) == paramCount_ && std::memcmp(params, params_, paramCount_) == 0;
    };
    if (csi && final == '~' && exactly("200")) {
        return Result::pasteStart;
    }
    if (csi && final == '~' && exactly("201")) {
        return Result::pasteEnd;
    }
    if (csi && final == 'u') {
        return protocolKey();
    }
    // The legacy forms with a modifier field that says none (1, or only a
    // lock key), as the keyboard protocol may send them.
    std::size_t length = paramCount_;
    if (length >= 3 && params_[0] == '1' && params_[1] == ';') {
        std::size_t at = 2;
        const std::uint32_t modifiers = number(params_, paramCount_, at, 0);
        if (at == paramCount_ && modifiers >= 1 && ((modifiers - 1) & ~lockBits) == 0) {
            length = 0;
        }
    }
    const auto matches = [&](const char* params) {
        return std::strlen(params) == length && std::memcmp(params, params_, length) == 0;
    };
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

// CSI code[:alternates] [; modifiers[:event] [; text]] u
KeySequenceReader::Result KeySequenceReader::protocolKey()
{
    std::size_t at = 0;
    const std::uint32_t code = number(params_, paramCount_, at, 0);
    while (at < paramCount_ && params_[at] == ':') { // the shifted and base keys
        ++at;
        number(params_, paramCount_, at, 0);
    }
    std::uint32_t modifiers = 1;
    if (at < paramCount_ && params_[at] == ';') {
        ++at;
        modifiers = number(params_, paramCount_, at, 1);
        if (at < paramCount_ && params_[at] == ':') { // a press, a repeat or a release
            ++at;
            if (number(params_, paramCount_, at, 1) == 3) {
                return Result::ignored;
            }
        }
    }
    if (code == 0 || modifiers == 0 || (at < paramCount_ && params_[at] != ';')) {
        return Result::ignored;
    }
    const unsigned held = (modifiers - 1) & ~lockBits;
    if (held == controlBit && (code == 'c' || code == 'z')) {
        return code == 'c' ? Result::interrupt : Result::suspend;
    }
    if (held == controlBit && code >= 'a' && code <= 'z') {
        // Ctrl with a letter, as the control character the legacy keyboard
        // sends for it.
        key_ = keystrokeForCharacter(static_cast<std::uint8_t>(code - 'a' + 1));
        return Result::key;
    }
    if (held != 0 && held != shiftBit) {
        return Result::ignored;
    }
    for (const KeypadKey& keypad : keypadKeys) {
        if (keypad.code == code) {
            key_ = keypad.character != 0 ? keystrokeForCharacter(keypad.character) : Keystroke{0, keypad.scanCode};
            return held == 0 ? Result::key : Result::ignored;
        }
    }
    // Esc, Enter, Tab and Backspace as the protocol may send them, and the
    // ASCII characters; Shift is part of a character already.
    if (code == 27 || code == 13 || code == 9 || code == 127 || code == 8) {
        if (held != 0) {
            return Result::ignored;
        }
        key_ = keystrokeForCharacter(static_cast<std::uint8_t>(code));
        return Result::key;
    }
    if (code >= 32 && code < 127) {
        key_ = keystrokeForCharacter(static_cast<std::uint8_t>(code));
        return Result::key;
    }
    return Result::ignored;
}
