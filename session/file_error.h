#pragma once

#include <string>
#include <string_view>

namespace ship {

// The one line every program of the game gives when a file it makes cannot
// be written: "cannot write PATH: REASON".
[[nodiscard]] std::string CannotWrite(std::string_view path, std::string_view reason);
// The same with the system's words for an errno value.
[[nodiscard]] std::string CannotWrite(std::string_view path, int error);

}  // namespace ship
