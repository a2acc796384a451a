// Evaluates the game's sine, cosine and arctangent for tests/trig_test.py.
// Reads lines "FUNCTION BITS", BITS the argument's 64 bits in hex, and
// prints the result's bits in hex, one line for each. FUNCTION is sin, cos
// or atan (the functions the game calls),, or their double-double
// approximations sin-approx, cos-approx, atan-approx (prints Hi and Lo).

#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/trig.h"

namespace {

using Function = double (*)(double);
using Stage = ship::trig_stages::Approximation (*)(double);

struct Named {
    const char* Name;
    Function Whole;
    Stage Approximation;
};

constexpr Named Functions[] = {
    {"sin", ship::Sin, nullptr},
    {"cos", ship::Cos, nullptr},
    {"atan", ship::Atan, nullptr},
    {"sin-approx", nullptr, ship::trig_stages::SinApproximation},
    {"cos-approx", nullptr, ship::trig_stages::CosApproximation},
    {"atan-approx", nullptr, ship::trig_stages::AtanApproximation},
};

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

}  // namespace

int main() {
    char line[256];
    long number = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++number;
        // FUNCTION, one space, the bits in hex, the end of the line.
        char* space = std::strchr(line, ' ');
        char* end = nullptr;
        errno = 0;
        const std::uint64_t bits = space == nullptr ? 0 : std::strtoull(space + 1, &end, 16);
        if (space == nullptr || end == space + 1 || (*end != '\n' && *end != '\0') || errno != 0) {
            std::fprintf(stderr, "trig_test: line %ld: want FUNCTION HEXBITS\n", number);
            return 2;
        }
        *space = '\0';
        const char* name = line;
        const Named* found = nullptr;
        for (const Named& f : Functions) {
            if (std::strcmp(f.Name, name) == 0) {
                found = &f;
            }
        }
        if (found == nullptr) {
            std::fprintf(stderr, "trig_test: line %ld: unknown function '%s'\n", number, name);
            return 2;
        }
        const auto x = std::bit_cast<double>(bits);
        if (found->Whole != nullptr) {
            std::printf("%016" PRIx64 "\n", Bits(found->Whole(x)));
        } else {
            const auto v = found->Approximation(x);
            std::printf("%016" PRIx64 " %016" PRIx64 "\n", Bits(v.Hi), Bits(v.Lo));
        }
    }
    return 0;
}
