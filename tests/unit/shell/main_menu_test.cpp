#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "market/market_test_support.h"
#include "support/program_fixture.h"

namespace {

constexpr int firstLabelRow = 9;

// The highlighted entry of a snapshot taken at a key wait: the menu row
// whose column 13 is white on cyan.
struct MenuTest : ::testing::Test {
    InScratchDirectory here; // entry 2 saves pbond.dat into the current directory
    ScriptedProgram s;

    int highlightedEntry()
    {
        for (int entry = 1; entry <= 6; ++entry) {
            if (s.attr(firstLabelRow + entry - 1, 13) == 63) {
                return entry;
            }
        }
        return 0;
    }
};

TEST_F(MenuTest, TitlePageCharactersAndAttributes)
{
    s.keys.type("x"); // one key, then the script ends
    startUp(s.p());
    // The screen as it stood when the menu waited for the first key.
    EXPECT_EQ(s.row(3).substr(14, 47), "Predict the Treasury Bond Yield One Month Ahead");
    EXPECT_EQ(s.pc().characterAt(0, 0), 178);
    EXPECT_EQ(s.attr(0, 0), 9);
    EXPECT_EQ(s.pc().characterAt(3, 13), 178);
    EXPECT_EQ(s.attr(3, 14), 31);
    EXPECT_EQ(s.pc().characterAt(3, 61), 178) << "the title ends at column 60";
    EXPECT_EQ(s.attr(4, 17), 31);
    EXPECT_EQ(s.attr(5, 24), 31);
    const char* labels[] = {"1) Treasury Bond Models",
                            "2) Retrieve Bond Model Data",
                            "3) Model Accuracy - After Formation",
                            "4) Model Accuracy - Original Data Table",
                            "5) User Manual",
                            "6) Individual Bond Yield to Price Calculator"};
    for (int i = 0; i < 6; ++i) {
        const std::string label = labels[i];
        EXPECT_EQ(s.text(firstLabelRow + i, 13, 49), label + std::string(49 - label.size(), ' '));
        EXPECT_EQ(s.attr(firstLabelRow + i, 61), i == 0 ? 63 : 31);
        EXPECT_EQ(s.pc().characterAt(firstLabelRow + i, 62), 178);
        EXPECT_EQ(s.attr(firstLabelRow + i, 12), 9);
    }
    EXPECT_EQ(s.pc().characterAt(24, 79), 178);
    EXPECT_EQ(s.pc().video[12800], 178) << "the fill runs past the visible page";
    EXPECT_TRUE(s.pc().cursorHidden());
}

TEST_F(MenuTest, UpAndDownWrapAndHAndPActAlike)
{
    struct Step {
        Keystroke key;
        int entry;
    };
    const Step steps[] = {
        {{0, scan::up}, 6}, {{0, scan::down}, 1}, {{0, scan::down}, 2}, {{'H', 0}, 1},
        {{'H', 0}, 6},      {{'P', 0}, 1},        {{'P', 0}, 2},        {{'z', 0}, 2},
    };
    for (const auto& step : steps) {
        s.keys.key(step.key);
    }
    startUp(s.p());
    // screensAtWaits[k] is the screen before key k; check via the model after each wait.
    ASSERT_EQ(s.keys.screensAtWaits.size(), std::size(steps) + 1);
    EXPECT_EQ(s.p().shell.menuSelection, 2);
    // The highlight follows the selection, and the old line is back to white on blue.
    EXPECT_EQ(highlightedEntry(), 2);
    EXPECT_EQ(s.attr(firstLabelRow, 13), 31);
    EXPECT_EQ(s.pc().toneCount, std::size(steps)) << "every key clicks";
}

TEST_F(MenuTest, SelectionAfterEachKey)
{
    const std::pair<Keystroke, int> steps[] = {
        {{0, scan::up}, 6}, {{0, scan::down}, 1}, {{0, scan::down}, 2}, {{'H', 0}, 1}, {{'H', 0}, 6}, {{'P', 0}, 1},
    };
    for (const auto& [key, entry] : steps) {
        ScriptedProgram fresh;
        for (const auto& [k, e] : steps) {
            fresh.keys.key(k);
            if (&k == &key) {
                break;
            }
        }
        startUp(fresh.p());
        EXPECT_EQ(fresh.p().shell.menuSelection, entry);
    }
}

TEST_F(MenuTest, EntryOneIsRefusedUntilEntryTwoWasChosen)
{
    s.keys.type("1\r");
    startUp(s.p());
    EXPECT_EQ(s.p().shell.tableRetrieved, 0);
    EXPECT_EQ(s.pc().toneCount, 2u);
    EXPECT_EQ(s.text(firstLabelRow, 13, 2), "1)") << "still on the menu";
    EXPECT_EQ(s.pc().characterAt(0, 0), 178);
}

// Entry 1 first says what to do, on row 17, until the next key; that key
// then acts as it always does, and the title page is as it was around it.
TEST_F(MenuTest, EntryOneFirstSaysTheTableIsReadByEntryTwo)
{
    const std::string hint = "The table is read by entry 2 first: press 2";
    s.keys.press(scan::down).press(scan::down).type("1").press(scan::down);
    startUp(s.p());
    ASSERT_EQ(s.keys.screensAtWaits.size(), 5u);
    const std::string& before = s.keys.screensAtWaits[3];
    const std::string& after = s.keys.screensAtWaits[4];
    const std::size_t at = 17 * 81 + 14;
    EXPECT_EQ(before.substr(at, hint.size()), hint);
    EXPECT_EQ(after.substr(at, hint.size()), s.keys.screensAtWaits[2].substr(at, hint.size()));
    EXPECT_EQ(highlightedEntry(), 4) << "Down after the hint went on from entry 3";
    // Every cell but the hint's as before it, and the shade back after it.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i < at || i >= at + hint.size()) {
            ASSERT_EQ(before[i], s.keys.screensAtWaits[2][i]) << i;
        }
    }
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(s.pc().characterAt(17, c), 178) << c;
        EXPECT_EQ(s.attr(17, c), 9) << c;
    }
}

