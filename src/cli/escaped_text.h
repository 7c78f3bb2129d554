#pragma once
// Text from outside (a file's bytes, a file's name, an argument) in a
// message, made safe for the terminal it is shown on: control bytes (C0
// but the line feed and the tab, DEL, and C1, U+0080 to U+009F) and bytes
// that are no valid UTF-8 are written as \xNN, so nothing in a message can
// move the cursor, change the colours or set the terminal's title. Valid
// UTF-8 passes as it is.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

std::string escapedText(std::string_view text);

// A stream buffer that escapes everything written through it (as
// escapedText does, across writes: a character split between two writes is
// whole) on its way to another.
class EscapingBuffer final : public std::streambuf {
public:
    explicit EscapingBuffer(std::streambuf* to) : to_(to) {}
    ~EscapingBuffer() override;
    EscapingBuffer(const EscapingBuffer&) = delete;
    EscapingBuffer& operator=(const EscapingBuffer&) = delete;

protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool put(unsigned char byte);
    bool escapePending();
    std::streambuf* to_;
    unsigned char pending_[4] = {};
    int pendingCount_ = 0;
    int expected_ = 0; // the length of the character begun in pending_
};
