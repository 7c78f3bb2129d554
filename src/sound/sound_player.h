#pragma once
// Plays the speaker's tones through the system's sound (ALSA's "default"
// device, which desktop sound servers take over through their ALSA plugins).
// The first tone starts a thread of its own, which loads ALSA, opens the
// device and feeds it, so nothing here ever makes a key wait: play() only
// hands the tone over, and a new tone replaces one still playing. A run that
// plays nothing starts no thread and loads nothing. Where there is no sound
// (no ALSA library, no device, a device that fails) everything stays silent,
// without a word and without a thread left behind.

#include <memory>

#include "pc/pc_model.h"

// The machine's speaker: the pc model hands it every tone.
class SoundPlayer final : public Speaker {
public:
    SoundPlayer();
    // With the ALSA library of another name (a test's, one not there).
    explicit SoundPlayer(const char* library);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Lets tones play; the thread, ALSA and the device wait for the first.
    void start();
    // Hands a tone to the thread (started by the first); never blocks on the
    // device. Nothing plays before start().
    void play(const ToneRequest& request);
    void tone(const ToneRequest& request) override { play(request); }
    // Lets the tone that is playing end (at most a beep's length), then
    // closes the device. Safe to call more than once, or without start().
    void finish();

    struct Shared;

private:
    void startThread();

    std::shared_ptr<Shared> shared_;
    bool enabled_ = false;
    bool threadStarted_ = false;
};
