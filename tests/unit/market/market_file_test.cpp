/*
 * Saves and loads a market table through one FileChannel in a scratch directory and compares the
 * bytes on disk with an image that marketFileImage builds on its own. A test puts a file in place,
 * loads or saves, and then checks the table, the channel's mode and, after a failure, the status
 * byte. Both calls are expected to leave the channel closed, so one channel serves a load and a
 * later save. Where the file gives no bytes, the table must keep what it had.
 */
#include "market/market_file.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "market/market_test_support.h"

namespace {

struct MarketFileTest : ::testing::Test {
    InScratchDirectory here;
    std::uint8_t status = 0;
    FileChannel channel;

    // The channel points at the status byte beside it, so a failing call leaves its code where the
    // test can read it; both live as long as the test.
    MarketFileTest() { channel.errorStatus = &status; }
    const ScratchDirectory& dir() const { return here.dir; }
};

TEST_F(MarketFileTest, RoundTripMatchesTheLayoutByteForByte)
{
    const MarketTable saved = sampleTable();
    EXPECT_TRUE(saveMarketTable(channel, saved));
    const std::string bytes = dir().read("pbond.dat");
    ASSERT_EQ(bytes.size(), 198u);
    // Day 31, month 5, year 1994, then 7.25 and -7.25.
    const std::string head("\x1F\x00\x05\x00\xCA\x07"
                           "\x08\x10\x0B\x00\x00\x00\x00\x00"
                           "\xF8\xEF\xF4\xFF\xFF\xFF\xFF\xFF",
                           22);
    EXPECT_EQ(bytes.substr(0, 22), head);
    EXPECT_EQ(bytes, marketFileImage(saved));
    EXPECT_EQ(channel.fileMode, FileMode::closed);

    MarketTable loaded;
    loadMarketTable(channel, loaded);
    EXPECT_TRUE(sameData(loaded, saved));
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

TEST_F(MarketFileTest, MissingFileKeepsTheTableAndSaveCreatesZeros)
{
    MarketTable table;
    // Values other than the default zero, so a load that cleared the table on failure would show.
    table.asOfYear = 2001;
    table.presentColumn[3] = fromStored(-5);
    const MarketTable before = table;
    loadMarketTable(channel, table);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_TRUE(sameData(table, before));

    saveMarketTable(channel, MarketTable{});
    EXPECT_EQ(dir().read("pbond.dat"), std::string(198, '\0'));
}

TEST_F(MarketFileTest, ShortFileFillsWhatItReachesAndCutFieldKeepsHighBytes)
{
    const MarketTable inFile = sampleTable();
    // 100 bytes hold the date and three whole series (6 + 3 * 24 = 78), then series 4 up to offset
    // 99, which cuts its third column, at 94 to 101, two bytes short.
    dir().write("pbond.dat", marketFileImage(inFile).substr(0, 100));

    MarketTable table;
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        table.presentColumn[i] = fromStored(-1);
        table.oneMonthBackColumn[i] = fromStored(-1);
        // All eight bytes differ, so the two kept at the top, 11 22, can be told from bytes of the
        // file.
        table.twoMonthsBackColumn[i] = fromStored(0x1122334455667788LL);
    }
    const MarketTable before = table;
    loadMarketTable(channel, table);
    EXPECT_EQ(channel.fileMode, FileMode::closed);

    EXPECT_EQ(table.asOfYear, 1994);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(table.presentColumn[i], inFile.presentColumn[i]) << i;
        EXPECT_EQ(table.oneMonthBackColumn[i], inFile.oneMonthBackColumn[i]) << i;
        EXPECT_EQ(table.twoMonthsBackColumn[i], inFile.twoMonthsBackColumn[i]) << i;
    }
    EXPECT_EQ(table.presentColumn[4], inFile.presentColumn[4]);
    EXPECT_EQ(table.oneMonthBackColumn[4], inFile.oneMonthBackColumn[4]);
    // 6 of its 8 bytes came: the low-order ones from the file, the rest kept.
    const auto fromFile = static_cast<std::uint64_t>(inFile.twoMonthsBackColumn[4].stored);
    // Series 4 holds 4 * 0x0102030405060708 = 0x04080C1014181C20, so the result is
    // 0x11220C1014181C20.
    const std::uint64_t expected = (0x1122ULL << 48) | (fromFile & 0xFFFFFFFFFFFFULL);
    EXPECT_EQ(static_cast<std::uint64_t>(table.twoMonthsBackColumn[4].stored), expected);
    for (std::size_t i = 5; i <= seriesCount; ++i) {
        EXPECT_EQ(table.presentColumn[i], before.presentColumn[i]) << i;
        EXPECT_EQ(table.oneMonthBackColumn[i], before.oneMonthBackColumn[i]) << i;
        EXPECT_EQ(table.twoMonthsBackColumn[i], before.twoMonthsBackColumn[i]) << i;
    }
}

TEST_F(MarketFileTest, LongFileGivesItsFirst198BytesAndIsRewrittenAt198)
{
    const MarketTable inFile = sampleTable();
    // 198 + 102 = 300 bytes; the save must cut the tail off, not just overwrite the start.
    dir().write("pbond.dat", marketFileImage(inFile) + std::string(102, '\x5A'));
    MarketTable table;
    loadMarketTable(channel, table);
    EXPECT_TRUE(sameData(table, inFile));
    saveMarketTable(channel, table);
    EXPECT_EQ(dir().read("pbond.dat"), marketFileImage(inFile));
}

TEST_F(MarketFileTest, ReadOnlyFileLoadsButIsNeverOverwritten)
{
    const MarketTable inFile = sampleTable();
    dir().write("pbond.dat", marketFileImage(inFile));
    // Needs an ordinary user, since root may write in spite of mode 0444.
    ASSERT_EQ(0, chmod("pbond.dat", 0444));
    MarketTable table;
    loadMarketTable(channel, table);
    EXPECT_TRUE(sameData(table, inFile));

    // The file has day 31, so a save that got through would change its bytes.
    table.asOfDay = 1;
    EXPECT_FALSE(saveMarketTable(channel, table));
    EXPECT_EQ(status, 95); // the close of a channel that never opened
    EXPECT_EQ(channel.saveError, EACCES);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(table.asOfDay, 1);
    EXPECT_EQ(dir().read("pbond.dat"), marketFileImage(inFile));
    EXPECT_EQ(dir().names(), (std::set<std::string>{"pbond.dat"}));
}

} // namespace
