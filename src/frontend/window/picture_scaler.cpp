/*
 * Scales a rendered frame to the window at a 4:3 shape. pictureRect() places the picture;
 * preparePicture() then works out, for each output column and row, which one or two source pixels
 * feed it and in what proportion. scaleRegion() applies those taps to a rectangle of the output,
 * so it relies on preparePicture() having been called for the same frame size. reachedRegion()
 * goes the other way, from a changed part of the frame to the output rectangle that has to be
 * scaled again.
 */
#include "frontend/window/picture_scaler.h"

#include <algorithm>
#include <cstddef>

namespace {

// (a * (256 - w) + b * w) / 256 in each of the three channels, rounded.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight)
{
    // Weights run from 0 to 256: 0 is all a, 256 all b.
    if (weight == 0 || a == b) {
        return a;
    }
    const auto w = static_cast<std::uint32_t>(weight);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t ca = a >> shift & 0xFF;
        const std::uint32_t cb = b >> shift & 0xFF;
        // Adding 128 rounds to nearest: from 0 to 255 at weight 64 gives 16448 >> 8 = 64. The sum
        // never exceeds 255 * 256 + 128, so a channel cannot spill into its neighbour.
        out |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return out;
}

std::uint32_t framePixel(const Frame& frame, int x, int y)
{
    const std::uint8_t* p =
        frame.rgb.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 3;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// The first and one past the last output index whose taps touch [from, to).
std::pair<int, int> reached(const std::vector<Tap>& taps, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
        const Tap& t = taps[static_cast<std::size_t>(i)];
        // At weight 0 the second source pixel adds nothing, so a change there does not count.
        const bool touches = (t.first >= from && t.first < to) || (t.weight > 0 && t.second >= from && t.second < to);
        if (touches) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    // Taps rise along the axis, so what is touched is one unbroken run. If nothing is touched, the
    // empty range 0 to 0 comes back.
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

} // namespace

ViewRect pictureRect(int windowWidth, int windowHeight, int frameHeight, ScaleMode mode)
{
    ViewRect r;
    if (mode == ScaleMode::integer) {
        // Takes the largest whole multiple that fits: a 400-line frame in a 1920x1080 window gets
        // k = 2, so 800 high and (3200 + 1) / 3 = 1067 wide. frameHeight is a divisor here and
        // must not be 0.
        for (int k = windowHeight / frameHeight; k >= 1; --k) {
            const int height = k * frameHeight;
            const int width = (height * 4 + 1) / 3;
            if (width <= windowWidth) {
                r.height = height;
                r.width = width;
                break;
            }
        }
    }
    // Reached in the other mode, or when not even one whole multiple fits. A 1920x1080 window
    // gives min(1080, 1440) = 1080 high and 1440 wide; the rounded width cannot exceed the
    // window's.
    if (r.height == 0) {
        r.height = std::max(0, std::min(windowHeight, windowWidth * 3 / 4));
        r.width = (r.height * 4 + 1) / 3;
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

std::vector<Tap> axisTaps(int source, int target, ScaleMode mode)
{
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, target)));
    if (source <= 0 || target <= 0) {
        return taps;
    }
    // Wide integers, because the products of sizes and positions below could overflow an int.
    const long long s = source;
    const long long t = target;
    for (int x = 0; x < target; ++x) {
        Tap& tap = taps[static_cast<std::size_t>(x)];
        // Two source pixels over four outputs give 0, 0, 1, 1: for x = 2, (5 * 2) / 8 = 1.
        if (mode == ScaleMode::integer) {
            // The source pixel whose centre is nearest.
            tap.first = tap.second = static_cast<int>((2LL * x + 1) * s / (2 * t));
            continue;
        }
        if (target >= source) {
            // Output pixel x covers source [x * s / t, (x + 1) * s / t), at
            // most one source pixel's edge inside it: the pixel it starts in,
            // and where it runs on into the next one, that one by the part
            // of it that it covers.
            const long long first = x * s / t;
            tap.first = tap.second = static_cast<int>(first);
            // Going from 2 to 3 pixels, output 1 starts in source 0 and over is 2 * 2 - 1 * 3 = 1,
            // which makes the weight (256 + 1) / 2 = 128, half of each.
            const long long over = (x + 1) * s - (first + 1) * t; // in 1/s output pixels
            if (over > 0) {
                // Stays inside the source: over can be positive only while first + 1 is less than
                // s.
                tap.second = static_cast<int>(first + 1);
                tap.weight = static_cast<int>((over * 256 + s / 2) / s);
                if (tap.weight == 0) {
                    // A sliver can round to weight 0 in a wide source; the tap then names a single
                    // pixel, as the others without a blend do.
                    tap.second = tap.first;
                }
            }
            continue;
        }
        // Smaller than the frame: linear between the two nearest source
        // pixels, so a line one pixel wide still shows.
        const long long numerator = (2LL * x + 1) * s - t;
        // The position is the output pixel's centre in source pixels, kept as a fraction over 2t.
        // From 4 to 2 pixels, x = 0 gives 2 / 4: source pixels 0 and 1 at weight 128.
        const long long denominator = 2 * t;
        const long long at = numerator > 0 ? numerator / denominator : 0;
        const long long remainder = numerator > 0 ? numerator % denominator : 0;
        tap.first = static_cast<int>(at);
        // The last source pixel has no neighbour to blend with, so it is paired with itself at
        // weight 0.
        tap.second = static_cast<int>(std::min(at + 1, s - 1));
        tap.weight = tap.first == tap.second ? 0 : static_cast<int>((remainder * 256 + denominator / 2) / denominator);
        if (tap.weight == 0) {
            tap.second = tap.first;
        }
    }
    return taps;
}

void preparePicture(Picture& picture, int frameWidth, int frameHeight, int width, int height, ScaleMode mode)
{
    // With nothing changed, the taps and the pixels already scaled are kept. Any change clears the
    // pixels to 0, so the whole picture then needs scaling again.
    if (picture.width == width && picture.height == height && picture.mode == mode &&
        picture.frameWidth == frameWidth && picture.frameHeight == frameHeight) {
        return;
    }
    picture.width = width;
    picture.height = height;
    picture.frameWidth = frameWidth;
    picture.frameHeight = frameHeight;
    picture.mode = mode;
    picture.columns = axisTaps(frameWidth, width, mode);
    picture.rows = axisTaps(frameHeight, height, mode);
    picture.pixels.assign(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)),
                          0);
}

