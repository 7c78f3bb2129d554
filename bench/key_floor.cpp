// pbond_keyfloor: the least a terminal program can do for a menu move, as
// the floor the menu move's peers are set beside: it shows the menu's
// entries once, then for every key read writes the bytes of a highlight's
// move (the same pbond sends for one), and nothing else. Its processor time
// a key is the system's own part: waking, reading the key, writing.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

void writeAll(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace

int main()
{
    termios modes{};
    if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
        termios raw = modes;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    writeAll("\033[H\033[2J\033[4;15HPredict the Treasury Bond Yield One Month Ahead"
             "\033[10;14H1) Treasury Bond Models\033[15;14H6) Individual Bond Yield to Price Calculator");
    const char* moves[2] = {
        "\033[10;14H\033[38;5;231;48;5;19m1) Treasury Bond Models \033[25b\033[14G\n\033[48;5;37m2) Retrieve Bond "
        "Model Data \033[21b",
        "\033[10;14H\033[48;5;37m1) Treasury Bond Models \033[25b\033[14G\n\033[48;5;19m2) Retrieve Bond Model "
        "Data \033[21b"};
    for (int key = 0;; ++key) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char bytes[64];
        if (::poll(&input, 1, -1) <= 0 || ::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) {
            break;
        }
        writeAll(moves[key % 2]);
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    return 0;
}
