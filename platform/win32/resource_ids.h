#pragma once

// Numbers of the resources built into the programs. The resource scripts
// include this file too, and the resource compiler reads only the
// preprocessor, hence macros.

// The game's icon, in the sizes the shell and the window frame ask for.
#define SHIP_ICON_RESOURCE 1
