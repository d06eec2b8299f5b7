// Which sound drivers the window tries: on a machine without a sound card,
// none that would fill stderr with alsa-lib's errors.
#include "frontend/audio_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The list keeps the input order and is joined with commas. The disk and dummy drivers are dropped
// in both cases; without a card, alsa and sndio go too.
TEST(AudioDriversTest, WithoutACardTheDriversThatGoThroughAlsaAreLeftOut) {
    const std::vector<std::string> sdl = {"pulseaudio", "alsa", "sndio", "pipewire",
                                          "dsp",        "disk", "dummy"};
    struct Case {
        const char* what;
        std::vector<std::string> drivers;
        bool card;
        std::string expected;
    } cases[] = {
        {"a card: every real driver, SDL's order", sdl, true, "pulseaudio,alsa,sndio,pipewire,dsp"},
        {"no card: the sound servers and OSS", sdl, false, "pulseaudio,pipewire,dsp"},
        {"no card and only ALSA: nothing to try", {"alsa", "disk", "dummy"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frontend::AudioDriverList(c.drivers, c.card), c.expected);
    }
}

// Leading blanks are allowed before the number, so " 0 [PCH" counts, while the dashes of the empty
// list do not.
TEST(AudioDriversTest, ACardIsALineOfTheKernelListThatStartsWithItsNumber) {
    std::string name = (fs::temp_directory_path() / "revline-cards-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the path below must be
    // built after this call.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const fs::path dir = name, list = dir / "cards";
    struct Case {
        const char* what;
        const char* text;  // null: no list at all (no ALSA in the kernel)
        bool card;
    } cases[] = {
        {"no list", nullptr, false},
        {"the empty list", "--- no soundcards ---\n", false},
        {"one card",
         " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
         "                      HDA Intel PCH at 0xf7f10000 irq 33\n",
         true},
        {"a second card only", "\n 1 [Device         ]: USB-Audio - USB Audio Device\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's file so that the null row really finds none; removing a
        // missing file is no error.
        fs::remove(list);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // HasAlsaCard reads it.
        if (c.text) std::ofstream(list) << c.text;
        EXPECT_EQ(frontend::HasAlsaCard(list), c.card);
    }
    fs::remove_all(dir);
}

}  // namespace
