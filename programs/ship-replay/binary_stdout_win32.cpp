// Linked into the Windows build of the command-line tools whose output is
// compared byte for byte with other systems' (ship-replay): their standard
// output is opened in binary mode, so a line ends in LF as everywhere else
// instead of the C runtime turning it into CR LF. Done while the program
// starts, before main writes anything.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

[[maybe_unused]] const bool StdoutIsBinary = [] {
    return _setmode(_fileno(stdout), _O_BINARY) != -1;
}();

}  // namespace
