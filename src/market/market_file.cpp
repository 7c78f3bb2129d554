#include "market/market_file.h"

#include <cerrno>
#include <cstdint>

#include "market/market_image.h"

namespace {

// Each field goes through a byte buffer in file order, least significant byte
// first, whatever the host's own order. A load starts the buffer from the
// field's present value, so a field cut by the end of the file keeps its
// high-order bytes.
template <std::size_t size> void toBytes(std::uint64_t value, unsigned char (&bytes)[size])
{
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

template <std::size_t size> std::uint64_t fromBytes(const unsigned char (&bytes)[size])
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

void loadField(FileChannel& channel, std::int16_t& field)
{
    unsigned char bytes[2];
    toBytes(static_cast<std::uint16_t>(field), bytes);
    readBytes(channel, bytes, sizeof bytes);
    field = static_cast<std::int16_t>(static_cast<std::uint16_t>(fromBytes(bytes)));
}

void loadField(FileChannel& channel, Decimal& field)
{
    unsigned char bytes[8];
    toBytes(static_cast<std::uint64_t>(field.stored), bytes);
    readBytes(channel, bytes, sizeof bytes);
    field.stored = static_cast<std::int64_t>(fromBytes(bytes));
}

void saveField(FileChannel& channel, std::int16_t field)
{
    unsigned char bytes[2];
    toBytes(static_cast<std::uint16_t>(field), bytes);
    writeBytes(channel, bytes, sizeof bytes);
}

void saveField(FileChannel& channel, Decimal field)
{
    unsigned char bytes[8];
    toBytes(static_cast<std::uint64_t>(field.stored), bytes);
    writeBytes(channel, bytes, sizeof bytes);
}

} // namespace

TableRead readMarketTable(FileChannel& channel, MarketTable& table, const char* path)
{
    openPathForReading(channel, path);
    if (*channel.errorStatus > 1) {
        return channel.readError == ENOENT ? TableRead::missing : TableRead::unreadable;
    }
    // A short file fills what it reaches; only a failing read counts.
    bool readFailed = false;
    forEachTableField(table, [&channel, &readFailed](auto& field) {
        loadField(channel, field);
        const std::uint8_t status = *channel.errorStatus;
        readFailed = readFailed || (status != fileStatus::ok && status != fileStatus::endOfFile);
    });
    closeFile(channel);
    return readFailed ? TableRead::unreadable : TableRead::loaded;
}

bool loadMarketTable(FileChannel& channel, MarketTable& table, const char* path)
{
    openPathForReading(channel, path);
    if (*channel.errorStatus > 1) {
        return false;
    }
    forEachTableField(table, [&channel](auto& field) { loadField(channel, field); });
    closeFile(channel);
    return true;
}

TextLine readFailureReason(const FileChannel& channel)
{
    return TextLine(systemErrorText(channel.readError));
}

bool saveMarketTable(FileChannel& channel, const MarketTable& table, const char* path)
{
    // Every step runs whatever the one before it gave, so a failed create
    // still leaves 97 and 95 behind; the save worked when the new bytes are
    // in the file, even where a late flush failed (the channel's lastSave
    // says which).
    createPathForWriting(channel, path);
    forEachTableField(table, [&channel](const auto& field) { saveField(channel, field); });
    closeFile(channel);
    return saveLanded(channel);
}

TextLine saveFailureReason(const FileChannel& channel)
{
    return TextLine(saveFailureText(channel));
}
