#pragma once
// Plays the speaker's tones through the system's sound (ALSA's "default"
// device, which desktop sound servers take over through their ALSA plugins).
// The device is opened and fed by a thread of its own, so nothing here ever
// makes a key wait: play() only hands the tone over, and a new tone replaces
// one still playing. Where there is no sound (no device, a device that fails)
// everything stays silent, without a word and without a thread left behind.

#include <memory>

#include "pc/pc_model.h"

// The machine's speaker: the pc model hands it every tone.
class SoundPlayer final : public Speaker {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the thread, which opens the device; returns at once.
    void start();
    // Hands a tone to the thread; never blocks on the device. Nothing plays
    // before start().
    void play(const ToneRequest& request);
    void tone(const ToneRequest& request) override { play(request); }
    // Lets the tone that is playing end (at most a beep's length), then
    // closes the device. Safe to call more than once, or without start().
    void finish();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool started_ = false;
};
