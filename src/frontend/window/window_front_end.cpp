#include "frontend/window/window_front_end.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/keystrokes.h"
#include "frontend/screen_cells.h"
#include "frontend/window/gpu_canvas.h"
#include "frontend/window/software_canvas.h"
#include "frontend/window/window_keys.h"
#include "frontend/window/x11_wakeup_errors.h"

namespace {

// The VGA's cursor blinks every 16 of its 70 frames a second (about 229 ms
// on, 229 ms off).
constexpr std::uint32_t blinkMs = 229;

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The video drivers to try: the user's own choice (SDL_VIDEODRIVER), else
// only those of a display that is there. SDL would otherwise go on to
// drivers that open no window at all, or print a word about Wayland's
// environment where nobody runs Wayland.
bool chooseVideoDriver(std::string& error)
{
    if (environment("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
    // Wayland finds a socket name relative to XDG_RUNTIME_DIR, and says so
    // on its own where that is not set.
    const char* wayland = environment("WAYLAND_DISPLAY");
    if (wayland != nullptr && (wayland[0] == '/' || environment("XDG_RUNTIME_DIR") != nullptr)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, environment("DISPLAY") != nullptr ? "wayland,x11" : "wayland");
        return true;
    }
    if (environment("DISPLAY") != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return true;
    }
    error = wayland != nullptr ? "no display: WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR, where its socket is, is not"
                               : "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

// Why SDL_Init failed, in the user's words.
std::string initFailure()
{
    const std::string reason = SDL_GetError();
    if (const char* driver = environment("SDL_VIDEODRIVER"); driver != nullptr) {
        return std::string("no video driver: SDL_VIDEODRIVER=") + driver + " (" + reason + ")";
    }
    std::string display;
    if (const char* wayland = environment("WAYLAND_DISPLAY"); wayland != nullptr) {
        display = std::string("WAYLAND_DISPLAY=") + wayland;
    }
    if (const char* x = environment("DISPLAY"); x != nullptr) {
        display += (display.empty() ? "" : ", ") + std::string("DISPLAY=") + x;
    }
    return "the display refused the window, or is not there (" + display + "): " + reason;
}

// Whether there is a GPU at all: without a DRM device the OpenGL that SDL
// would find is Mesa's software one, costly in memory and CPU.
bool gpuDevicePresent()
{
    struct stat info {};
    return stat("/dev/dri", &info) == 0 || stat("/dev/nvidia0", &info) == 0;
}

// Whether the renderer's OpenGL is one of the software rasterisers (as under
// Xvfb or without a driver), by the name it gives.
bool softwareOpenGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) {
        return true;
    }
    if (std::strcmp(info.name, "software") == 0) {
        return true;
    }
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return false; // Direct3D, Metal, Vulkan: a GPU's
    }
    using GetString = const unsigned char*(SDLCALL*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return true;
    }
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01)); // GL_RENDERER
    if (name == nullptr) {
        return true;
    }
    const std::string renderer_name(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (renderer_name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void quietLog(void*, int, SDL_LogPriority, const char*) {}

// Whether an X display has a window manager, which full screen on X11 asks:
// without one nobody resizes the window, so it is done by hand. Through the
// libX11 that SDL has loaded, so pbond-window does not link it. Wayland
// always has a compositor to do it.
bool windowManagerPresent(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) {
        return true;
    }
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                      unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    const auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    const auto getProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    const auto release = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    bool present = true;
    if (internAtom != nullptr && getProperty != nullptr && release != nullptr) {
        Display* display = info.info.x11.display;
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                       &format, &items, &after, &data);
        present = status == Success && items > 0;
        if (data != nullptr) {
            release(data);
        }
    }
    SDL_UnloadObject(x11);
    return present;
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

bool WindowFrontEnd::start(const std::string& title, std::string& error)
{
    // SDL's own messages are about its drivers, not about pbond: the reason
    // a window cannot open is told in one line by the caller.
    SDL_LogSetOutputFunction(quietLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface is X11's or Wayland's own shared memory, not a
    // texture of a renderer SDL would pick (Mesa's software OpenGL under X).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!chooseVideoDriver(error)) {
        return false;
    }
    if (environment("DISPLAY") != nullptr) {
        ignoreLateWakeupErrors();
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = initFailure();
        SDL_Quit();
        return false;
    }
    sdlStarted_ = true;
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    const ViewRect size = firstWindowSize(usable.w, usable.h, scale_);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = std::string("the display refused the window: ") + SDL_GetError();
        stop();
        return false;
    }
    canvas_ = startGpu();
    if (canvas_ == nullptr) {
        if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
            error = std::string("the window has no surface to draw on: ") + SDL_GetError();
            stop();
            return false;
        }
        canvas_ = std::make_unique<SoftwareCanvas>(window_, scale_);
    }
    SDL_ShowWindow(window_);
    usable_ = {usable.x, usable.y, usable.w, usable.h};
    SDL_StartTextInput();
    blinkStart_ = SDL_GetTicks();
    return true;
}

