/*
 * Hands out a file's bytes where they lie in the channel's buffer: nextLinePiece gets a block from
 * peekBlock, cuts it after the first line feed and consumes just that part through skipBytes, so
 * the rest waits for the next call.
 */
#include "console/line_reader.h"

#include <cstring>

namespace {

bool overLimit(const FileChannel& channel, const LineReader& reader)
{
    // The size at the open refuses a large file early, the running count one that grew; a size
    // equal to the limit passes.
    return reader.sizeLimit != 0 &&
           (channel.reader.openedBytes > reader.sizeLimit || reader.bytesRead > reader.sizeLimit);
}

} // namespace

LinePiece peekBlock(FileChannel& channel, LineReader& reader)
{
    if (overLimit(channel, reader)) {
        return {{}, LineStop::tooLarge};
    }
    const std::span<const unsigned char> block = bufferedBytes(channel);
    if (block.empty()) {
        return {{}, *channel.errorStatus == fileStatus::endOfFile ? LineStop::endOfFile : LineStop::failed};
    }
    return {{reinterpret_cast<const char*>(block.data()), block.size()}, LineStop::more};
}

void skipBytes(FileChannel& channel, LineReader& reader, std::size_t count)
{
    takeBuffered(channel, count);
    reader.bytesRead += count;
}

LinePiece nextLinePiece(FileChannel& channel, LineReader& reader)
{
    LinePiece piece = peekBlock(channel, reader);
    if (piece.stop != LineStop::more) {
        return piece;
    }
    if (const void* end = std::memchr(piece.bytes.data(), '\n', piece.bytes.size())) {
        piece.bytes =
            piece.bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - piece.bytes.data()) + 1);
        piece.stop = LineStop::lineFeed;
    }
    skipBytes(channel, reader, piece.bytes.size());
    return piece;
}
