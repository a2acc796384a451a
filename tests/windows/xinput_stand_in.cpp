// A stand-in for the system's XInput library, built as xinput1_4.dll beside
// a copy of the game (Wine loads it with WINEDLLOVERRIDES=xinput1_4=n): it
// reports the pads the test describes in the file named by SHIP_TEST_PADS
// (fixtures/stand_in_pad.h), read afresh on every call.
#include <windows.h>
#include <xinput.h>

#include <cstdlib>
#include <string>

#include "fixtures/stand_in_pad.h"

namespace {

// The file's name as the test has it. A Unix path is opened through Wine's
// drive Z:, the whole Unix file system.
std::string PadsFile() {
    const char* path = std::getenv(ship::test::StandInPadsVariable);
    if (path == nullptr) {
        return {};
    }
    return path[0] == '/' ? std::string("Z:") + path : std::string(path);
}

SHORT Stick(int value) {
    return static_cast<SHORT>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state) {
    const std::string file = PadsFile();
    if (state == nullptr || slot >= ship::test::StandInSlots) {
        return ERROR_BAD_ARGUMENTS;
    }
    const auto pad =
        file.empty() ? std::nullopt
                     : ship::test::ParseStandInPads(ship::test::ReadStandInFile(file), file)[slot];
    if (!pad) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    *state = XINPUT_STATE{};
    // The file's button bits are XInput's own.
    state->Gamepad.wButtons = static_cast<WORD>(pad->buttons);
    state->Gamepad.sThumbLX = Stick(pad->lx);
    state->Gamepad.sThumbLY = Stick(pad->ly);
    state->Gamepad.bRightTrigger = static_cast<BYTE>(pad->rt < 0     ? 0
                                                     : pad->rt > 255 ? 255
                                                                     : pad->rt);
    return ERROR_SUCCESS;
}
