#pragma once
// What the speaker sounds like: every tone request becomes a square wave of
// one fixed pitch, as the PC speaker gave, whose length is the request's
// cycle count at that pitch, so a request of twice the cycles sounds twice as
// long. The beep is a tone of its own, longer and lower. Each tone starts and
// ends at silence through a short ramp, so it clicks instead of popping.
// Pure arithmetic: the player asks for the samples a block at a time.

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/pc_model.h"

constexpr int toneSampleRate = 48000;
constexpr int clickFrequency = 1000; // Hz: 10 cycles are 10 ms
constexpr int beepFrequency = 900;
constexpr int beepMilliseconds = 250;
constexpr int rampFrames = toneSampleRate / 1000; // 1 ms at each edge
constexpr std::int16_t toneAmplitude = 6000;      // about a fifth of full scale
// Longer requests are cut here: a key's click must never hold the speaker.
constexpr int longestToneFrames = toneSampleRate / 2;

struct ToneShape {
    int frequency = clickFrequency;
    int frames = 0; // 0: nothing to play
};

ToneShape toneShape(const ToneRequest& request);
// The sample at one frame of the tone: the square wave's level times the
// ramp, exactly 0 at the first and the last frame.
std::int16_t toneSample(const ToneShape& shape, int frame);
// Fills `out` with the tone's frames from `firstFrame` on; returns how many
// it wrote (fewer at the tone's end).
std::size_t renderTone(const ToneShape& shape, int firstFrame, std::span<std::int16_t> out);
