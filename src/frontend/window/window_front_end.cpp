#include "frontend/window/window_front_end.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/keystrokes.h"
#include "frontend/screen_cells.h"

namespace {

// The VGA's cursor blinks every 16 of its 70 frames a second (about 229 ms
// on, 229 ms off).
constexpr std::uint32_t blinkMs = 229;

// A PC key without a character, by its SDL key.
std::uint8_t scanCodeOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_UP:
        return scan::up;
    case SDLK_DOWN:
        return scan::down;
    case SDLK_LEFT:
        return scan::left;
    case SDLK_RIGHT:
        return scan::right;
    case SDLK_PAGEUP:
        return scan::pageUp;
    case SDLK_PAGEDOWN:
        return scan::pageDown;
    case SDLK_HOME:
        return scan::home;
    case SDLK_END:
        return scan::end;
    case SDLK_INSERT:
        return scan::insert;
    case SDLK_DELETE:
        return scan::del;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(scan::f1 + (key - SDLK_F1));
    }
    return 0;
}

// The first character of a UTF-8 text, or 0.
char32_t firstCharacter(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x80) {
        return p[0];
    }
    int more = (p[0] & 0xE0) == 0xC0 ? 1 : (p[0] & 0xF0) == 0xE0 ? 2 : (p[0] & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) {
        return 0;
    }
    char32_t value = p[0] & (0x3Fu >> more);
    for (int i = 1; i <= more; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (p[i] & 0x3Fu);
    }
    return value;
}

} // namespace

WindowFrontEnd::~WindowFrontEnd()
{
    stop();
}

bool WindowFrontEnd::loadFonts(std::string& error)
{
    return loadFontSet(fontDirectory, textFontFiles, textFont_, error) &&
           loadFontSet(fontDirectory, graphicsFontFiles, graphicsFont_, error);
}

bool WindowFrontEnd::start(std::string& error)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // sharp pixels
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    window_ = SDL_CreateWindow("pbond", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1067, 800,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ == nullptr) {
        error = SDL_GetError();
        stop();
        return false;
    }
    SDL_StartTextInput();
    blinkStart_ = SDL_GetTicks();
    return true;
}

void WindowFrontEnd::stop()
{
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
    }
}

bool WindowFrontEnd::cursorPhase() const
{
    return ((SDL_GetTicks() - blinkStart_) / blinkMs) % 2 == 0;
}

void WindowFrontEnd::present(const PcModel& pc)
{
    const bool phase = cursorPhase();
    const bool blinkOnly = !needsDraw_ && pc.revision == shownRevision_ && pc.mode == VideoMode::text80x25;
    if (blinkOnly) {
        renderTextCell(pc, textFont_, phase, pc.cursorRow, pc.cursorColumn, frame_); // the blink alone
    } else {
        renderFrame(pc, textFont_, graphicsFont_, phase, frame_);
    }
    if (texture_ == nullptr || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                     frame_.height);
        textureWidth_ = frame_.width;
        textureHeight_ = frame_.height;
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.rgb.data(), frame_.width * 3);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const ViewRect view = viewRect(width, height, frame_.height);
    const SDL_Rect target{view.x, view.y, view.width, view.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    if (!blinkOnly) {
        writeFrameFiles(pc);
    }
    shownRevision_ = pc.revision;
    shownPhase_ = phase;
    needsDraw_ = false;
}

// For the test that compares screenshots: each time the picture changes
// (not on a blink alone), both blink phases of it, FILE.on with the cursor
// showing and FILE.off without, so that a screenshot taken at any moment
// matches one of them. Each file is written beside and renamed into place,
// so a reader never sees half a frame.
void WindowFrontEnd::writeFrameFiles(const PcModel& pc) const
{
    const char* file = std::getenv("PBOND_FRAME_FILE");
    if (file == nullptr || *file == '\0') {
        return;
    }
    Frame phaseFrame;
    for (const bool on : {true, false}) {
        renderFrame(pc, textFont_, graphicsFont_, on, phaseFrame);
        const auto ppm = framePpm(phaseFrame);
        const std::string name = std::string(file) + (on ? ".on" : ".off");
        const std::string partial = name + ".partial";
        if (std::FILE* out = std::fopen(partial.c_str(), "wb"); out != nullptr) {
            const bool written = std::fwrite(ppm.data(), 1, ppm.size(), out) == ppm.size();
            if (std::fclose(out) == 0 && written) {
                std::rename(partial.c_str(), name.c_str());
            }
        }
    }
}

bool WindowFrontEnd::awaitKey(PcModel& pc)
{
    if (closed_ || renderer_ == nullptr) {
        return false;
    }
    for (;;) {
        // The blink matters only where a cursor shows: otherwise wait for
        // events alone.
        const bool blinking = pc.mode == VideoMode::text80x25 && !pc.cursorHidden();
        if (needsDraw_ || pc.revision != shownRevision_ || (blinking && cursorPhase() != shownPhase_)) {
            present(pc);
        }
        const std::uint32_t sinceStart = SDL_GetTicks() - blinkStart_;
        const auto untilFlip = static_cast<int>(blinkMs - sinceStart % blinkMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, blinking ? untilFlip : -1) == 0) {
            continue; // the blink's turn
        }
        switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            return false;
        case SDL_WINDOWEVENT:
            needsDraw_ = true;
            break;
        case SDL_TEXTINPUT: {
            const std::uint8_t code = unicodeToCp437(firstCharacter(event.text.text));
            if (code != 0) {
                pushKey(pc, keystrokeForCharacter(code));
                blinkStart_ = SDL_GetTicks(); // the cursor shows at once after a key
                return true;
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const auto mods = event.key.keysym.mod;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            if (enter && (mods & KMOD_ALT)) {
                const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                needsDraw_ = true;
                break;
            }
            if (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
                break; // keys the PC program never had
            }
            Keystroke stroke{};
            if (enter) {
                stroke = keystrokeForCharacter(13);
            } else if (key == SDLK_BACKSPACE) {
                stroke = keystrokeForCharacter(8);
            } else if (key == SDLK_ESCAPE) {
                stroke = keystrokeForCharacter(27);
            } else if (key == SDLK_TAB) {
                stroke = keystrokeForCharacter(9);
            } else if (const std::uint8_t code = scanCodeOf(key); code != 0) {
                stroke.scanCode = code;
            } else {
                break; // a character: it comes as text input
            }
            pushKey(pc, stroke);
            blinkStart_ = SDL_GetTicks();
            return true;
        }
        default:
            break;
        }
    }
}
