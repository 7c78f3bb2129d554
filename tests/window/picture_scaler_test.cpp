/*
 * Checks the geometry and filtering that turn a frame into the window's picture. pictureRect and
 * firstWindowSize choose a 4:3 area, and axisTaps says for each output pixel which source pixels
 * to mix. scaleRegion fills a Picture that preparePicture has first set up for the two sizes.
 * reachedRegion gives the output area that a changed source rectangle touches, so that part can be
 * redrawn alone. A tap's weight is the second pixel's share, from 0 to 256.
 */
#include "frontend/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(PictureRect, SharpFillsTheLargest4To3AreaIntegerKeepsWholeMultiplesOfTheFrame)
{
    constexpr auto sharp = ScaleMode::sharpBilinear;
    constexpr auto integer = ScaleMode::integer;
    // x and y are half the space left over, rounded down: 900 by 700 gives a height of 900 * 3 / 4
    // = 675 and y = 25 / 2 = 12. Integer mode multiplies the height alone and derives the width
    // from it: 2 * 400 = 800, and 800 * 4 / 3 rounds to 1067, not 2 * 720.
    const struct {
        int windowWidth, windowHeight, frameHeight;
        ScaleMode mode;
        ViewRect expected;
    } cases[] = {
        {1366, 768, 400, sharp, {171, 0, 1024, 768}}, // a laptop's full screen
        {1366, 768, 350, sharp, {171, 0, 1024, 768}}, // the chart fills the same picture
        {900, 700, 400, sharp, {0, 12, 900, 675}},
        {400, 300, 400, sharp, {0, 0, 400, 300}},
        {1067, 800, 400, integer, {0, 0, 1067, 800}},      // twice the text frame
        {1920, 1080, 400, integer, {426, 140, 1067, 800}}, // 1200 would not fit: two times, letterboxed
        {1920, 1080, 350, integer, {260, 15, 1400, 1050}}, // three times the graphics frame
        {800, 600, 400, integer, {133, 100, 533, 400}},
        {300, 200, 400, integer, {16, 0, 267, 200}}, // smaller than one frame: the largest 4:3
        {300, 400, 400, integer, {0, 87, 300, 225}},
    };
    for (const auto& c : cases) {
        const ViewRect r = pictureRect(c.windowWidth, c.windowHeight, c.frameHeight, c.mode);
        // Tying the fields compares all four at once without needing an operator== on ViewRect.
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.windowWidth << "x" << c.windowHeight << " frame height " << c.frameHeight << ": " << r.x << "," << r.y
            << " " << r.width << "x" << r.height;
    }
}

TEST(FirstWindowSize, AWholeMultipleFromTwiceUpElseTheLargestThatFits)
{
    // In sharp mode 2160 holds the 400 rows five times, giving 2000 high and 2667 wide. 768 holds
    // them once, so the whole height is used and 768 * 4 / 3 = 1024. Integer mode stays at the
    // single size, 533 by 400.
    const struct {
        int usableWidth, usableHeight;
        ScaleMode mode;
        int width, height;
    } cases[] = {
        {1366, 768, ScaleMode::sharpBilinear, 1024, 768}, // only once would fit: the largest picture
        {1366, 740, ScaleMode::sharpBilinear, 987, 740},  // a panel takes the rest
        {1920, 1080, ScaleMode::sharpBilinear, 1067, 800},  {800, 600, ScaleMode::sharpBilinear, 800, 600},
        {3840, 2160, ScaleMode::sharpBilinear, 2667, 2000}, {1366, 768, ScaleMode::integer, 533, 400},
    };
    for (const auto& c : cases) {
        const ViewRect r = firstWindowSize(c.usableWidth, c.usableHeight, c.mode);
        EXPECT_EQ(std::tie(r.width, r.height), std::tie(c.width, c.height))
            << c.usableWidth << "x" << c.usableHeight << ": " << r.width << "x" << r.height;
    }
}

// Which source pixel an output pixel mostly shows.
int shown(const Tap& t)
{
    // At exactly half, 128, the second pixel wins.
    return t.weight >= 128 ? t.second : t.first;
}

TEST(AxisTaps, SharpKeepsEverySourcePixelAndBlendsAtMostOnePixelPerEdge)
{
    // Besides fractional enlargements, the list has whole multiples (720 to 1440, 400 to 1200) and
    // a near-equal size, 720 to 721, with just one output pixel to spare.
    const std::tuple<int, int> sizes[] = {{720, 1024}, {400, 768},  {720, 900},  {400, 675}, {640, 1024},
                                          {350, 768},  {720, 1440}, {400, 1200}, {720, 721}, {350, 400}};
    for (const auto& [source, target] : sizes) {
        const auto taps = axisTaps(source, target, ScaleMode::sharpBilinear);
        // Index s stands for the edge between source pixels s and s + 1.
        std::vector<int> blendedAtEdge(static_cast<std::size_t>(source), 0);
        std::vector<bool> present(static_cast<std::size_t>(source), false);
        int last = 0;
        for (const Tap& t : taps) {
            ASSERT_GE(t.first, last) << source << " to " << target; // in order
            last = t.first;
            // An unmixed tap names the same pixel twice, a mixed one two neighbours.
            ASSERT_TRUE(t.weight == 0 ? t.second == t.first : t.second == t.first + 1 && t.weight <= 256);
            if (t.weight > 0) {
                ++blendedAtEdge[static_cast<std::size_t>(t.first)];
            }
            present[static_cast<std::size_t>(shown(t))] = true;
        }
        for (int s = 0; s < source; ++s) {
            EXPECT_TRUE(present[static_cast<std::size_t>(s)]) << source << " to " << target << ": pixel " << s;
            EXPECT_LE(blendedAtEdge[static_cast<std::size_t>(s)], 1) << source << " to " << target << ": edge " << s;
        }
        if (target % source == 0) { // a whole multiple: exact
            for (int x = 0; x < target; ++x) {
                // 400 to 1200 has the factor 3, so outputs 0 to 2 show source 0.
                EXPECT_EQ(taps[static_cast<std::size_t>(x)].first, x / (target / source));
                EXPECT_EQ(taps[static_cast<std::size_t>(x)].weight, 0);
            }
        }
    }
}