// A window manager's frame counts too: once it has framed the window (which
// it tells only after the window shows), the whole frame is kept on the
// usable area, the picture made smaller where it has to be.
void WindowFrontEnd::fitFrameOnScreen()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) {
        return; // not framed (yet, or no window manager)
    }
    fitPending_ = false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (height + top + bottom <= usable_.height && width + left + right <= usable_.width) {
        return;
    }
    const ViewRect fit = firstWindowSize(usable_.width - left - right, usable_.height - top - bottom, scale_);
    SDL_SetWindowSize(window_, fit.width, fit.height);
    SDL_SetWindowPosition(window_, usable_.x + left + (usable_.width - left - right - fit.width) / 2,
                          usable_.y + top + (usable_.height - top - bottom - fit.height) / 2);
    resized();
}

void WindowFrontEnd::resized()
{
    if (canvas_ != nullptr) {
        canvas_->resized();
    }
    needsDraw_ = true;
}

std::unique_ptr<WindowCanvas> WindowFrontEnd::startGpu()
{
    if (!gpuDevicePresent()) {
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer != nullptr && !softwareOpenGl(renderer)) {
        return std::make_unique<GpuCanvas>(renderer, scale_);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    // The renderer made the window an OpenGL one: a fresh window, and the
    // OpenGL library let go, for the software path.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0) {
        const std::string title = SDL_GetWindowTitle(window_);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        SDL_DestroyWindow(window_);
        SDL_GL_UnloadLibrary();
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    return nullptr;
}

void WindowFrontEnd::stop()
{
    canvas_.reset(); // its textures and renderer, or its picture, before the window
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

bool WindowFrontEnd::cursorPhase() const
{
    return ((SDL_GetTicks() - blinkStart_) / blinkMs) % 2 == 0;
}

void WindowFrontEnd::present(const PcModel& pc)
{
    if (canvas_ == nullptr) {
        return;
    }
    const bool phase = cursorPhase();
    const bool newPicture = needsDraw_ || pc.revision != shownRevision_;
    if (needsDraw_ || pc.mode != VideoMode::text80x25 || !shownText_.valid) {
        // After a resize, an expose or a change of mode (and for the chart,
        // which is drawn once): the whole frame.
        renderFrame(pc, textFont_, graphicsFont_, phase, frame_);
        canvas_->showWhole(frame_);
        if (pc.mode == VideoMode::text80x25) {
            noteShownText(pc, phase, shownText_);
        } else {
            shownText_.valid = false;
        }
    } else {
        // A key or a blink: the cells that changed, and only those.
        const TextChanges changes = drawTextChanges(pc, textFont_, phase, shownText_, frame_);
        if (changes.count > 0) {
            canvas_->showChanged(frame_, std::span(changes.rects.data(), static_cast<std::size_t>(changes.count)));
        }
    }
    if (newPicture) {
        writeFrameFiles(pc);
    }
    shownRevision_ = pc.revision;
    shownPhase_ = phase;
    needsDraw_ = false;
}

// Full screen fills the screen; back from it, the window is as it was. With
// a window manager SDL asks it; without one, the window is made borderless
// and moved over the whole screen by hand, and put back the same way.
void WindowFrontEnd::toggleFullScreen()
{
    if (!fullScreen_) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        byHand_ = !windowManagerPresent(window_);
        SDL_Rect screen{};
        if (byHand_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
            fullScreen_ = true;
        } else {
            byHand_ = false;
            fullScreen_ = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        }
    } else {
        if (byHand_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        fullScreen_ = false;
    }
    resized();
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
    if (closed_ || window_ == nullptr) {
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
            if (fitPending_) {
                fitFrameOnScreen();
            }
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                resized(); // the old surface is gone with the old size
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                needsDraw_ = true; // the picture is to be drawn again
                break;
            default:
                break; // focus, the pointer, a move: the picture stands
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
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
            const WindowKey key = windowKeyFor(event.key.keysym.sym, event.key.keysym.mod);
            if (key.action == WindowKeyAction::toggleFullScreen) {
                toggleFullScreen();
            } else if (key.action == WindowKeyAction::keystroke) {
                pushKey(pc, key.stroke);
                blinkStart_ = SDL_GetTicks();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
}

void WindowFrontEnd::showMessageBox(const std::string& title, const std::string& message)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
