#pragma once
// A text file on the file channel, read a line at a time in one pass: the
// channel reads a block with one system call, and the block is scanned where
// it lies (memchr for the line feed), never a byte per call. A size bound
// refuses a file larger than its kind can be at once, by its size at the
// open, and stops a file that grows past it while it is read. Every block
// read asks the channel's stopRequested first, so a stop signal ends a long
// read within one block.
//
// A line ends with its line feed (10); the file's last line may end at the
// end of the file instead. Nothing else is special here: a carriage return,
// a zero byte or a byte 26 is the line's own, for the caller to rule on.
//
//     openForReading(files, name);               // the channel's open
//     LineReader reader{16u << 20};              // the bound; 0 for none
//     for (;;) {
//         const LinePiece piece = nextLinePiece(files, reader);
//         ... piece.bytes: the line, or as much of it as the block holds
//         if (piece.stop != LineStop::lineFeed && piece.stop != LineStop::more) {
//             break; // endOfFile, or failed (errorStatus, readError) or tooLarge
//         }
//     }
//     closeFile(files);
//
// A reader that looks for a word may scan the whole block first (peekBlock,
// skipBytes) and take lines only where the word is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text_line.h"
#include "console/file_channel.h"

// Where a read stopped.
enum class LineStop : std::uint8_t {
    lineFeed,  // the bytes end the line, with its line feed
    more,      // the line goes on past these bytes
    endOfFile, // the file has no more bytes
    failed,    // the read failed or was stopped: errorStatus and readError say why
    tooLarge,  // the file is larger than the reader's bound (openedBytes)
};

// One pass over one open file: make a new one for each file.
struct LineReader {
    std::uint64_t sizeLimit = 0; // bytes; 0: no bound
    std::uint64_t bytesRead = 0;
};

struct LinePiece {
    // Bytes of the channel's buffer: valid until the next read.
    std::string_view bytes;
    LineStop stop = LineStop::more;
};

// The bytes read ahead and not yet taken, the next block read when there are
// none (stop more), or nothing with the stop that came instead (endOfFile,
// failed, tooLarge). Nothing is taken.
LinePiece peekBlock(FileChannel& channel, LineReader& reader);
// Takes the first `count` bytes of peekBlock as read.
void skipBytes(FileChannel& channel, LineReader& reader, std::size_t count);

// The rest of the current line as far as the block holds it, taken: up to
// and including its line feed (stop lineFeed), or the whole block (more).
LinePiece nextLinePiece(FileChannel& channel, LineReader& reader);
