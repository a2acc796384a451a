#pragma once

// The pads a test gives the game through a stand-in for the system's pad
// library (tests/windows/xinput_stand_in.cpp under Wine, and
// tests/sdl/virtual_pad_preload.cpp for SDL): a text file that the test
// replaces whole whenever a pad changes (tests/harness/stand_in_pad.py),
// named by the variable SHIP_TEST_PADS, one line for each pad plugged in:
//
//   SLOT BUTTONS LX LY RT
//
// SLOT 0 to 3; BUTTONS the sum of the bits below; LX and LY the left stick
// from -32768 to 32767, up and right positive; RT the right trigger, 0 to
// 255. A slot with no line has no pad in it; so has every slot while there
// is no file.

#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace ship::test {

enum StandInButton : unsigned {
    PadUp = 0x1,
    PadDown = 0x2,
    PadLeft = 0x4,
    PadRight = 0x8,
    PadSouth = 0x1000,
    PadEast = 0x2000,
};

struct StandInPad {
    unsigned buttons = 0;
    int lx = 0;
    int ly = 0;
    int rt = 0;
};

constexpr std::size_t StandInSlots = 4;
using StandInPads = std::array<std::optional<StandInPad>, StandInSlots>;

constexpr const char* StandInPadsVariable = "SHIP_TEST_PADS";

// The pads `text`, the file's contents, describes. A line that is not one
// of the above is said on stderr (with `name`, the file's) and stands for no
// pad, so the test sees its pad missing.
inline StandInPads ParseStandInPads(const std::string& text, const std::string& name) {
    StandInPads pads;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::size_t slot = 0;
        StandInPad pad;
        std::string rest;
        if (!(words >> slot >> pad.buttons >> pad.lx >> pad.ly >> pad.rt) || (words >> rest) ||
            slot >= StandInSlots) {
            std::fprintf(stderr, "stand-in pad: %s:%d: not SLOT BUTTONS LX LY RT: %s\n",
                         name.c_str(), number, line.c_str());
            continue;
        }
        pads[slot] = pad;
    }
    return pads;
}

// The file at `path` as it is now; empty if there is none.
inline std::string ReadStandInFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace ship::test
