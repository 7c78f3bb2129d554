/*
 * Carries out the screen, keyboard and speaker services on a machine held in memory. Screen calls
 * branch on the video mode: text mode keeps character and attribute pairs in video memory, while
 * graphics mode keeps text in two layers beside the pixel plane. teletype builds on the cell
 * write, the scroll and the beep, and moves the cursor itself. Changes to screen or cursor raise
 * the revision through touch, which the key and tone functions do not call. Keys pass through a
 * ring queue, oldest first.
 */
#include "pc/pc_model.h"

#include <algorithm>

namespace {

void touch(PcModel& pc)
{
    ++pc.revision;
}

void scrollGraphicsUp(PcModel& pc)
{
    // One text row of pixels: 14 lines of 640, or 8960 bytes.
    constexpr int band = PcModel::cellPixelHeight * PcModel::pixelWidth;
    std::copy(pc.pixels.begin() + band, pc.pixels.end(), pc.pixels.begin());
    std::fill(pc.pixels.end() - band, pc.pixels.end(), std::uint8_t{0});
    // The text layers move up by one row of cells together with the pixels, so that characters and
    // drawing stay aligned.
    for (auto* layer : {&pc.graphicsCharacters, &pc.graphicsColours}) {
        std::copy(layer->begin() + PcModel::columns, layer->end(), layer->begin());
        std::fill(layer->end() - PcModel::columns, layer->end(), std::uint8_t{0});
    }
}

} // namespace

void setVideoMode(PcModel& pc, VideoMode mode)
{
    pc.mode = mode;
    if (mode == VideoMode::text80x25) {
        // Only the 4000 visible bytes are blanked; memory beyond the page keeps its content, and
        // so do the graphics planes until graphics mode is set again.
        for (std::size_t i = 0; i < PcModel::visibleBytes; i += 2) {
            pc.video[i] = ' ';
            pc.video[i + 1] = 7;
        }
    } else {
        pc.pixels.fill(0);
        pc.graphicsCharacters.fill(0);
        pc.graphicsColours.fill(0);
    }
    pc.cursorRow = 0;
    pc.cursorColumn = 0;
    touch(pc);
}

void setCursor(PcModel& pc, int row, int column)
{
    // There is no range check because a row past the screen is how the cursor is hidden; code that
    // writes at the cursor has to check the position itself.
    pc.cursorRow = row;
    pc.cursorColumn = column;
    touch(pc);
}

void writeVideo(PcModel& pc, std::size_t offset, std::uint8_t value)
{
    if (offset < pc.video.size()) {
        pc.video[offset] = value;
        touch(pc);
    }
}

void writeCharacterAttribute(PcModel& pc, std::uint8_t character, std::uint8_t attribute)
{
    const int row = pc.cursorRow;
    const int column = pc.cursorColumn;
    if (row < 0 || row >= PcModel::rows || column < 0 || column >= PcModel::columns) {
        return;
    }
    if (pc.mode == VideoMode::text80x25) {
        pc.video[cellOffset(row, column)] = character;
        pc.video[cellOffset(row, column) + 1] = attribute;
    } else {
        const auto cell = static_cast<std::size_t>(row * PcModel::columns + column);
        pc.graphicsCharacters[cell] = character;
        // Only the low four bits, the foreground, are kept: attribute 31 (16 + 15) is stored as
        // 15.
        pc.graphicsColours[cell] = static_cast<std::uint8_t>(attribute & 15);
    }
    touch(pc);
}

void scrollUp(PcModel& pc, std::uint8_t fillAttribute)
{
    // Graphics mode takes no notice of fillAttribute: its new bottom row is filled with 0.
    if (pc.mode != VideoMode::text80x25) {
        scrollGraphicsUp(pc);
        touch(pc);
        return;
    }
    constexpr std::size_t rowBytes = 2 * PcModel::columns;
    std::copy(pc.video.begin() + rowBytes, pc.video.begin() + PcModel::visibleBytes, pc.video.begin());
    for (std::size_t i = PcModel::visibleBytes - rowBytes; i < PcModel::visibleBytes; i += 2) {
        pc.video[i] = ' ';
        pc.video[i + 1] = fillAttribute;
    }
    touch(pc);
}

