#include "shell/refusal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/program_fixture.h"

namespace {

// The window's refusal on its screen, as the PC shows a message: white on
// blue, a long one cut at a blank into lines of 80, then the key it waits
// for.
TEST(RefusalScreen, ShowsTheMessageUntilAKey)
{
    struct Case {
        std::string message;
        std::vector<std::string> rows; // from row 10
    } const cases[] = {
        {"pbond: pbond.dat is in use by another pbond (process 1234)",
         {"pbond: pbond.dat is in use by another pbond (process 1234)", "", "Press a key"}},
        {"pbond: /home/someone/a rather long folder name/pbond.dat cannot be locked against another pbond: "
         "permission denied (--no-lock goes on without the lock)",
         {"pbond: /home/someone/a rather long folder name/pbond.dat cannot be locked",
          "against another pbond: permission denied (--no-lock goes on without the lock)", "", "Press a key"}},
    };
    for (const Case& c : cases) {
        ScriptedProgram run;
        run.keys.type(" ");
        showRefusal(run.con(), c.message);
        ASSERT_EQ(run.keys.screensAtWaits.size(), 1u);
        EXPECT_EQ(run.keys.keysLeft(), 0u);
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            const std::string row = run.keys.screensAtWaits[0].substr((10 + k) * 81, 80);
            EXPECT_EQ(row, std::string(TextLine(c.rows[k]).padTo(TextLine::capacity).view())) << k;
        }
        EXPECT_EQ(run.attr(10, 0), 31);
        EXPECT_EQ(run.attr(24, 79), 31);
    }
}

} // namespace
