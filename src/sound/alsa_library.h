#pragma once
// ALSA's library, loaded with dlopen by the sound thread when the first tone
// plays: a run that clicks no key, and every subcommand, never maps it nor
// reads ALSA's configuration. Where the library is not installed the player
// stays silent, as it does without a device.

#include <alsa/asoundlib.h>

// The name the library is installed under (the package libasound2).
inline constexpr const char* alsaLibraryName = "libasound.so.2";

// The functions of ALSA the player calls, found in the loaded library.
struct AlsaLibrary {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_sw_params_sizeof) softwareParamsSize = nullptr;
    decltype(&snd_pcm_sw_params_current) softwareParamsCurrent = nullptr;
    decltype(&snd_pcm_sw_params_set_start_threshold) setStartThreshold = nullptr;
    decltype(&snd_pcm_sw_params) setSoftwareParams = nullptr;
    decltype(&snd_pcm_writei) write = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
};

// Loads the library `name` and finds every function above in it; false,
// with `out` untouched, where the library or any of them is missing. The
// library stays loaded for the rest of the run (ALSA's plugins may keep
// threads and handlers of their own in it).
bool loadAlsaLibrary(const char* name, AlsaLibrary& out);