void scaleRegion(const Frame& frame, Picture& picture, int x0, int y0, int x1, int y1)
{
    // Clipped to the picture, so a caller may pass a rectangle that hangs over its edges.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width);
    y1 = std::min(y1, picture.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Output rows run through the source rows in order, each source row
    // scaled across once and kept while the next output rows need it.
    const auto span = static_cast<std::size_t>(x1 - x0);
    std::vector<std::uint32_t> across[2] = {std::vector<std::uint32_t>(span), std::vector<std::uint32_t>(span)};
    // The source row each buffer holds; -1 marks an empty one, and is lower than any real row, so
    // it is filled first.
    int held[2] = {-1, -1};
    auto sourceRow = [&](int sourceY) -> const std::vector<std::uint32_t>& {
        for (int i = 0; i < 2; ++i) {
            if (held[i] == sourceY) {
                return across[i];
            }
        }
        // Source rows only move downwards, so the lower one is finished with. This also keeps
        // `top` valid below: loading the second row of a tap overwrites the other buffer.
        const int slot = held[0] < held[1] ? 0 : 1; // the older, lower row
        held[slot] = sourceY;
        auto& row = across[slot];
        for (int x = x0; x < x1; ++x) {
            const Tap& column = picture.columns[static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x - x0)] = blend(framePixel(frame, column.first, sourceY),
                                                          framePixel(frame, column.second, sourceY), column.weight);
        }
        return row;
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& tap = picture.rows[static_cast<std::size_t>(y)];
        std::uint32_t* out = picture.pixels.data() +
                             static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                             static_cast<std::size_t>(x0);
        const auto& top = sourceRow(tap.first);
        // An unblended row is copied, and the source row below it is not scaled for nothing.
        if (tap.weight == 0) {
            std::copy(top.begin(), top.end(), out);
            continue;
        }
        const auto& bottom = sourceRow(tap.second);
        for (std::size_t x = 0; x < span; ++x) {
            out[x] = blend(top[x], bottom[x], tap.weight);
        }
    }
}

ViewRect reachedRegion(const Picture& picture, int fx0, int fy0, int fx1, int fy1)
{
    const auto [x0, x1] = reached(picture.columns, fx0, fx1);
    const auto [y0, y1] = reached(picture.rows, fy0, fy1);
    // The ranges end one past the last index, so the differences are sizes; a change that reaches
    // no output gives a size of 0.
    return {x0, y0, x1 - x0, y1 - y0};
}

ViewRect firstWindowSize(int usableWidth, int usableHeight, ScaleMode mode)
{
    ViewRect whole = pictureRect(usableWidth, usableHeight, textFrameHeight, ScaleMode::integer);
    // A usable area of 1366x768 holds only 533x400 in whole multiples, so this mode fills it with
    // 1024x768 instead. From twice the text height upwards the whole multiple is kept in both
    // modes.
    if (mode == ScaleMode::sharpBilinear && whole.height < 2 * textFrameHeight) {
        whole = pictureRect(usableWidth, usableHeight, textFrameHeight, ScaleMode::sharpBilinear);
    }
    return {0, 0, whole.width, whole.height};
}
