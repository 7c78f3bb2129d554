/*
 * Runs a libvterm terminal on the program's output and copies what it shows into plain Screen
 * values that can be compared. Bytes go in through feed; snapshot reads the cells, the cursor's
 * position and the pen back from libvterm, while the cursor's visibility comes from a property
 * callback. Query replies and key bytes both leave libvterm through one output callback into
 * output_, which takeReplies and keyBytes empty.
 */
#include "screen_model.h"

#include <vterm.h>

namespace bench {

namespace {

Colour colourOf(const VTermColor& c, bool isForeground)
{
    // A default colour in libvterm also carries an indexed or RGB value, so this test has to come
    // first; otherwise a default would be stored as that value and differ from Colour{}.
    if ((isForeground && VTERM_COLOR_IS_DEFAULT_FG(&c)) || (!isForeground && VTERM_COLOR_IS_DEFAULT_BG(&c))) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        return {Colour::indexed, c.indexed.idx};
    }
    // Packed as 0xRRGGBB: red 1, green 2, blue 3 give 0x010203.
    return {Colour::rgb, (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue};
}

int settermprop(VTermProp prop, VTermValue* value, void* user)
{
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        static_cast<ScreenModel*>(user)->cursorVisible = value->boolean != 0;
    }
    return 1;
}

// Filled by position: settermprop must stay in the fourth slot, and libvterm skips the null ones.
// libvterm keeps the pointer, so the table must outlive the terminals.
const VTermScreenCallbacks screenCallbacks = {
    nullptr, nullptr, nullptr, settermprop, nullptr, nullptr, nullptr, nullptr,
};

void collectOutput(const char* bytes, std::size_t length, void* user)
{
    static_cast<std::string*>(user)->append(bytes, length);
}

void appendUtf8(Cell& cell, std::uint32_t code)
{
    char buffer[4];
    int n = 0;
    if (code < 0x80) {
        buffer[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
        // The lead byte takes the high bits and the next byte the low six: U+00E9 becomes C3 A9.
        buffer[n++] = static_cast<char>(0xC0 | (code >> 6));
        buffer[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        buffer[n++] = static_cast<char>(0xE0 | (code >> 12));
        buffer[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buffer[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        buffer[n++] = static_cast<char>(0xF0 | (code >> 18));
        buffer[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        buffer[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buffer[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    // Bytes past the 24 a cell can hold are dropped, so length never runs beyond the array.
    for (int i = 0; i < n && cell.length < cell.text.size(); ++i) {
        cell.text[cell.length++] = buffer[i];
    }
}

Cell cellOf(const VTermScreenCell& vc)
{
    Cell cell;
    // The list is a base character and its combining marks, ended by a zero unless it is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[i] != 0; ++i) {
        appendUtf8(cell, vc.chars[i]);
    }
    if (cell.length == 0) {
        appendUtf8(cell, ' '); // erased and blank look alike
    }
    cell.pen.foreground = colourOf(vc.fg, true);
    cell.pen.background = colourOf(vc.bg, false);
    cell.pen.bold = vc.attrs.bold != 0;
    cell.pen.underline = vc.attrs.underline != 0;
    cell.pen.italic = vc.attrs.italic != 0;
    cell.pen.blink = vc.attrs.blink != 0;
    cell.pen.reverse = vc.attrs.reverse != 0;
    cell.pen.strike = vc.attrs.strike != 0;
    return cell;
}

VTermValue penAttribute(VTermState* state, VTermAttr attribute)
{
    VTermValue value;
    vterm_state_get_penattr(state, attribute, &value);
    return value;
}

// The pen the terminal writes the next text in.
Pen currentPen(VTermState* state)
{
    Pen pen;
    pen.foreground = colourOf(penAttribute(state, VTERM_ATTR_FOREGROUND).color, true);
    pen.background = colourOf(penAttribute(state, VTERM_ATTR_BACKGROUND).color, false);
    pen.bold = penAttribute(state, VTERM_ATTR_BOLD).boolean != 0;
    // Underline is a style number in libvterm, not a boolean, so single, double and curly all
    // count as underlined.
    pen.underline = penAttribute(state, VTERM_ATTR_UNDERLINE).number != 0;
    pen.italic = penAttribute(state, VTERM_ATTR_ITALIC).boolean != 0;
    pen.blink = penAttribute(state, VTERM_ATTR_BLINK).boolean != 0;
    pen.reverse = penAttribute(state, VTERM_ATTR_REVERSE).boolean != 0;
    pen.strike = penAttribute(state, VTERM_ATTR_STRIKE).boolean != 0;
    return pen;
}

} // namespace

// Cells are joined as UTF-8, so after a non-ASCII character an offset into the result is no longer
// a column.
std::string Screen::rowText(int row) const
{
    std::string text;
    for (int column = 0; column < columns; ++column) {
        const Cell& cell = at(row, column);
        text.append(cell.text.data(), cell.length);
    }
    return text;
}

ScreenModel::ScreenModel() : vt_(vterm_new(Screen::rows, Screen::columns))
{
    // Without this libvterm would read the input as single-byte characters.
    vterm_set_utf8(vt_, 1);
    // libvterm keeps the addresses of output_ and of this object, which is why a ScreenModel can
    // be neither copied nor moved.
    vterm_output_set_callback(vt_, collectOutput, &output_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &screenCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The callbacks are set before this, so the properties the reset establishes also reach
    // settermprop.
    vterm_screen_reset(screen_, 1);
}

ScreenModel::~ScreenModel()
{
    // This also frees the screen and state layers, so screen_ needs no release of its own.
    vterm_free(vt_);
}

void ScreenModel::feed(const char* bytes, std::size_t length)
{
    vterm_input_write(vt_, bytes, length);
}

Screen ScreenModel::snapshot() const
{
    Screen s;
    for (int row = 0; row < Screen::rows; ++row) {
        for (int column = 0; column < Screen::columns; ++column) {
            VTermScreenCell vc;
            vterm_screen_get_cell(screen_, VTermPos{row, column}, &vc);
            s.at(row, column) = cellOf(vc);
        }
    }
    VTermState* state = vterm_obtain_state(vt_);
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    s.cursorRow = cursor.row;
    s.cursorColumn = cursor.col;
    s.cursorVisible = cursorVisible;
    s.pen = currentPen(state);
    return s;
}

std::string ScreenModel::keyBytes(int vtermKey)
{
    // Replies still waiting are discarded here so that the result holds the key's bytes alone; a
    // caller that needs them must call takeReplies first.
    output_.clear();
    vterm_keyboard_key(vt_, static_cast<VTermKey>(vtermKey), VTERM_MOD_NONE);
    return takeReplies();
}

std::string ScreenModel::takeReplies()
{
    std::string taken;
    // The swap leaves output_ empty, so the same reply is not handed out twice.
    taken.swap(output_);
    return taken;
}

} // namespace bench
