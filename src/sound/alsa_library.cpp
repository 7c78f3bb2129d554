/*
 * Resolves ALSA's functions by name at run time, all or none: each symbol goes into a local table,
 * and only a full table reaches the caller.
 */
#include "sound/alsa_library.h"

#include <dlfcn.h>

namespace {

// Function is deduced from the member passed in, so the cast gives the symbol that member's exact
// type.
template <typename Function>
bool find(void* library, const char* symbol, Function& out)
{
    out = reinterpret_cast<Function>(dlsym(library, symbol));
    return out != nullptr;
}

} // namespace

bool loadAlsaLibrary(const char* name, AlsaLibrary& out)
{
    // RTLD_NOW binds the library's undefined functions here, so an unresolvable one fails this
    // call and not a later one in mid-tone.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    AlsaLibrary found;
    const bool complete = find(library, "snd_lib_error_set_handler", found.setErrorHandler) &&
                          find(library, "snd_pcm_open", found.open) &&
                          find(library, "snd_pcm_set_params", found.setParams) &&
                          find(library, "snd_pcm_sw_params_sizeof", found.softwareParamsSize) &&
                          find(library, "snd_pcm_sw_params_current", found.softwareParamsCurrent) &&
                          find(library, "snd_pcm_sw_params_set_start_threshold", found.setStartThreshold) &&
                          find(library, "snd_pcm_sw_params", found.setSoftwareParams) &&
                          find(library, "snd_pcm_writei", found.write) &&
                          find(library, "snd_pcm_recover", found.recover) &&
                          find(library, "snd_pcm_drain", found.drain) && find(library, "snd_pcm_close", found.close);
    if (!complete) {
        dlclose(library);
        return false;
    }
    // The handle is dropped without dlclose, which could unmap the code these pointers lead to.
    out = found;
    return true;
}
