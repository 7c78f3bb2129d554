/*
 * Exercises showDocument by playing scripted keys at it and then comparing the viewer's state, the
 * 80-column screen and the recorded top lines. The fixture moves the process into an empty
 * directory, so kind '4' (table.dat) or '5' (manual.txt) finds just what a test wrote there or
 * what documentFolder points to. A script has to end with Esc for a normal return; running out of
 * keys sets console.stopping instead. Rows 6 to 23 hold 18 document lines, so the largest top line
 * is the line count minus 18, or 0 for shorter documents.
 */
#include "viewer/document_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string spaces(std::size_t n)
{
    return std::string(n, ' ');
}

// Records the viewer's top line at every wait for a key.
class TopLineRecorder : public ScriptFrontEnd {
public:
    // The top line is noted before the base class hands over a key, so tops[i] is the position at
    // which key i was read and its effect shows in tops[i + 1]. A wait that finds the script empty
    // is recorded too.
    bool awaitKey(PcModel& pc) override
    {
        tops.push_back(viewer->topLine);
        return ScriptFrontEnd::awaitKey(pc);
    }
    // Must be set before the first wait, since awaitKey dereferences it without a check; SetUp
    // does so once the Program exists.
    const ViewerState* viewer = nullptr;
    std::vector<std::int32_t> tops;
};

// Each test runs in an empty directory of its own; documents are looked for
// there and in `folder` only.
struct DocumentViewer : ::testing::Test {
    // Declared before program, so it is built first and destroyed last.
    TopLineRecorder keys;
    std::unique_ptr<Program> program;
    fs::path home;
    fs::path work;
    fs::path folder;
    // Owns the characters that SetUp hands over through c_str(), so it has to stay unchanged while
    // the viewer may use them.
    std::string folderText;

    void SetUp() override
    {
        home = fs::current_path();
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name, hence the remove_all before the folders are created.
        work = fs::temp_directory_path() / ("pbond-viewer-" + std::to_string(getpid()));
        fs::remove_all(work);
        folder = work / "installed";
        fs::create_directories(folder);
        fs::current_path(work);
        folderText = folder.string();
        program = std::make_unique<Program>(keys);
        keys.viewer = &program->viewer;
        program->viewer.documentFolder = folderText.c_str();
        // Colour 15 on 1 gives the attribute 1 * 16 + 15 = 31 that the first test expects in each
        // cell.
        setColour(program->console, 15, 1);
    }
    void TearDown() override
    {
        // Leaving comes before deleting: in a removed directory, current_path() would throw in the
        // next SetUp.
        fs::current_path(home);
        fs::remove_all(work);
    }

    static void writeDocument(const fs::path& path, const std::vector<std::string>& lines, const char* lineEnd = "\r\n")
    {
        // Binary mode writes the line ends exactly as given. The stream closes on return, so the
        // file is complete before showDocument opens it.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) {
            out << line << lineEnd;
        }
    }
    // The lines, then a page of empty ones, so that Down has somewhere to go.
    static std::vector<std::string> overAPage(std::vector<std::string> lines)
    {
        // The 18 added lines fill one page, so the largest top line becomes the original count: 2
        // lines grow to 20, and 20 - 18 = 2.
        lines.resize(lines.size() + 18);
        return lines;
    }
    static std::vector<std::string> numberedLines(int count)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back("line " + std::to_string(i));
        }
        return lines;
    }

    std::string row(int r) const { return screenRow(program->pc, r); }
    // A text area row showing `text` as area() gives it: a longer text is cut
    // at the row's end.
    static std::string shown(const std::string& text)
    {
        // A row is 4 blank columns and 76 for text. Up to 75 characters leave room for the closing
        // 0, shown as '~': "x" gives 4 + 1 + 1 + 74 = 80. From 76 characters on the row is full
        // and has no closing 0.
        return text.size() > 75 ? spaces(4) + text.substr(0, 76) : spaces(4) + text + "~" + spaces(75 - text.size());
    }
    // The text area of a row, code 0 shown as '~'.
    std::string area(int r) const
    {
        std::string s = screenText(program->pc, r, 0, 80);
        for (char& c : s) {
            // A '~' in the document itself would look the same, so test lines should not contain
            // one.
            c = c == '\0' ? '~' : c;
        }
        return s;
    }
};

