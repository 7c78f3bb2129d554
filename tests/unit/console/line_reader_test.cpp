#include "console/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace {

// The next whole line into `line` without its line feed and a carriage return
// just before it, cut to its first 80 bytes (`cut` says whether it had more):
// lineFeed, or endOfFile for a last line without one (`line` may then be
// empty: no line at all), or failed or tooLarge.
LineStop readLine(FileChannel& channel, LineReader& reader, TextLine& line, bool& cut)
{
    line.clear();
    cut = false;
    std::uint64_t length = 0; // the line's bytes so far, its line feed not counted
    bool endsWithReturn = false;
    for (;;) {
        const LinePiece piece = nextLinePiece(channel, reader);
        std::string_view bytes = piece.bytes;
        if (piece.stop == LineStop::lineFeed) {
            bytes.remove_suffix(1);
        }
        if (!bytes.empty()) {
            for (std::size_t i = 0; i < bytes.size() && line.size() < TextLine::capacity; ++i) {
                line.push(bytes[i]);
            }
            length += bytes.size();
            endsWithReturn = bytes.back() == '\r';
        }
        if (piece.stop == LineStop::more) {
            continue;
        }
        if (piece.stop == LineStop::lineFeed && endsWithReturn) {
            --length;
            if (line.size() > length) {
                line = line.slice(0, static_cast<std::size_t>(length));
            }
        }
        cut = length > TextLine::capacity;
        return piece.stop;
    }
}

class LineReaderTest : public ::testing::Test {
protected:
    LineReaderTest() { channel.errorStatus = &status; }
    ~LineReaderTest() override
    {
        if (channel.fileMode != FileMode::closed) {
            closeFile(channel);
        }
    }
    void open(const std::string& bytes)
    {
        dir.write("lines.txt", bytes);
        openPathForReading(channel, dir.file("lines.txt").c_str());
        ASSERT_EQ(status, 0);
    }
    // Every line readLine gives, with "+" after a cut one, up to the stop
    // that ends the file.
    std::vector<std::string> lines(LineReader& reader, LineStop& last)
    {
        std::vector<std::string> out;
        TextLine line;
        bool cut = false;
        for (;;) {
            last = readLine(channel, reader, line, cut);
            if (last != LineStop::lineFeed && (last != LineStop::endOfFile || line.empty())) {
                return out;
            }
            out.push_back(std::string(line.view()) + (cut ? "+" : ""));
        }
    }

    ScratchDirectory dir;
    std::uint8_t status = 0;
    FileChannel channel;
};

TEST_F(LineReaderTest, LinesEndAtLineFeedsWithOrWithoutCarriageReturns)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string eighty(80, 'e');
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"last line without an end", "one\ntwo", {"one", "two"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"a lone CR is the line's own", "a\rb\n", {"a\rb"}},
        {"zero bytes are the line's own", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"80 bytes and CR LF fit", eighty + "\r\n", {eighty}},
        {"81 bytes are cut", eighty + "x\r\nnext\n", {eighty + "+", "next"}},
        {"a CR kept at the cut", std::string(79, 'e') + "\rx\n", {std::string(79, 'e') + "\r+"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        open(c.bytes);
        LineReader reader;
        LineStop last{};
        EXPECT_EQ(lines(reader, last), c.lines) << c.name;
        EXPECT_EQ(last, LineStop::endOfFile) << c.name;
        EXPECT_EQ(reader.bytesRead, c.bytes.size()) << c.name;
        closeFile(channel);
    }
}

// Lines longer than the channel's buffer come in pieces that join up to the
// whole line, and the line after them is whole.
TEST_F(LineReaderTest, PiecesOfALineLongerThanTheBufferJoinUp)
{
    const std::string longLine(3 * sizeof channel.reader.buffer + 17, 'x');
    open(longLine + "\nafter\n");
    LineReader reader;
    std::string joined;
    LinePiece piece;
    int pieces = 0;
    do {
        piece = nextLinePiece(channel, reader);
        joined += piece.bytes;
        ++pieces;
    } while (piece.stop == LineStop::more);
    EXPECT_EQ(piece.stop, LineStop::lineFeed);
    EXPECT_EQ(joined, longLine + "\n");
    EXPECT_GE(pieces, 4);
    piece = nextLinePiece(channel, reader);
    EXPECT_EQ(piece.bytes, "after\n");
    EXPECT_EQ(piece.stop, LineStop::lineFeed);
}

TEST_F(LineReaderTest, FileOverTheBoundIsRefusedBeforeItIsRead)
{
    open(std::string(1000, 'x') + "\n");
    LineReader reader{999};
    LineStop last{};
    EXPECT_TRUE(lines(reader, last).empty());
    EXPECT_EQ(last, LineStop::tooLarge);
    EXPECT_EQ(reader.bytesRead, 0u);
    EXPECT_EQ(channel.reader.openedBytes, 1001u);

    // Within the bound, it reads to the end.
    closeFile(channel);
    open(std::string(1000, 'x') + "\n");
    LineReader enough{1001};
    EXPECT_EQ(lines(enough, last).size(), 1u);
    EXPECT_EQ(last, LineStop::endOfFile);
}

// A file that grows past the bound while it is read stops there.
TEST_F(LineReaderTest, FileThatGrowsPastTheBoundStops)
{
    open("first\n");
    LineReader reader{100};
    dir.write("lines.txt", std::string(200, 'x') + "\n"); // the same file, now longer
    LineStop last{};
    lines(reader, last);
    EXPECT_EQ(last, LineStop::tooLarge);
    EXPECT_LE(reader.bytesRead, sizeof channel.reader.buffer);
}

// A stop request fails the next block's read: a long read ends within one
// block of the request.
bool stopNow = false;
bool stopRequest()
{
    return stopNow;
}

TEST_F(LineReaderTest, StopRequestEndsTheReadAtTheNextBlock)
{
    std::string bytes;
    while (bytes.size() < 4 * sizeof channel.reader.buffer) {
        bytes += "a line of a long file\n";
    }
    open(bytes);
    channel.reader.stopRequested = stopRequest;
    stopNow = false;
    LineReader reader;
    TextLine line;
    bool cut = false;
    ASSERT_EQ(readLine(channel, reader, line, cut), LineStop::lineFeed);
    stopNow = true;
    LineStop last{};
    lines(reader, last);
    stopNow = false;
    EXPECT_EQ(last, LineStop::failed);
    EXPECT_EQ(channel.readError, EINTR);
    EXPECT_EQ(reader.bytesRead, sizeof channel.reader.buffer);
}

} // namespace
