/*
 * Keeps a text picture current by redrawing only what differs from the last one. drawTextChanges()
 * compares the model with the remembered ShownText, narrows the differences to one span of columns
 * for each row, draws those cells and returns them as pixel rectangles. It ends with
 * noteShownText(), so that the next call compares against this picture. The caller must first have
 * drawn a whole text frame and noted it, as neither shown.valid nor the frame's size is checked
 * here.
 */
#include "frontend/window/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int cellWidth = textFrameWidth / PcModel::columns;
constexpr int cellHeight = textFrameHeight / PcModel::rows;

bool cursorShownOn(const PcModel& pc, bool cursorOn)
{
    // A cursor outside the grid counts as not shown, which keeps the row and column given to
    // mark() within the arrays.
    return cursorOn && !pc.cursorHidden() && pc.cursorRow >= 0 && pc.cursorRow < PcModel::rows &&
           pc.cursorColumn >= 0 && pc.cursorColumn < PcModel::columns;
}

} // namespace

void noteShownText(const PcModel& pc, bool cursorOn, ShownText& shown)
{
    std::memcpy(shown.cells.data(), pc.video.data(), shown.cells.size());
    shown.cursorShown = cursorShownOn(pc, cursorOn);
    shown.cursorRow = pc.cursorRow;
    shown.cursorColumn = pc.cursorColumn;
    shown.valid = true;
}

TextChanges drawTextChanges(const PcModel& pc, const VgaFont& textFont, bool cursorOn, ShownText& shown, Frame& frame)
{
    // Each row's first and one past its last changed column.
    std::array<int, PcModel::rows> first{};
    std::array<int, PcModel::rows> end{};
    // With first at the right edge and end at 0, an untouched row has from >= to and is skipped
    // below.
    first.fill(PcModel::columns);
    const auto mark = [&](int row, int column) {
        first[static_cast<std::size_t>(row)] = std::min(first[static_cast<std::size_t>(row)], column);
        end[static_cast<std::size_t>(row)] = std::max(end[static_cast<std::size_t>(row)], column + 1);
    };
    for (int row = 0; row < PcModel::rows; ++row) {
        const std::size_t at = cellOffset(row, 0);
        constexpr std::size_t rowBytes = 2 * PcModel::columns;
        if (std::memcmp(shown.cells.data() + at, pc.video.data() + at, rowBytes) == 0) {
            continue;
        }
        for (int column = 0; column < PcModel::columns; ++column) {
            const std::size_t cell = at + 2 * static_cast<std::size_t>(column);
            if (shown.cells[cell] != pc.video[cell] || shown.cells[cell + 1] != pc.video[cell + 1]) {
                mark(row, column);
            }
        }
    }
    const bool cursorShown = cursorShownOn(pc, cursorOn);
    const bool cursorMoved = shown.cursorRow != pc.cursorRow || shown.cursorColumn != pc.cursorColumn;
    if (shown.cursorShown && (!cursorShown || cursorMoved)) {
        mark(shown.cursorRow, shown.cursorColumn);
    }
    if (cursorShown && (!shown.cursorShown || cursorMoved)) {
        mark(pc.cursorRow, pc.cursorColumn);
    }

    TextChanges changes;
    for (int row = 0; row < PcModel::rows; ++row) {
        const int from = first[static_cast<std::size_t>(row)];
        const int to = end[static_cast<std::size_t>(row)];
        if (from >= to) {
            continue;
        }
        for (int column = from; column < to; ++column) {
            renderTextCell(pc, textFont, cursorOn, row, column, frame);
        }
        // Changes in columns 3 to 5 of row 2 give from 3 and to 6: x 27, y 32, 27 wide and 16
        // high. Unchanged cells between two changed ones are included.
        const FrameRect rect{from * cellWidth, row * cellHeight, (to - from) * cellWidth, cellHeight};
        FrameRect* last = changes.count > 0 ? &changes.rects[static_cast<std::size_t>(changes.count - 1)] : nullptr;
        if (last != nullptr && last->x == rect.x && last->width == rect.width && last->y + last->height == rect.y) {
            last->height += cellHeight; // the row below the last, across the same columns
        } else {
            changes.rects[static_cast<std::size_t>(changes.count++)] = rect;
        }
    }
    // Only now, since the comparisons above need the old cells and cursor.
    noteShownText(pc, cursorOn, shown);
    return changes;
}
