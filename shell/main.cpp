// ship: the game. Opens the game window and hands over to it until the
// player closes it.
#include <cstdio>

#include "platform/sdl_runtime.h"
#include "shell/frm_ship.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "ship: unexpected argument '%s' (the game takes none)\n", argv[1]);
        return 2;
    }
    const auto runtime = platform::MakeSdlRuntime();
    frmShip window(*runtime);
    return runtime->Run(window);
}
