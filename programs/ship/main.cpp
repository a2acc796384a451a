// ship: the game. Opens the game window on whichever backend the program was
// built with and hands over to it until the player closes it.
#include <cstdio>

#include "game/frm_ship.h"
#include "game/runtime.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "ship: unexpected argument '%s' (the game takes none)\n", argv[1]);
        return 2;
    }
    const auto runtime = platform::MakeGameRuntime();
    ship::frmShip window(*runtime);
    return runtime->Run(window);
}