TEST(AxisTaps, IntegerIsTheNearestSourcePixelAndSmallerIsLinear)
{
    const auto nearest = axisTaps(720, 1067, ScaleMode::integer);
    for (int x = 0; x < 1067; ++x) {
        // The centre of output x, (x + 0.5) * 720 / 1067, doubled to stay in integers: x = 1 gives
        // 2160 / 2134 = 1, and x = 1066 gives 719, the last column.
        EXPECT_EQ(nearest[static_cast<std::size_t>(x)].first, (2 * x + 1) * 720 / (2 * 1067));
        EXPECT_EQ(nearest[static_cast<std::size_t>(x)].weight, 0);
    }
    // 720 columns in 533: each output pixel between the two source pixels
    // its centre falls between, so a line one pixel wide never drops out.
    const auto smaller = axisTaps(720, 533, ScaleMode::sharpBilinear);
    // The largest share that each source column gets in an output pixel.
    std::vector<int> strongest(720, 0);
    for (const Tap& t : smaller) {
        // For an unmixed tap both updates hit the same column, with 256 and then 0, and the
        // maximum keeps 256.
        strongest[static_cast<std::size_t>(t.first)] =
            std::max(strongest[static_cast<std::size_t>(t.first)], 256 - t.weight);
        strongest[static_cast<std::size_t>(t.second)] =
            std::max(strongest[static_cast<std::size_t>(t.second)], t.weight);
    }
    for (int s = 0; s < 720; ++s) {
        // Output centres lie 720 / 533 = 1.35 source pixels apart, so a column is at most about
        // 0.68 from the nearest one. That leaves a linear weight of about 83 of 256, and 64 allows
        // for rounding.
        EXPECT_GE(strongest[static_cast<std::size_t>(s)], 64) << "source column " << s;
    }
}

Frame blankFrame(int width, int height)
{
    return Frame{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 3, 0)};
}

void paint(Frame& frame, int x, int y, std::uint32_t rgb)
{
    // x and y are not checked and must lie inside the frame. The three bytes are stored in the
    // order red, green, blue.
    auto* p = frame.rgb.data() + static_cast<std::size_t>(y * frame.width + x) * 3;
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

TEST(ScaleRegion, AnEdgeInsideAnOutputPixelBlendsByCover)
{
    Frame frame = blankFrame(2, 1);
    paint(frame, 1, 0, 0xFFFFFF);
    Picture picture;
    // Output pixel 1 covers source 0.67 to 1.33, so the edge at 1 halves it, and 255 / 2 rounds to
    // 0x80 in each channel. Pixels 0 and 2 lie wholly within one source pixel.
    preparePicture(picture, 2, 1, 3, 1, ScaleMode::sharpBilinear);
    scaleRegion(frame, picture, 0, 0, 3, 1);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
}

// A change redrawn through reachedRegion alone gives the picture a full
// redraw gives: what the blink relies on.
TEST(ScaleRegion, RedrawingTheReachedRegionEqualsRedrawingAll)
{
    for (const auto& [width, height] : {std::tuple{1024, 768}, std::tuple{900, 675}, std::tuple{533, 400}}) {
        Frame frame = blankFrame(textFrameWidth, textFrameHeight);
        for (int y = 0; y < textFrameHeight; ++y) {
            for (int x = 0; x < textFrameWidth; ++x) {
                // Lights one pixel in five, moved one to the right on each row, so neither rows
                // nor columns are uniform and a misplaced redraw shows.
                paint(frame, x, y, ((x * 7 + y * 3) % 5 == 0) ? 0x5555FF : 0x0000AA);
            }
        }
        Picture partial;
        preparePicture(partial, frame.width, frame.height, width, height, ScaleMode::sharpBilinear);
        // Has to run before the cursor is painted, so that the picture holds the old state
        // everywhere.
        scaleRegion(frame, partial, 0, 0, width, height);
        // The cursor's underline in the cell at row 12, column 40.
        for (int y = 12 * 16 + 14; y < 12 * 16 + 16; ++y) {
            for (int x = 40 * 9; x < 41 * 9; ++x) {
                paint(frame, x, y, 0xFFFFFF);
            }
        }
        // The whole cell is passed, with exclusive ends, although just its last two rows have
        // changed.
        const ViewRect r = reachedRegion(partial, 40 * 9, 12 * 16, 41 * 9, 13 * 16);
        // The cell is 1/2000 of the frame. A limit of one hundredth leaves room for blended
        // borders but rules out a region near the full picture.
        EXPECT_LT(r.width * r.height, width * height / 100);
        scaleRegion(frame, partial, r.x, r.y, r.x + r.width, r.y + r.height);
        Picture whole;
        preparePicture(whole, frame.width, frame.height, width, height, ScaleMode::sharpBilinear);
        scaleRegion(frame, whole, 0, 0, width, height);
        EXPECT_EQ(partial.pixels, whole.pixels) << width << "x" << height;
    }
}

} // namespace