void teletype(PcModel& pc, std::uint8_t character)
{
    const auto lineFeed = [&pc] {
        // Rows above the last step down and the last row scrolls under a cursor that stays put; a
        // hidden cursor, at row 25 or more, does neither.
        if (pc.cursorRow < PcModel::rows - 1) {
            ++pc.cursorRow;
        } else if (pc.cursorRow == PcModel::rows - 1) {
            // The new bottom row takes the attribute of the cell at the cursor.
            const int column = std::clamp(pc.cursorColumn, 0, PcModel::columns - 1);
            scrollUp(pc, pc.attributeAt(PcModel::rows - 1, column));
        }
    };
    switch (character) {
    case 13:
        pc.cursorColumn = 0;
        break;
    case 10:
        lineFeed();
        break;
    case 8:
        if (pc.cursorColumn > 0) {
            --pc.cursorColumn;
        }
        break;
    case 7:
        requestBeep(pc);
        break;
    default: {
        const bool onScreen = pc.cursorRow >= 0 && pc.cursorRow < PcModel::rows && pc.cursorColumn >= 0 &&
                              pc.cursorColumn < PcModel::columns;
        if (onScreen) {
            const std::uint8_t attribute =
                pc.mode == VideoMode::text80x25 ? pc.attributeAt(pc.cursorRow, pc.cursorColumn) : std::uint8_t{15};
            writeCharacterAttribute(pc, character, attribute);
        }
        // A character in column 79 brings the count to 80, so the cursor wraps at once, and on the
        // bottom row the screen scrolls. The column is reset first, so the fill attribute then
        // comes from column 0.
        if (++pc.cursorColumn >= PcModel::columns) {
            pc.cursorColumn = 0;
            lineFeed();
        }
        break;
    }
    }
    touch(pc);
}

void clearWindow(PcModel& pc, std::uint8_t attribute)
{
    if (pc.mode == VideoMode::text80x25) {
        for (std::size_t i = 0; i < PcModel::visibleBytes; i += 2) {
            pc.video[i] = ' ';
            pc.video[i + 1] = attribute;
        }
    } else {
        // The plane takes the background colour, the attribute's high four bits: 23 (16 + 7) fills
        // it with colour 1.
        pc.pixels.fill(static_cast<std::uint8_t>((attribute >> 4) & 15));
        pc.graphicsCharacters.fill(0);
        pc.graphicsColours.fill(0);
    }
    touch(pc);
}

void plotPixel(PcModel& pc, int x, int y, std::uint8_t colour)
{
    if (pc.mode != VideoMode::graphics640x350 || x < 0 || x >= PcModel::pixelWidth || y < 0 ||
        y >= PcModel::pixelHeight) {
        return;
    }
    pc.pixels[static_cast<std::size_t>(y * PcModel::pixelWidth + x)] = static_cast<std::uint8_t>(colour & 15);
    touch(pc);
}

std::uint8_t pixelAt(const PcModel& pc, int x, int y)
{
    // Unlike plotPixel this does not check its position: the caller must keep x within 0 to 639
    // and y within 0 to 349.
    return pc.pixels[static_cast<std::size_t>(y * PcModel::pixelWidth + x)];
}

bool pushKey(PcModel& pc, Keystroke key)
{
    if (pc.queueCount == PcModel::queueCapacity) {
        return false;
    }
    // The free slot lies queueCount places after the head, wrapped round: head 14 with 3 keys
    // waiting gives 17, which is slot 1.
    pc.queue[(pc.queueHead + pc.queueCount) % PcModel::queueCapacity] = key;
    ++pc.queueCount;
    return true;
}

bool keyWaiting(const PcModel& pc)
{
    return pc.queueCount != 0;
}

Keystroke takeKey(PcModel& pc)
{
    const Keystroke key = pc.queue[pc.queueHead];
    pc.queueHead = (pc.queueHead + 1) % PcModel::queueCapacity;
    // The count is unsigned, so taking from an empty queue would wrap it and keyWaiting would
    // report keys that do not exist.
    --pc.queueCount;
    return key;
}

void flushKeys(PcModel& pc)
{
    pc.queueHead = 0;
    pc.queueCount = 0;
}

namespace {

void sendTone(PcModel& pc, const ToneRequest& request)
{
    // The request is recorded before it is passed on, so the count and last tone are right even
    // without a speaker.
    ++pc.toneCount;
    pc.lastTone = request;
    if (pc.speaker != nullptr) {
        pc.speaker->tone(request);
    }
}

} // namespace

void requestTone(PcModel& pc, std::int16_t halfPeriod, std::int16_t cycles)
{
    sendTone(pc, ToneRequest{halfPeriod, cycles, false});
}

void requestBeep(PcModel& pc)
{
    // The flag tells the beep apart from a requestTone call with the same two numbers.
    sendTone(pc, ToneRequest{400, 10, true});
}
