#include "sound/tone_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::int16_t> samplesOf(const ToneRequest& request)
{
    const ToneShape shape = toneShape(request);
    std::vector<std::int16_t> out(static_cast<std::size_t>(shape.frames));
    // In odd-sized blocks, as the player asks for them.
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t block = std::min<std::size_t>(37, out.size() - done);
        EXPECT_EQ(renderTone(shape, static_cast<int>(done), std::span(out).subspan(done, block)), block);
        done += block;
    }
    return out;
}

// Whole periods of the wave: sign changes from low to high, plus the first.
int periodsIn(const std::vector<std::int16_t>& samples)
{
    int periods = 0;
    bool wasHigh = false;
    for (std::int16_t s : samples) {
        if (s > 0 && !wasHigh) {
            ++periods;
        }
        if (s != 0) {
            wasHigh = s > 0;
        }
    }
    return periods;
}

TEST(ToneWave, LengthIsTheCyclesAtOneFixedPitch)
{
    struct Case {
        ToneRequest request;
        int frames;
        int periods;
    };
    const Case cases[] = {
        {{400, 10, false}, 480, 10},   // the menu's click: 10 ms
        {{400, 20, false}, 960, 20},   // the editor's: twice as long, same pitch
        {{100, 20, false}, 960, 20},   // the half period never changes the pitch
        {{400, 1, false}, 48, 1},      //
        {{400, 10, true}, 12000, 225}, // the beep: a quarter second at 900 Hz
        {{0, 10, false}, 0, 0},        // no half period: silence, as the console treats it
        {{400, 0, false}, 0, 0},       //
        {{400, 32767, false}, longestToneFrames, longestToneFrames / 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.request.halfPeriod << " " << c.request.cycles << " " << c.request.beep);
        const std::vector<std::int16_t> samples = samplesOf(c.request);
        EXPECT_EQ(static_cast<int>(samples.size()), c.frames);
        EXPECT_EQ(periodsIn(samples), c.periods);
    }
}

TEST(ToneWave, SquareWaveBetweenRampsThatStartAndEndAtSilence)
{
    const std::vector<std::int16_t> click = samplesOf({400, 10, false});
    ASSERT_EQ(click.size(), 480u);
    EXPECT_EQ(click.front(), 0);
    EXPECT_EQ(click.back(), 0);
    // Inside the ramps only the two levels of a square wave.
    for (std::size_t i = rampFrames; i < click.size() - rampFrames; ++i) {
        ASSERT_EQ(std::abs(click[i]), toneAmplitude) << i;
    }
    // Each ramp grows steadily from silence to the full level, and never
    // touches 0 inside the tone, so tones back to back stay apart.
    for (std::size_t i = 1; i < rampFrames; ++i) {
        EXPECT_GT(std::abs(click[i]), std::abs(click[i - 1])) << i;
        EXPECT_GT(std::abs(click[click.size() - 1 - i]), std::abs(click[click.size() - i])) << i;
        EXPECT_NE(click[i], 0);
    }
    // 24 frames high, 24 low: 1000 Hz at 48 kHz.
    EXPECT_GT(click[100], 0);
    EXPECT_GT(click[119], 0);
    EXPECT_LT(click[120], 0);
    EXPECT_LT(click[143], 0);
    EXPECT_GT(click[144], 0);
}

TEST(ToneWave, RenderStopsAtTheToneEnd)
{
    const ToneShape shape = toneShape({400, 10, false});
    std::vector<std::int16_t> block(100, 7);
    EXPECT_EQ(renderTone(shape, 450, block), 30u);
    EXPECT_EQ(block[29], 0);
    EXPECT_EQ(block[30], 7) << "nothing written past the tone";
    EXPECT_EQ(renderTone(shape, 480, block), 0u);
}

} // namespace