TEST_F(DocumentViewer, TableHeadingAndFirstPage)
{
    writeDocument(work / "table.dat", numberedLines(600));
    // Esc at the first wait ends the viewer and leaves the first page on the screen to be read.
    keys.type("\x1b");
    showDocument(program->console, program->files, program->viewer, '4');

    const std::string rule(68, '=');
    EXPECT_EQ(row(0), spaces(80));
    EXPECT_EQ(row(1), spaces(4) + rule + spaces(8));
    EXPECT_EQ(row(2), spaces(4) + "End-of-Month  Actual     Model 1      Model 2     Model 1    Model 2" + spaces(8));
    EXPECT_EQ(row(3), spaces(4) + "Date         Yield     Predicted    Predicted     Money      Money" + spaces(10));
    EXPECT_EQ(row(4), spaces(29) + "Yield        Yield        Pot        Pot" + spaces(11));
    EXPECT_EQ(row(5), row(1));
    for (int r = 6; r <= 23; ++r) {
        const std::string text = "line " + std::to_string(r - 6);
        EXPECT_EQ(area(r), spaces(4) + text + "~" + spaces(75 - text.size())) << "row " << r;
    }
    EXPECT_EQ(row(24), spaces(80));
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(attributeRow(program->pc, r), std::string(80, char(31))) << "row " << r;
    }
    EXPECT_TRUE(program->pc.cursorHidden());
    EXPECT_EQ(program->files.fileMode, FileMode::closed);
    // The whole document is read, past the old program's 588 lines.
    ASSERT_EQ(program->viewer.documentLines.size(), 600u);
    EXPECT_EQ(program->viewer.documentLines[599], "line 599");
}

