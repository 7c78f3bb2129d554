/*
 * Saves and loads a market table through a file channel and checks the bytes on disk, the loaded
 * figures and what a refused load or save leaves behind. The fixture enters a scratch folder, so
 * the plain name pbond.dat given to mkdir, stat and chmod is the file the channel works on.
 * Expected bytes come from marketFileImage or are spelled out, and where a load must fail the
 * table is set against a copy taken before it.
 */
#include "market/table_store.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "market/market_test_support.h"

namespace {

// Members are built in this order and destroyed in reverse, so the scratch folder and the status
// byte outlive the channel, which holds a pointer to that byte.
struct TableStoreTest : ::testing::Test {
    InScratchDirectory here;
    std::uint8_t status = 0;
    FileChannel channel;

    TableStoreTest() { channel.errorStatus = &status; }
    const ScratchDirectory& dir() const { return here.dir; }
};

TEST_F(TableStoreTest, RoundTripMatchesTheLayoutByteForByte)
{
    const MarketTable saved = sampleTable();
    EXPECT_TRUE(saveMarketTable(channel, saved));
    const std::string bytes = dir().read("pbond.dat");
    // Three 16-bit date numbers take 6 bytes and 24 figures of 8 bytes take 192, which makes 198.
    ASSERT_EQ(bytes.size(), 198u);
    // Day 31, month 5, year 1994, then 7.25 and -7.25.
    const std::string head("\x1F\x00\x05\x00\xCA\x07"
                           "\x08\x10\x0B\x00\x00\x00\x00\x00"
                           "\xF8\xEF\xF4\xFF\xFF\xFF\xFF\xFF",
                           22);
    // The low byte comes first and figures count hundred-thousandths: 7.25 is 725000, or 0x0B1008,
    // so it starts 08 10 0B. The literal is given its length of 22 because a string built without
    // it would end at the first zero byte.
    EXPECT_EQ(bytes.substr(0, 22), head);
    EXPECT_EQ(bytes, marketFileImage(saved));
    EXPECT_EQ(channel.fileMode, FileMode::closed);

    MarketTable loaded;
    loadMarketTable(channel, loaded);
    EXPECT_TRUE(sameData(loaded, saved));
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

TEST_F(TableStoreTest, MissingFileKeepsTheTableAndSaveCreatesZeros)
{
    MarketTable table;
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

// A table file is its 198 bytes: shorter or longer, it is something else,
// and the table keeps what it had; the editor and the command line refuse
// it alike.
TEST_F(TableStoreTest, AFileOfAnyOtherSizeIsNoTableAndLeavesTheTable)
{
    const std::string image = marketFileImage(sampleTable());
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "0 bytes, not 198"},
        {image.substr(0, 100), "100 bytes, not 198"},
        {image.substr(0, 197), "197 bytes, not 198"},
        {image + "\x5A", "199 bytes, not 198"},
        {image + std::string(4728, 'x'), "4926 bytes, not 198"},
    };
    for (const auto& c : cases) {
        dir().write("pbond.dat", c.bytes);
        MarketTable table;
        table.asOfYear = 2001;
        table.presentColumn[4] = fromStored(-1);
        const MarketTable before = table;
        const TableLoad load = loadMarketTable(channel, table);
        EXPECT_EQ(load.fault, TableFault::wrongSize) << c.reason;
        EXPECT_EQ(load.bytes, c.bytes.size());
        EXPECT_EQ(tableLoadReason(load), c.reason);
        EXPECT_TRUE(sameData(table, before)) << c.reason;
        EXPECT_EQ(channel.fileMode, FileMode::closed);
    }
}

TEST_F(TableStoreTest, WhatIsNoFileToReadSaysWhy)
{
    ASSERT_EQ(0, mkdir("pbond.dat", 0755));
    MarketTable table;
    const TableLoad folder = loadMarketTable(channel, table);
    EXPECT_EQ(folder.fault, TableFault::unreadable);
    EXPECT_EQ(folder.systemError, EISDIR);
    // The folder has to go before the next load, which must find nothing under the name.
    ASSERT_EQ(0, rmdir("pbond.dat"));
    const TableLoad missing = loadMarketTable(channel, table);
    EXPECT_EQ(missing.fault, TableFault::missing);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

// A save that makes pbond.dat makes it as any program would: mode 0666
// less the user's umask, so others the umask lets in can read it.
TEST_F(TableStoreTest, ANewFileTakesTheUmasksMode)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}, mode_t{027}}) {
        const mode_t before = umask(mask);
        const bool saved = saveMarketTable(channel, sampleTable());
        // The mask belongs to the whole process, so it is put back before a failed assertion can
        // leave the test.
        umask(before);
        ASSERT_TRUE(saved);
        struct stat st {};
        ASSERT_EQ(0, stat("pbond.dat", &st));
        // For a mask of 027 the expected mode is 0640; 07777 strips the file type from st_mode.
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
        ASSERT_EQ(0, unlink("pbond.dat"));
    }
}

TEST_F(TableStoreTest, ReadOnlyFileLoadsButIsNeverOverwritten)
{
    const MarketTable inFile = sampleTable();
    dir().write("pbond.dat", marketFileImage(inFile));
    ASSERT_EQ(0, chmod("pbond.dat", 0444));
    MarketTable table;
    loadMarketTable(channel, table);
    EXPECT_TRUE(sameData(table, inFile));

    table.asOfDay = 1;
    EXPECT_FALSE(saveMarketTable(channel, table));
    EXPECT_EQ(status, 95); // the close of a channel that never opened
    EXPECT_EQ(channel.saveError, EACCES);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(table.asOfDay, 1);
    EXPECT_EQ(dir().read("pbond.dat"), marketFileImage(inFile));
    // The refused save leaves no second file in the folder, such as a partly written copy.
    EXPECT_EQ(dir().names(), (std::set<std::string>{"pbond.dat"}));
}

} // namespace
