#pragma once

#include <string>
#include <string_view>

namespace platform {

// Says on standard error why the game window cannot open, as every backend
// says it: "ship: cannot open the game window: <reason>". Returns that line
// (without its line end) for a backend that shows it somewhere else too.
std::string ReportWindowCannotOpen(std::string_view reason);

}  // namespace platform
