/*
 * Builds the line saying why the window cannot open, prints it to standard error and flushes it.
 */
#include "platform/window_error.h"

#include <cstdio>

namespace platform {

std::string ReportWindowCannotOpen(std::string_view reason) {
    std::string line = "ship: cannot open the game window: ";
    line += reason;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return line;
}

}  // namespace platform
