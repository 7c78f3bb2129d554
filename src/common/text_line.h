#pragma once
// TextLine: a text of at most 80 single-byte characters (code page 437).
// Every text the program builds or reads is one of these; anything longer is
// cut at 80 characters. No heap: the bytes live inside the value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class TextLine {
public:
    static constexpr std::size_t capacity = 80;

    constexpr TextLine() = default;
    // From a literal or any byte run; cut at 80 characters and at a zero byte.
    constexpr TextLine(const char* text) { append(std::string_view(text)); }
    constexpr TextLine(std::string_view text) { append(text); }

    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr const char* data() const { return bytes_; }
    constexpr std::string_view view() const { return {bytes_, length_}; }
    constexpr std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
    constexpr char operator[](std::size_t i) const { return bytes_[i]; }

    constexpr void clear() { length_ = 0; }

    // Appends one byte; returns false (and drops it) when the text is full.
    constexpr bool push(char c)
    {
        if (length_ >= capacity) {
            return false;
        }
        bytes_[length_++] = c;
        return true;
    }
    // Appends up to the zero byte or the 80-character limit.
    constexpr TextLine& append(std::string_view text)
    {
        for (char c : text) {
            if (c == '\0' || !push(c)) {
                break;
            }
        }
        return *this;
    }
    constexpr TextLine& append(const TextLine& other) { return append(other.view()); }
    constexpr TextLine& append(const char* text) { return append(std::string_view(text)); }

    // Characters [from, from + count) as a new text, as far as they exist.
    constexpr TextLine slice(std::size_t from, std::size_t count) const
    {
        TextLine out;
        for (std::size_t i = from; i < length_ && i < from + count; ++i) {
            out.push(bytes_[i]);
        }
        return out;
    }
    // The last `count` characters (the whole text when it is shorter).
    constexpr TextLine last(std::size_t count) const
    {
        return count >= length_ ? *this : slice(length_ - count, count);
    }
    // Pads with blanks on the right up to `width` characters.
    constexpr TextLine& padTo(std::size_t width)
    {
        while (length_ < width && push(' ')) {
        }
        return *this;
    }
    // Removes leading blanks (byte 32 only).
    constexpr TextLine trimmedLeft() const
    {
        std::size_t i = 0;
        while (i < length_ && bytes_[i] == ' ') {
            ++i;
        }
        return slice(i, length_ - i);
    }
    // Removes blanks at both ends.
    constexpr TextLine trimmed() const
    {
        std::size_t end = length_;
        while (end > 0 && bytes_[end - 1] == ' ') {
            --end;
        }
        return slice(0, end).trimmedLeft();
    }
    constexpr bool contains(std::string_view needle) const { return view().find(needle) != std::string_view::npos; }

    friend constexpr bool operator==(const TextLine& a, const TextLine& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const TextLine& a, std::string_view b) { return a.view() == b; }
    friend constexpr bool operator==(const TextLine& a, const char* b) { return a.view() == std::string_view(b); }

private:
    char bytes_[capacity] = {};
    std::size_t length_ = 0;
};

inline TextLine operator+(TextLine a, const TextLine& b)
{
    return a.append(b);
}

// A text of one or more of the digits 0 to 9 and nothing else.
constexpr bool allDigits(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Text without the blanks, tabs and carriage returns around it.
constexpr std::string_view trimmedText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first line of `text` no wider than `width`, cut at its last blank that
// fits (or at `width` where there is none): taken from `text` with the blanks
// after it, so the next call gives the next line. Empty once `text` is.
constexpr std::string_view takeWrappedLine(std::string_view& text, std::size_t width)
{
    std::size_t cut = text.size();
    if (cut > width) {
        const std::size_t blank = text.rfind(' ', width);
        cut = blank == std::string_view::npos || blank == 0 ? width : blank;
    }
    const std::string_view line = text.substr(0, cut);
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return line;
}
