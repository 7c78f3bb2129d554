#include "sound/sound_player.h"

#include <gtest/gtest.h>

#include "sound/alsa_library.h"

namespace {

TEST(AlsaLibrary, LoadsWhereInstalledAndRefusesALibraryThatIsNot)
{
    struct Case {
        const char* name;
        bool loads;
    };
    for (const Case& c : {Case{alsaLibraryName, true}, Case{"libasound-not-installed.so.2", false}}) {
        AlsaLibrary alsa;
        EXPECT_EQ(loadAlsaLibrary(c.name, alsa), c.loads) << c.name;
        // Every function found, or none: the player never calls a half.
        for (const bool found : {alsa.setErrorHandler != nullptr, alsa.open != nullptr, alsa.setParams != nullptr,
                                 alsa.softwareParamsSize != nullptr, alsa.softwareParamsCurrent != nullptr,
                                 alsa.setStartThreshold != nullptr, alsa.setSoftwareParams != nullptr,
                                 alsa.write != nullptr, alsa.recover != nullptr, alsa.drain != nullptr,
                                 alsa.close != nullptr}) {
            EXPECT_EQ(found, c.loads) << c.name;
        }
    }
}

// Without ALSA's library the player is silent: tones are taken and dropped,
// and finishing ends its thread.
TEST(SoundPlayer, WithoutItsLibraryStaysSilentAndFinishes)
{
    SoundPlayer player("libasound-not-installed.so.2");
    player.start();
    player.play(ToneRequest{100, 10, false});
    player.play(ToneRequest{0, 0, true});
    player.finish();
    player.play(ToneRequest{100, 10, false}); // after the end: nothing
    player.finish();
}

} // namespace
