/*
 * Passes text on to another stream buffer with control bytes and malformed UTF-8 turned into
 * visible \xNN escapes; newline, tab and complete characters go through unchanged. overflow and
 * xsputn both feed put, which holds back the bytes of an unfinished character until it is complete
 * or broken. Whatever is still held at the end is escaped by the destructor, so the target buffer
 * has to outlive this one.
 */
#include "cli/escaped_text.h"

#include <sstream>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

bool writeAll(std::streambuf* to, const char* bytes, std::streamsize count)
{
    return to->sputn(bytes, count) == count;
}

bool writeEscaped(std::streambuf* to, unsigned char byte)
{
    // Four characters without a closing zero, hence the explicit count. Byte 0x1B gives 1 and 11,
    // so \x1b.
    const char escape[4] = {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 15]};
    return writeAll(to, escape, 4);
}

// The length of a UTF-8 character from its first byte, 0 for a byte that
// begins none.
int characterLength(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 2;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    return 0;
}

// Whether `byte` may stand at place `at` (from 1) of a character that begins
// with `first`: a continuation byte, with the ranges that rule out overlong
// forms, surrogates and code points past U+10FFFF.
bool continues(unsigned char first, int at, unsigned char byte)
{
    if (byte < 0x80 || byte > 0xBF) {
        return false;
    }
    if (at != 1) {
        return true;
    }
    switch (first) {
    case 0xE0:
        return byte >= 0xA0;
    case 0xED:
        return byte <= 0x9F;
    case 0xF0:
        return byte >= 0x90;
    case 0xF4:
        return byte <= 0x8F;
    default:
        return true;
    }
}

} // namespace

std::string escapedText(std::string_view text)
{
    std::stringbuf out;
    {
        // The inner scope ends before out is read, because a character cut off at the end of the
        // text reaches out only in the destructor.
        EscapingBuffer escaping(&out);
        escaping.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return out.str();
}

EscapingBuffer::~EscapingBuffer()
{
    escapePending();
    to_->pubsync();
}

bool EscapingBuffer::escapePending()
{
    bool ok = true;
    for (int k = 0; k < pendingCount_; ++k) {
        // The write stands before `&& ok` so that the remaining bytes are still tried after one
        // fails.
        ok = writeEscaped(to_, pending_[k]) && ok;
    }
    pendingCount_ = 0;
    expected_ = 0;
    return ok;
}

bool EscapingBuffer::put(unsigned char byte)
{
    if (pendingCount_ > 0) {
        if (continues(pending_[0], pendingCount_, byte)) {
            pending_[pendingCount_++] = byte;
            if (pendingCount_ < expected_) {
                return true;
            }
            // U+0080 to U+009F are the C1 controls.
            const bool c1 = pending_[0] == 0xC2 && pending_[1] <= 0x9F;
            const int count = pendingCount_;
            if (c1) {
                return escapePending();
            }
            pendingCount_ = 0;
            expected_ = 0;
            return writeAll(to_, reinterpret_cast<const char*>(pending_), count);
        }
        // The broken start is escaped, then the byte is judged afresh below, as it may begin a
        // character itself: E2 41 becomes \xe2A.
        if (!escapePending()) {
            return false;
        }
    }
    if (byte < 0x80) {
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            return writeEscaped(to_, byte);
        }
        return to_->sputc(static_cast<char>(byte)) != traits_type::eof();
    }
    if (const int length = characterLength(byte); length != 0) {
        pending_[0] = byte;
        pendingCount_ = 1;
        expected_ = length;
        return true;
    }
    return writeEscaped(to_, byte);
}

EscapingBuffer::int_type EscapingBuffer::overflow(int_type byte)
{
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
        // End-of-file as argument means there is no byte to write; returning it would report a
        // failure.
        return traits_type::not_eof(byte);
    }
    return put(static_cast<unsigned char>(traits_type::to_char_type(byte))) ? byte : traits_type::eof();
}

std::streamsize EscapingBuffer::xsputn(const char* bytes, std::streamsize count)
{
    for (std::streamsize k = 0; k < count; ++k) {
        if (!put(static_cast<unsigned char>(bytes[k]))) {
            return k;
        }
    }
    return count;
}

int EscapingBuffer::sync()
{
    // Held bytes stay held, so a flush in the middle of a character does not break it into
    // escapes.
    return to_->pubsync();
}
