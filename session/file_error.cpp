/*
 * Builds the one-line "cannot write PATH: REASON" messages, the reason given as text or as an
 * errno value turned to text by strerror.
 */
#include "session/file_error.h"

#include <cstring>

namespace ship {

std::string CannotWrite(std::string_view path, std::string_view reason) {
    std::string line = "cannot write ";
    line.append(path).append(": ").append(reason);
    return line;
}

std::string CannotWrite(std::string_view path, int error) {
    return CannotWrite(path, std::strerror(error));
}

}  // namespace ship
