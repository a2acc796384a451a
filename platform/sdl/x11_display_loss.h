#pragma once

namespace platform {

// From now on, losing the connection to the X display server ends the
// program at once with one line on stderr and a non-zero status. Without it
// the X library reports the loss in its own words, over one or two lines
// depending on how the connection broke, and exits from inside its call.
void ExitOnX11DisplayLoss();

}  // namespace platform
