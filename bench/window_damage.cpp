// pbond_window_damage: the window's time from a key to its new picture, as
// the X server sees it: from sending the key (XTest, as a keyboard would) to
// the last of the damage events its picture makes (the DAMAGE extension), so
// neither a tool's own start nor a file the window writes is in the figure.
//
//   pbond_window_damage [--runs N] [--each] [--name PREFIX]
//
// On the display of DISPLAY it finds the window whose name starts with
// "pbond" (or PREFIX: a peer's window, say an xterm running dialog's menu),
// gives it the focus, and then, run by run, waits for the window to
// fall quiet, presses Down or Up (in turn: the menu's highlight moves and
// comes back) and takes the time to the last damage event of the burst the
// key makes (none for 30 ms after it). Prints the median, the 90th percentile
// and the slowest, in milliseconds (--each: every run's time too, on
// standard error), and the CPU time a key cost the window's process and its
// children (the process the window names as _NET_WM_PID: for the xterm, the
// dialog it runs counts too), from their tasks' schedstat.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "statistics.h"

namespace {

using Clock = std::chrono::steady_clock;

// The damage events of one burst end when none has come for this long.
constexpr auto quietAfter = std::chrono::milliseconds(30);
// Nothing at all this long after a key: the window did not answer.
constexpr auto answerLimit = std::chrono::seconds(2);

// The first window on show whose name starts with `prefix`.
Window findWindow(Display* display, Window parent, const char* prefix)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        const bool viewable =
            XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
        if (viewable && XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) {
            found = findWindow(display, children[i], prefix); // under a window manager's frame
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Waits for the next event up to `until`; false when the time is up.
bool nextEvent(Display* display, Clock::time_point until, XEvent& event)
{
    while (XPending(display) == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
    XNextEvent(display, &event);
    return true;
}

// Takes every event until none has come for `quiet`; returns when the last
// damage among them came, or `since` where none did.
Clock::time_point lastDamage(Display* display, int damageEvent, Clock::time_point since, Clock::duration firstWithin,
                             Clock::duration quiet)
{
    Clock::time_point last = since;
    Clock::time_point until = Clock::now() + firstWithin;
    XEvent event;
    while (nextEvent(display, until, event)) {
        if (event.type == damageEvent + XDamageNotify) {
            last = Clock::now();
            until = last + quiet;
        }
    }
    return last;
}

// The process that shows the window, as the window says (_NET_WM_PID); 0
// where it does not.
long windowProcess(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) {
        return 0;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && items == 1 && format == 32) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Nanoseconds on a processor of every thread of `pid`.
long long threadsTime(long pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* folder = opendir(tasks.c_str()); folder != nullptr) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            long long ns = 0;
            if (schedstat >> ns) {
                total += ns;
            }
        }
        closedir(folder);
    }
    return total;
}

// The same for `pid` and its children.
long long processTime(long pid)
{
    long long total = threadsTime(pid);
    if (DIR* proc = opendir("/proc"); proc != nullptr) {
        while (const dirent* entry = readdir(proc)) {
            const long child = std::atol(entry->d_name);
            if (child <= 0 || child == pid) {
                continue;
            }
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            // pid (name) state ppid ...: the name may hold blanks, so after its ')'.
            const std::size_t close = line.rfind(')');
            long parent = 0;
            if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %*c %ld", &parent) == 1 &&
                parent == pid) {
                total += threadsTime(child);
            }
        }
        closedir(proc);
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 21;
    bool each = false;
    const char* prefix = "pbond";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--each") == 0) {
            each = true;
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            prefix = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pbond_window_damage [--runs N] [--each] [--name PREFIX]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pbond_window_damage: cannot open the display (DISPLAY)\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    int xtest = 0;
    int major = 0;
    int minor = 0;
    if (XDamageQueryExtension(display, &damageEvent, &damageError) == 0 ||
        XTestQueryExtension(display, &xtest, &xtest, &major, &minor) == 0) {
        std::fprintf(stderr, "pbond_window_damage: the display has no DAMAGE or no XTEST extension\n");
        return 1;
    }
    Window window = 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
    while ((window = findWindow(display, DefaultRootWindow(display), prefix)) == 0 && Clock::now() < giveUp) {
        poll(nullptr, 0, 20);
    }
    if (window == 0) {
        std::fprintf(stderr, "pbond_window_damage: no window named %s... on the display\n", prefix);
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // The first picture, and any settling of the window, before the runs.
    lastDamage(display, damageEvent, Clock::now(), std::chrono::milliseconds(500), std::chrono::milliseconds(300));

    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Down), XKeysymToKeycode(display, XK_Up)};
    const long pid = windowProcess(display, window);
    const long long cpuBefore = pid > 0 ? processTime(pid) : 0;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        lastDamage(display, damageEvent, Clock::now(), std::chrono::milliseconds(100), quietAfter);
        const Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(display, keys[run % 2], True, CurrentTime);
        XTestFakeKeyEvent(display, keys[run % 2], False, CurrentTime);
        XFlush(display);
        const Clock::time_point last = lastDamage(display, damageEvent, start, answerLimit, quietAfter);
        if (last == start) {
            std::fprintf(stderr, "pbond_window_damage: the window drew nothing within %lld s of a key\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(answerLimit).count()));
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(last - start).count());
        if (each) {
            std::fprintf(stderr, "%.3f\n", times.back());
        }
    }
    double slowest = 0;
    for (const double t : times) {
        slowest = std::max(slowest, t);
    }
    std::printf("key to damage: median %.2f ms, p90 %.2f ms, slowest %.2f ms of %d", bench::median(times),
                bench::percentile90(times), slowest, runs);
    if (pid > 0) {
        std::printf("; CPU %.3f ms a key", static_cast<double>(processTime(pid) - cpuBefore) / 1e6 / runs);
    }
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