TEST_F(MenuTest, EntryOneShowsTheResultsTitleOnceEntryTwoWasChosen)
{
    // Entry 2 (Esc leaves the editor), then Enter on entry 1.
    s.keys.type("2\x1b\r");
    startUp(s.p());
    EXPECT_EQ(s.p().shell.tableRetrieved, 1);
    EXPECT_EQ(s.text(1, 25, 27), "Treasury Bond Model Results");
    EXPECT_EQ(s.attr(0, 0), 31);
}

TEST_F(MenuTest, DigitsActAtOnceWithoutMovingTheHighlight)
{
    // Down to entry 2, then "4": the document viewer runs straight away.
    s.keys.press(scan::down).type("4");
    startUp(s.p());
    EXPECT_EQ(s.p().shell.menuSelection, 2);
    EXPECT_NE(s.pc().characterAt(0, 0), 178) << "entry 4's screen replaced the title page";
}

TEST_F(MenuTest, EscEndsTheRunOnALightGreyScreen)
{
    s.keys.type("\x1b");
    EXPECT_EQ(startUp(s.p()), 0);
    EXPECT_TRUE(s.con().exited);
    EXPECT_FALSE(s.con().stopping);
    EXPECT_EQ(s.pc().toneCount, 1u) << "Esc clicks too";
    EXPECT_EQ(s.pc().characterAt(0, 0), ' ');
    EXPECT_EQ(s.attr(0, 0), 7);
    EXPECT_EQ(s.attr(24, 79), 7);
    EXPECT_EQ(s.pc().cursorRow, 0);
    EXPECT_EQ(s.keys.keysLeft(), 0u);
}

// Changes a save could not write: Esc asks once below the entries; any other
// key brings the title page back as it was, a second Esc leaves with status
// 0, and a stop while the question waits ends the run without leaving.
TEST_F(MenuTest, EscWithUnsavedChangesAsksForASecondEsc)
{
    const std::string question = "pbond.dat not saved: Esc again leaves without saving";
    s.p().editor.unsavedChanges = true;
    s.keys.type("\x1bx\x1b\x1b");
    EXPECT_EQ(startUp(s.p()), 0);
    EXPECT_TRUE(s.con().exited);
    EXPECT_EQ(s.keys.keysLeft(), 0u);
    EXPECT_EQ(s.pc().toneCount, 4u) << "the answers click like every menu key";
    // Waits: the menu, the question, the menu drawn again, the question.
    ASSERT_EQ(s.keys.screensAtWaits.size(), 4u);
    const std::string& titlePage = s.keys.screensAtWaits[0];
    const std::string& asked = s.keys.screensAtWaits[1];
    const std::size_t at = 17 * 81 + 14;
    EXPECT_EQ(asked.substr(at, question.size()), question);
    EXPECT_EQ(asked[at - 1], '\xB2');
    EXPECT_EQ(asked.substr(0, at) + asked.substr(at + question.size()),
              titlePage.substr(0, at) + titlePage.substr(at + question.size()))
        << "nothing else changes";
    EXPECT_EQ(s.keys.screensAtWaits[2], titlePage);
    EXPECT_EQ(s.keys.screensAtWaits[3], asked);

    ScriptedProgram stopped;
    stopped.p().editor.unsavedChanges = true;
    stopped.keys.type("\x1b");
    EXPECT_EQ(startUp(stopped.p()), 0);
    EXPECT_TRUE(stopped.con().stopping);
    EXPECT_FALSE(stopped.con().exited);
    EXPECT_EQ(stopped.keys.waits(), 2u);
    // The question as the stop left it: white on blue like the title.
    EXPECT_EQ(stopped.attr(17, 13), 9);
    EXPECT_EQ(stopped.attr(17, 14), 31);
    EXPECT_EQ(stopped.attr(17, 13 + static_cast<int>(question.size())), 31);
    EXPECT_EQ(stopped.attr(17, 14 + static_cast<int>(question.size())), 9);
}

TEST_F(MenuTest, AfterAnEntryTheMenuIsDrawnAnewOnEntryOne)
{
    s.keys.press(scan::down).press(scan::down).type("3x"); // any key leaves the chart
    startUp(s.p());
    // The last wait is the menu's, drawn afresh with entry 1 highlighted.
    const std::string& last = s.keys.screensAtWaits.back();
    EXPECT_EQ(last.substr(static_cast<std::size_t>(3 * 81 + 14), 7), "Predict");
    EXPECT_EQ(s.p().shell.menuSelection, 1);
    EXPECT_EQ(highlightedEntry(), 1);
}

} // namespace
