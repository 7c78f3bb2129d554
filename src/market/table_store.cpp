#include "market/table_store.h"

#include <algorithm>
#include <cerrno>
#include <span>

namespace {

TextLine byteCount(std::uint64_t bytes)
{
    // Sizes past 16 bits do not fit integerText; the notice needs no more
    // than the digits.
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + bytes % 10);
        bytes /= 10;
    } while (bytes != 0);
    return TextLine(std::string_view(digits + at, sizeof digits - at));
}

} // namespace

TableLoad loadMarketTable(FileChannel& channel, MarketTable& table, const char* path)
{
    TableLoad load;
    openPathForReading(channel, path);
    if (*channel.errorStatus > 1) {
        load.fault = channel.readError == ENOENT ? TableFault::missing : TableFault::unreadable;
        load.systemError = channel.readError;
        return load;
    }
    // The size the file had when it was opened decides; a file that shrinks
    // while it is read is as short as what came.
    MarketImage image{};
    std::size_t have = 0;
    while (channel.reader.openedBytes == image.size() && have < image.size()) {
        const std::span<const unsigned char> block = bufferedBytes(channel);
        if (block.empty()) {
            break;
        }
        const std::size_t taken = std::min(block.size(), image.size() - have);
        std::copy_n(block.begin(), taken, image.begin() + static_cast<std::ptrdiff_t>(have));
        takeBuffered(channel, taken);
        have += taken;
    }
    const std::uint8_t status = *channel.errorStatus;
    if (channel.reader.openedBytes != image.size()) {
        load.fault = TableFault::wrongSize;
        load.bytes = channel.reader.openedBytes;
    } else if (status != fileStatus::ok && status != fileStatus::endOfFile) {
        load.fault = TableFault::unreadable;
        load.systemError = channel.readError;
    } else if (have != image.size()) {
        load.fault = TableFault::wrongSize;
        load.bytes = have;
    }
    closeFile(channel);
    if (load.loaded()) {
        readMarketTableImage(image, table);
    }
    return load;
}

TextLine tableLoadReason(const TableLoad& load)
{
    switch (load.fault) {
    case TableFault::none:
        return {};
    case TableFault::missing:
    case TableFault::unreadable:
        return TextLine(systemErrorText(load.systemError));
    case TableFault::wrongSize:
        return byteCount(load.bytes).append(" bytes, not ").append(byteCount(marketImageBytes));
    }
    return {};
}

bool saveMarketTable(FileChannel& channel, const MarketTable& table, const char* path)
{
    // Every step runs whatever the one before it gave, so a failed create
    // still leaves 97 and 95 behind; the save worked when the new bytes are
    // in the file, even where a late flush failed (the channel's lastSave
    // says which).
    const MarketImage image = marketTableImage(table);
    createPathForWriting(channel, path);
    writeBytes(channel, image.data(), image.size());
    closeFile(channel);
    return saveLanded(channel);
}

TextLine saveFailureReason(const FileChannel& channel)
{
    return TextLine(saveFailureText(channel));
}