TEST_F(DocumentViewer, MissingManualSaysWhereItWasLookedFor)
{
    // Three keys make three waits. The notice has 3 lines, well under a page, so PgDn and Down
    // leave the top at 0.
    keys.press(scan::pageDown).press(scan::down).type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');

    EXPECT_EQ(row(1), spaces(4) + std::string(68, '=') + spaces(8));
    EXPECT_EQ(row(2), spaces(80));
    EXPECT_EQ(row(3), spaces(28) + "* Users Manual *" + spaces(36));
    EXPECT_EQ(row(4), spaces(80));
    EXPECT_EQ(row(5), row(1));
    EXPECT_EQ(area(6), shown("No readable manual.txt was found. It was looked for in:"));
    EXPECT_EQ(area(7), shown("  the current directory: " + fs::current_path().string()));
    EXPECT_EQ(area(8), shown("  " + folderText));
    for (int r = 9; r <= 23; ++r) {
        EXPECT_EQ(area(r), shown("")) << "row " << r;
    }
    EXPECT_EQ(keys.tops, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(keys.keysLeft(), 0u);
    // The viewer ended by Esc; a script running dry would have set this.
    EXPECT_FALSE(program->console.stopping);
    EXPECT_EQ(program->files.fileMode, FileMode::closed);
}

// Only the folders really tried are listed, each once, and a long one is
// cut at the row's end instead of running into the next row.
TEST_F(DocumentViewer, NotFoundNoticeListsTheFoldersTried)
{
    const std::string here = fs::current_path().string();
    const std::string longFolder = here + "/" + std::string(120, 'f');
    // documentFolder is left out of the list when it is the current directory again or, at 5000
    // characters, too long to try. The last folder is tried, and its line of more than 120
    // characters exercises the cut at 76.
    const struct {
        const char* name;
        std::string folder;
        std::vector<std::string> rows;
    } cases[] = {
        {"nowhere but here", "", {"  the current directory: " + here}},
        {"the current directory again", here, {"  the current directory: " + here}},
        {"a folder too long to try", std::string(5000, 'd'), {"  the current directory: " + here}},
        {"a long folder", longFolder, {"  the current directory: " + here, "  " + longFolder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer comes from a string inside cases, which outlives the call to showDocument.
        program->viewer.documentFolder = c.folder.c_str();
        keys.type("\x1b");
        showDocument(program->console, program->files, program->viewer, '4');
        EXPECT_EQ(area(6), shown("No readable table.dat was found. It was looked for in:"));
        int r = 7;
        for (const std::string& text : c.rows) {
            EXPECT_EQ(area(r), shown(text)) << "row " << r;
            ++r;
        }
        for (; r <= 23; ++r) {
            EXPECT_EQ(area(r), shown("")) << "row " << r;
        }
        // One heading line plus one per folder tried, so a single folder gives 2.
        EXPECT_EQ(program->viewer.lineCount, static_cast<std::int32_t>(1 + c.rows.size()));
    }
}

TEST_F(DocumentViewer, NotFoundNoticeWithoutTheCurrentDirectorysPath)
{
    const fs::path gone = work / "gone";
    fs::create_directory(gone);
    // Entering the directory and then removing it leaves the process without a path for its
    // current directory, and the notice has to do without one. TearDown still gets out, because it
    // goes to the saved home.
    fs::current_path(gone);
    fs::remove(gone);
    program->viewer.documentFolder = "";
    keys.type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');
    EXPECT_EQ(area(7), shown("  the current directory"));
    EXPECT_EQ(area(8), shown(""));
}

// Each case: a document, keys from the start and the top line at every wait
// after them.
struct PagingCase {
    const char* name;
    char kind;
    // The file's raw content, line ends included, so that a case can leave the last one off.
    std::string document;
    std::vector<Keystroke> keys;
    // Compared with the end of the recorded tops, so it may hold at most keys.size() + 1 entries:
    // one for each key and one for the closing Esc.
    std::vector<std::int32_t> topsAfterLead; // the last few tops
};

// "line 0" to "line <count - 1>", each ended by CR LF.
std::string numberedDocument(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

Keystroke scanKey(std::uint8_t code)
{
    return Keystroke{0, code};
}
// The scan code is 0, so a letter can act through its character code alone. 'Q' is 0x51, the same
// number as PgDn's scan code, which is why the capitals page.
Keystroke charKey(char c)
{
    return Keystroke{static_cast<std::uint8_t>(c), 0};
}
std::vector<Keystroke> repeat(Keystroke k, int n)
{
    return std::vector<Keystroke>(static_cast<std::size_t>(n), k);
}
// The left list is taken by value and appended to, so scripts chain in reading order and the
// operands stay unchanged.
std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Keystroke pgDn = scanKey(scan::pageDown);
const Keystroke pgUp = scanKey(scan::pageUp);
const Keystroke down = scanKey(scan::down);
const Keystroke up = scanKey(scan::up);
const Keystroke homeKey = scanKey(scan::home);
const Keystroke endKey = scanKey(scan::end);

TEST_F(DocumentViewer, PagingStaysWithinLimits)
{
    // 588 lines put the last top at 588 - 18 = 570, and 271 lines put it at 253.
    const std::string table = numberedDocument(588);
    const std::string manual = numberedDocument(271);
    // PgDn moves 15 lines and PgUp 20, both held between 0 and the last top. From 560, PgDn would
    // reach 575 and stops at 570. Three PgDn reach 45, from where PgUp gives 25 and Up 24. From
    // 16, PgUp would pass the start and gives 0.
    const std::vector<PagingCase> cases{
        {"PgDn from 560", '4', table, repeat(pgDn, 37) + repeat(down, 5) + repeat(pgDn, 1), {559, 560, 570}},
        {"PgDn from 553", '4', table, repeat(pgDn, 36) + repeat(down, 13) + repeat(pgDn, 1), {552, 553, 568}},
        {"PgDn from 540", '4', table, repeat(pgDn, 36) + repeat(pgDn, 1), {525, 540, 555}},
        {"Down at the bottom", '4', table, repeat(pgDn, 40) + repeat(down, 2), {570, 570, 570}},
        {"manual bottom", '5', manual, repeat(pgDn, 17) + repeat(down, 1), {240, 253, 253}},
        {"Up and PgUp at the top", '5', manual, {up, pgUp}, {0, 0, 0}},
        {"PgUp below the top", '5', manual, {pgDn, down, pgUp}, {15, 16, 0}},
        {"PgUp and Up", '4', table, repeat(pgDn, 3) + std::vector<Keystroke>{pgUp, up}, {45, 25, 24}},
        {"capitals", '5', manual, {charKey('Q'), charKey('P'), charKey('H'), charKey('I')}, {15, 16, 15, 0}},
        {"other keys",
         '5',
         manual,
         {down, charKey('q'), charKey('p'), scanKey(scan::f1), charKey('\r')},
         {1, 1, 1, 1, 1}},
        {"End and Home", '4', table, {down, endKey, up, homeKey}, {1, 570, 569, 0}},
        {"End and Home on the manual", '5', manual, {endKey, homeKey}, {0, 253, 0}},
        // Capital G and O share the codes of Home and End, as H and P do Up's and Down's.
        {"capitals for Home and End", '5', manual, {charKey('O'), charKey('G')}, {0, 253, 0}},
        // A shorter document stops at the page whose last row shows its last line.
        {"short table: PgDn", '4', numberedDocument(21), {pgDn, pgDn, up}, {0, 3, 3, 2}},
        {"short table: Down", '4', numberedDocument(21), repeat(down, 4), {2, 3, 3}},
        {"short table: End", '4', numberedDocument(21), {endKey, pgUp, endKey}, {0, 3, 0, 3}},
        {"short manual", '5', numberedDocument(240), repeat(pgDn, 15) + std::vector<Keystroke>{down}, {210, 222, 222}},
        {"one page or less", '5', numberedDocument(18), {pgDn, down, endKey}, {0, 0, 0, 0}},
        {"empty document", '4', "", {pgDn, down, endKey}, {0, 0, 0, 0}},
        {"a last line without its line end counts", '5', numberedDocument(18) + "last", {endKey}, {0, 1}},
        {"an empty last line counts", '5', numberedDocument(19) + "\r\n", {endKey}, {0, 2}},
        // Every document down to its last line, however long.
        {"two lines short of the old table", '4', numberedDocument(586), {endKey}, {0, 568}},
        {"longer than the old table", '4', numberedDocument(1000), {endKey, pgDn, up}, {0, 982, 982, 981}},
        {"longer than the old manual",
         '5',
         numberedDocument(600),
         repeat(down, 2) + std::vector<Keystroke>{endKey},
         {1, 2, 582}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream replaces the file of an earlier case and closes at the end of this
        // statement, before the viewer opens it.
        std::ofstream(work / (c.kind == '4' ? "table.dat" : "manual.txt"), std::ios::binary) << c.document;
        // The recorder is shared by all cases; tops left from an earlier one would upset the count
        // below.
        keys.tops.clear();
        for (const Keystroke& k : c.keys) {
            keys.key(k);
        }
        keys.type("\x1b");
        showDocument(program->console, program->files, program->viewer, c.kind);
        // One wait for each key and one for Esc. Asserting this first also keeps the iterator
        // arithmetic below from starting before begin().
        ASSERT_EQ(keys.tops.size(), c.keys.size() + 1);
        const std::vector<std::int32_t> tail(keys.tops.end() - static_cast<std::ptrdiff_t>(c.topsAfterLead.size()),
                                             keys.tops.end());
        EXPECT_EQ(tail, c.topsAfterLead);
        EXPECT_FALSE(program->console.stopping);
    }
}

TEST_F(DocumentViewer, LastPageShowsItsLines)
{
    const struct {
        int documentLines;
        std::int32_t lastTop;
        const char* firstRow;
        const char* lastRow;
    } cases[] = {
        {588, 570, "line 570", "line 587"},
        {21, 3, "line 3", "line 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documentLines);
        writeDocument(work / "table.dat", numberedLines(c.documentLines));
        // 'Q' acts as PgDn, so together with the 40 that follow, 41 * 15 = 615 lines are asked
        // for, beyond both last tops.
        keys.key(Keystroke{'Q', 0});
        for (int i = 0; i < 40; ++i) {
            keys.press(scan::pageDown);
        }
        keys.type("\x1b");
        showDocument(program->console, program->files, program->viewer, '4');
        // topLine keeps its last value after the viewer returns. Row 23 shows line topLine + 17,
        // so 570 + 17 = 587.
        EXPECT_EQ(program->viewer.topLine, c.lastTop);
        const std::string first = c.firstRow;
        const std::string last = c.lastRow;
        EXPECT_EQ(area(6), spaces(4) + first + "~" + spaces(75 - first.size()));
        EXPECT_EQ(area(23), spaces(4) + last + "~" + spaces(75 - last.size()));
    }
}

TEST_F(DocumentViewer, ShorterLineBlanksWhatTheLongerLeft)
{
    // Two lines plus 18 empty ones make room for the single Down.
    writeDocument(work / "manual.txt", overAPage({"abcdefghij", "vwxyz"}));
    keys.press(scan::down).type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');
    // Row 6 first held abcdefghij, then line 1 and a 0 after it.
    EXPECT_EQ(area(6), spaces(4) + "vwxyz~" + spaces(70));
    EXPECT_EQ(area(7), spaces(4) + "~" + spaces(75));
    // A captured screen has 80 characters and one separator per row, so row 6 starts at 6 * 81 =
    // 486. The closing 0 is compared as it is here, without area()'s '~'.
    EXPECT_EQ(keys.screensAtWaits[0].substr(6 * 81, 80), spaces(4) + "abcdefghij" + std::string(1, '\0') + spaces(65));
}

TEST_F(DocumentViewer, LongLineIsCutAtTheRowsEnd)
{
    const std::string long78(78, 'L'); // first line: no line feed in front
    const std::string fits72(72, 'F');
    // 77 characters, one more than the 76 columns: the B is kept and the C is cut.
    const std::string over76 = std::string(75, 'A') + "BC";
    writeDocument(work / "manual.txt", overAPage({long78, "short", fits72, over76, "x"}));
    keys.press(scan::down).type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');
    // The screen before Down; the area() calls at the end read the one after it. The reference is
    // taken once the viewer has returned, so further captures can't invalidate it.
    const std::string& first = keys.screensAtWaits[0];
    auto firstRow = [&](int r) { return first.substr(static_cast<std::size_t>(r * 81), 80); };

    EXPECT_EQ(firstRow(6), spaces(4) + long78.substr(0, 76));
    EXPECT_EQ(firstRow(7), spaces(4) + "short" + std::string(1, '\0') + spaces(70)); // nothing spilt into 0-3
    EXPECT_EQ(firstRow(8), spaces(4) + fits72 + std::string(1, '\0') + spaces(3));
    EXPECT_EQ(firstRow(9), spaces(4) + over76.substr(0, 76));
    EXPECT_EQ(firstRow(10), spaces(4) + "x" + std::string(1, '\0') + spaces(74));

    // One line down, the long line's tail is blanked on every row.
    EXPECT_EQ(area(6), spaces(4) + "short~" + spaces(70));
    EXPECT_EQ(area(7), spaces(4) + fits72 + "~" + spaces(3));
    EXPECT_EQ(area(8), spaces(4) + over76.substr(0, 76));
    EXPECT_EQ(area(9), spaces(4) + "x~" + spaces(74));
}

// A manual saved with line feeds alone reads as the same manual with CR LF.
TEST_F(DocumentViewer, LineFeedDocumentShowsLikeCrLf)
{
    const std::vector<std::string> lines{"PBOND MANUAL", "", "", "first paragraph", std::string(72, 'w'), "end"};
    // Hides the fixture's shown() within this test. Index 0 collects the CR LF rows and index 1
    // the line feed rows.
    std::vector<std::string> shown[2];
    for (int lineFeedsAlone = 0; lineFeedsAlone < 2; ++lineFeedsAlone) {
        writeDocument(work / "manual.txt", lines, lineFeedsAlone != 0 ? "\n" : "\r\n");
        keys.type("\x1b");
        showDocument(program->console, program->files, program->viewer, '5');
        for (int r = 6; r <= 23; ++r) {
            shown[lineFeedsAlone].push_back(area(r));
        }
    }
    EXPECT_EQ(shown[1], shown[0]);
    // The comparison above would also pass if both forms were wrong in the same way, so the text
    // itself is checked too.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(shown[1][i], spaces(4) + lines[i] + "~" + spaces(75 - lines[i].size())) << "row " << i + 6;
    }
}

TEST_F(DocumentViewer, CurrentDirectoryComesFirst)
{
    // With no manual.txt in the current directory yet, the one in folder is used. The second
    // opening has both and must take the other, which also shows that the search is made afresh on
    // a later call.
    writeDocument(folder / "manual.txt", {"from the data folder"});
    keys.type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');
    EXPECT_EQ(program->viewer.documentLines[0], "from the data folder");

    writeDocument(work / "manual.txt", {"from here"});
    keys.type("\x1b");
    showDocument(program->console, program->files, program->viewer, '5');
    EXPECT_EQ(program->viewer.documentLines[0], "from here");
    EXPECT_EQ(area(6), spaces(4) + "from here~" + spaces(66));
}

TEST_F(DocumentViewer, StopLeavesAtOnce)
{
    writeDocument(work / "manual.txt", numberedLines(271));
    // No Esc follows. Down is read at top 0, and the wait at top 1 finds no key, which sets
    // stopping and ends the viewer.
    keys.press(scan::down);
    showDocument(program->console, program->files, program->viewer, '5');
    EXPECT_TRUE(program->console.stopping);
    EXPECT_EQ(keys.tops, (std::vector<std::int32_t>{0, 1}));
}

} // namespace

namespace {

// The shipped documents must fit the viewer: every line within the text
// area.
TEST_F(DocumentViewer, ShippedDocumentsFitTheViewer)
{
    const struct {
        char kind;
        const char* firstLine;
    } documents[] = {
        {'4', "THE ORIGINAL ACCURACY TABLE IS NOT INCLUDED"},
        {'5', "PBOND - THE 30-YEAR TREASURY BOND YIELD, ONE MONTH AHEAD"},
    };
    // The current directory is empty here, so the search goes on to this path, which the build
    // supplies.
    program->viewer.documentFolder = PBOND_SOURCE_DATA_DIR;
    for (const auto& d : documents) {
        SCOPED_TRACE(d.kind);
        // Emptied so that lines of the previous document can't satisfy the checks.
        program->viewer.documentLines = {};
        keys.type("\x1b");
        showDocument(program->console, program->files, program->viewer, d.kind);
        const auto& lines = program->viewer.documentLines;
        EXPECT_EQ(lines[0], d.firstLine);
        std::size_t last = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // 72 is stricter than the 76 columns the text area can show.
            EXPECT_LE(lines[i].size(), 72u) << "line " << i;
            EXPECT_FALSE(lines[i].contains("\r") || lines[i].contains("\n")) << "line " << i;
            // Ends as the index of the last line with text, so trailing empty lines don't count
            // towards the length checked below.
            last = lines[i].empty() ? last : i;
        }
        EXPECT_GT(last, 10u);
    }
}

} // namespace
