#include "sound/sound_player.h"

#include <pthread.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <mutex>
#include <memory>
#include <thread>

#include "sound/alsa_library.h"
#include "sound/tone_wave.h"

namespace {

// A small buffer, so a click starts within about 10 ms of its key.
constexpr unsigned latencyMicroseconds = 10000;
// The thread looks for a newer tone between blocks this long (5 ms).
constexpr int blockFrames = toneSampleRate / 200;
// How long finish() waits for the last tone and the device to close.
constexpr auto finishPatience = std::chrono::milliseconds(beepMilliseconds + 200);

// ALSA reports a missing device on standard error, which is the screen.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// What the program's thread and the player's thread share. The player's
// thread holds it too, so a thread that outlives finish() still finds it.
struct SoundPlayer::Shared {
    explicit Shared(const char* libraryName) : library(libraryName) {}

    const char* library;
    AlsaLibrary alsa;
    std::mutex lock;
    std::condition_variable wake;
    ToneRequest pending{};
    bool havePending = false;
    unsigned generation = 0; // bumped by every play(), so a tone sees it was replaced
    bool finishing = false;
    bool done = false; // the thread has closed the device and ends

    void run();
    bool playTone(snd_pcm_t* pcm, const ToneShape& shape, unsigned generationPlayed);
    void end();
};

void SoundPlayer::Shared::end()
{
    std::lock_guard<std::mutex> guard(lock);
    done = true;
    wake.notify_all();
}

// False when the device failed: the thread then closes it and ends.
bool SoundPlayer::Shared::playTone(snd_pcm_t* pcm, const ToneShape& shape, unsigned generationPlayed)
{
    std::array<std::int16_t, blockFrames> block{};
    for (int frame = 0; frame < shape.frames;) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (generation != generationPlayed) {
                return true; // replaced by a newer tone
            }
        }
        const std::size_t count = renderTone(shape, frame, block);
        const snd_pcm_sframes_t written = alsa.write(pcm, block.data(), count);
        if (written < 0) {
            // An underrun between tones is ordinary; anything else ends the sound.
            if (alsa.recover(pcm, static_cast<int>(written), 1) < 0) {
                return false;
            }
            continue;
        }
        frame += static_cast<int>(written);
    }
    return true;
}

void SoundPlayer::Shared::run()
{
    // ALSA only now, on this thread: loading it and reading its
    // configuration cost a start-up that may never click a key.
    if (!loadAlsaLibrary(library, alsa)) {
        end();
        return;
    }
    alsa.setErrorHandler(quietAlsaError);
    snd_pcm_t* pcm = nullptr;
    if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        end();
        return;
    }
    bool working = alsa.setParams(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, toneSampleRate, 1,
                                  latencyMicroseconds) >= 0;
    if (working) {
        // Start with the first samples: a click is shorter than the buffer,
        // and would otherwise wait for the buffer to fill.
        const auto softwareStore = std::make_unique<unsigned char[]>(alsa.softwareParamsSize());
        auto* software = reinterpret_cast<snd_pcm_sw_params_t*>(softwareStore.get());
        working = alsa.softwareParamsCurrent(pcm, software) >= 0 &&
                  alsa.setStartThreshold(pcm, software, 1) >= 0 && alsa.setSoftwareParams(pcm, software) >= 0;
    }
    while (working) {
        ToneRequest request;
        unsigned generationPlayed = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return havePending || finishing; });
            if (!havePending) {
                break; // finishing, and nothing left to play
            }
            request = pending;
            havePending = false;
            generationPlayed = generation;
        }
        working = playTone(pcm, toneShape(request), generationPlayed);
    }
    if (working) {
        alsa.drain(pcm); // the last tone is heard whole
    }
    alsa.close(pcm);
    end();
}

SoundPlayer::SoundPlayer() : SoundPlayer(alsaLibraryName) {}

SoundPlayer::SoundPlayer(const char* library) : shared_(std::make_shared<Shared>(library)) {}

SoundPlayer::~SoundPlayer()
{
    finish();
}

void SoundPlayer::start()
{
    enabled_ = true;
}

void SoundPlayer::startThread()
{
    threadStarted_ = true;
    // The sound thread, and the threads ALSA starts from it, take no signal:
    // every one goes to the main thread, whose key wait it must wake.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread([shared = shared_] { shared->run(); }).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void SoundPlayer::play(const ToneRequest& request)
{
    if (!enabled_) {
        return;
    }
    if (!threadStarted_) {
        startThread();
    }
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (shared_->done || shared_->finishing) {
        return;
    }
    shared_->pending = request;
    shared_->havePending = true;
    ++shared_->generation;
    shared_->wake.notify_all();
}

void SoundPlayer::finish()
{
    enabled_ = false;
    if (!threadStarted_) {
        return;
    }
    std::unique_lock<std::mutex> guard(shared_->lock);
    shared_->finishing = true;
    shared_->wake.notify_all();
    // A device that hangs is left to the thread, which holds what it needs:
    // the program ends on time either way.
    shared_->wake.wait_for(guard, finishPatience, [this] { return shared_->done; });
}
