/*
 * Turns a tone request into a pitch and a length in frames, then computes samples from that shape
 * and a frame number alone. No state is kept between calls, so a tone can be rendered in blocks of
 * whatever size.
 */
#include "sound/tone_wave.h"

#include <algorithm>

ToneShape toneShape(const ToneRequest& request)
{
    if (request.beep) {
        return ToneShape{beepFrequency, toneSampleRate / 1000 * beepMilliseconds};
    }
    if (request.halfPeriod <= 0 || request.cycles <= 0) {
        return ToneShape{clickFrequency, 0};
    }
    // 48 frames a cycle: 10 cycles give 480 frames, and from 500 cycles on the length stays at
    // 24000.
    const int frames = request.cycles * (toneSampleRate / clickFrequency);
    return ToneShape{clickFrequency, std::min(frames, longestToneFrames)};
}

std::int16_t toneSample(const ToneShape& shape, int frame)
{
    if (frame < 0 || frame >= shape.frames) {
        return 0;
    }
    // High in the first half of each period, low in the second.
    const long long halfPeriods = 2LL * shape.frequency * frame / toneSampleRate;
    const int level = halfPeriods % 2 == 0 ? toneAmplitude : -toneAmplitude;
    // Up from 0 over the first frames, down to 0 over the last ones.
    const int fromEdge = std::min(frame, shape.frames - 1 - frame);
    if (fromEdge >= rampFrames) {
        return static_cast<std::int16_t>(level);
    }
    // Twelve frames from an edge the level is 6000 * 12 / 48 = 1500.
    return static_cast<std::int16_t>(level * fromEdge / rampFrames);
}

std::size_t renderTone(const ToneShape& shape, int firstFrame, std::span<std::int16_t> out)
{
    std::size_t written = 0;
    for (int frame = firstFrame; frame < shape.frames && written < out.size(); ++frame) {
        out[written++] = toneSample(shape, frame);
    }
    return written;
}
