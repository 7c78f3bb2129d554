#pragma once
// The frame scaled to the window's picture, sharp at any size, as emulators
// of the PC do it: the frame enlarged as by a whole multiple, and only the
// remaining fraction filtered, linearly across the edges between source
// pixels. An output pixel inside one source pixel takes its colour; one that
// an edge crosses blends the two by how much of it each covers. So every
// source column and row is in the picture, an edge is at most one blended
// pixel wide, a whole multiple is exact, and the picture keeps the PC
// monitor's 4:3 shape whatever the frame's own size (720x400 text and
// 640x350 graphics fill the same picture, as a monitor stretched both).
// Smaller than the frame, it is plain linear, so thin lines still show. The
// whole-multiple nearest-neighbour picture stays as the other way. Pure and
// in integers, so the test that compares screenshots models it exactly.

#include <cstdint>
#include <vector>

#include "frontend/window/frame_renderer.h"

enum class ScaleMode : std::uint8_t {
    sharpBilinear, // the largest 4:3 picture that fits, sharp
    integer,       // a whole multiple of the frame's height, nearest neighbour
};

struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the picture goes in a window of the given size, centred, black
// around it. Sharp: the largest 4:3 area. Integer: the largest whole multiple
// of the frame's height whose 4:3 width fits, else the largest 4:3 area.
ViewRect pictureRect(int windowWidth, int windowHeight, int frameHeight, ScaleMode mode);

// One output pixel's source along one axis: pixels `first` and `second`,
// with `weight` of 256 parts on the second (0 inside a source pixel).
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

// The taps of `target` output pixels from `source` ones.
std::vector<Tap> axisTaps(int source, int target, ScaleMode mode);

// `frame` scaled to `width` x `height` pixels, as 0x00RRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    int frameWidth = 0; // the frame size the taps are for
    int frameHeight = 0;
    ScaleMode mode = ScaleMode::sharpBilinear;
    std::vector<Tap> columns;
    std::vector<Tap> rows;
    std::vector<std::uint32_t> pixels;
};

// Sets the picture's size and taps for frames of the given size (kept when
// nothing changed).
void preparePicture(Picture& picture, int frameWidth, int frameHeight, int width, int height, ScaleMode mode);

// Scales the part of the frame that lands in the picture's pixels
// [x0, x1) x [y0, y1) (clipped to the picture).
void scaleRegion(const Frame& frame, Picture& picture, int x0, int y0, int x1, int y1);

// The picture's pixels that a frame's pixels [fx0, fx1) x [fy0, fy1) reach:
// what a change there needs redrawn.
ViewRect reachedRegion(const Picture& picture, int fx0, int fy0, int fx1, int fy1);

// The window's first size on a display whose usable area is given: the
// largest whole multiple of the text frame's 400 lines, twice or more, whose
// 4:3 picture fits, else the largest 4:3 picture that fits (never larger
// than the area). In integer mode, the largest whole multiple that fits.
ViewRect firstWindowSize(int usableWidth, int usableHeight, ScaleMode mode);
