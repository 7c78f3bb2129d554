// pbond-window: the program in a window of its own, which `pbond --window`
// runs in its place. A program apart, so that pbond's every other start, and
// its subcommands, never load SDL2 and the libraries it brings.
//   pbond-window [--quiet] [--scale=integer] [--folder=DIR]
//   pbond-window [--scale=integer] --chart LABEL VALUE YIELD (four times) STEP NOTE
// pbond checks the command line; the chart's figures come from its command
// (pbond backtest --chart --window), each Decimal as its stored integer.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/accuracy_chart.h"
#include "cli/escaped_text.h"
#include "frontend/window/window_front_end.h"
#include "market/table_store.h"
#include "market/table_lock.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/refusal_screen.h"
#include "sound/sound_player.h"

namespace {

constexpr const char* usageLine = "usage: pbond --window [--quiet] [--scale=sharp|integer] [--folder=DIR] [--no-lock]\n";

// A stored Decimal's integer, whole and in range; false otherwise.
bool storedValue(const char* text, std::int64_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

// Makes `path` and the folders above it (rwx for the user alone, as a
// folder of one's own data is); false with the reason.
bool makeFolders(const std::string& path, std::string& error)
{
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                error = part + ": " + std::strerror(errno);
                return false;
            }
        }
    }
    return true;
}

// `~/` at the start means the home folder, as a desktop entry cannot say it.
std::string expandHome(const std::string& path)
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && (path == "~" || path.rfind("~/", 0) == 0)) {
        return std::string(home) + path.substr(1);
    }
    return path;
}

// The title: "pbond - " and the folder it works in, the home folder as ~.
std::string windowTitle()
{
    std::string folder;
    if (char* here = getcwd(nullptr, 0); here != nullptr) {
        folder = here;
        std::free(here);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && home[1] != '\0') {
        const std::string prefix(home);
        if (folder == prefix) {
            folder = "~";
        } else if (folder.rfind(prefix + "/", 0) == 0) {
            folder = "~" + folder.substr(prefix.size());
        }
    }
    return folder.empty() ? "pbond" : "pbond - " + folder;
}

// What the window's program is told on its command line.
struct WindowArguments {
    bool quiet = false;
    bool noLock = false;
    ScaleMode scale = ScaleMode::sharpBilinear;
    std::string folder;
    std::optional<ChartFigures> chart;
};

// A command's chart: four strategies' label, ending value and annual yield,
// the percent a step and the period's note. False where a figure is not one.
bool readChartArguments(char** values, ChartFigures& figures)
{
    static std::string labels[4]; // the chart's labels, for as long as it shows
    figures = ChartFigures{};
    for (int k = 0; k < 4; ++k) {
        labels[k] = values[3 * k];
        figures.strategies[static_cast<std::size_t>(k)].label = labels[k].c_str();
        if (!storedValue(values[1 + 3 * k], figures.strategies[static_cast<std::size_t>(k)].endingValue.stored) ||
            !storedValue(values[2 + 3 * k], figures.strategies[static_cast<std::size_t>(k)].annualYield.stored)) {
            return false;
        }
    }
    if (!storedValue(values[12], figures.percentPerStep.stored) || figures.percentPerStep.stored <= 0) {
        return false;
    }
    figures.periodNote = TextLine(values[13]);
    return true;
}

// False where an argument is not the window's.
bool readArguments(int argc, char** argv, WindowArguments& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quiet") {
            out.quiet = true;
        } else if (argument == "--no-lock") {
            out.noLock = true;
        } else if (argument == "--scale=integer" || argument == "--scale=sharp") {
            out.scale = argument == "--scale=integer" ? ScaleMode::integer : ScaleMode::sharpBilinear;
        } else if (argument.rfind("--folder=", 0) == 0 && argument.size() > 9) {
            out.folder = expandHome(argument.substr(9));
        } else if (argument == "--chart" && argc - i - 1 == 14) {
            ChartFigures figures;
            if (!readChartArguments(argv + i + 1, figures)) {
                return false;
            }
            out.chart = figures;
            i += 14;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // As pbond's own: a size limit is a failed save, not a death in one.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    WindowArguments arguments;
    if (!readArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "%s", usageLine);
        return 2;
    }
    const bool quiet = arguments.quiet;
    const bool noLock = arguments.noLock;
    const ScaleMode scale = arguments.scale;
    const std::string& folder = arguments.folder;
    const std::optional<ChartFigures>& chart = arguments.chart;
    std::string error;
    if (!folder.empty()) {
        if (!makeFolders(folder, error) || chdir(folder.c_str()) != 0) {
            if (error.empty()) {
                error = folder + ": " + std::strerror(errno);
            }
            std::fprintf(stderr, "pbond: cannot work in the folder %s\n", error.c_str());
            return 1;
        }
    }
    // One writer at a time, in the folder the window works in (a command's
    // chart writes nothing).
    // A refusal is said on standard error and, for a window started from
    // the desktop, whose standard error nobody sees, in the window too (a
    // message box where the window cannot draw).
    TableLock lock;
    const std::string refused = chart ? std::string() : lockRefusal(lock, marketFileName, noLock);
    if (!refused.empty()) {
        std::fprintf(stderr, "pbond: %s\n", escapedText(refused).c_str());
    }
    WindowFrontEnd frontEnd(scale);
    if (!frontEnd.loadFonts(error)) {
        const std::string message = "pbond: --window needs the VGA console fonts: install the package " +
                                    std::string(fontPackage) + " (" + error + ")";
        std::fprintf(stderr, "%s\n", escapedText(message).c_str());
        WindowFrontEnd::showMessageBox("pbond", escapedText(refused.empty() ? message : "pbond: " + refused));
        return 1;
    }
    if (!frontEnd.start(windowTitle(), error)) {
        std::fprintf(stderr, "pbond: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    if (!refused.empty()) {
        auto program = std::make_unique<Program>(frontEnd, nullptr);
        showRefusal(program->console, escapedText(refused));
        frontEnd.stop();
        return 1;
    }
    SoundPlayer sound;
    if (!quiet && !chart) { // a command's chart makes no sound, as a command makes none
        sound.start();
    }
    auto program = std::make_unique<Program>(frontEnd, quiet || chart ? nullptr : &sound);
    const int status = chart ? (showAccuracyChart(program->console, *chart), 0) : startUp(*program);
    frontEnd.stop();
    sound.finish();
    return status;
}
