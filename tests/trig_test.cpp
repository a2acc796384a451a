// Evaluates the game's sine, cosine and arctangent for tests/trig_test.py.
// Reads lines "FUNCTION BITS", BITS the argument's 64 bits in hex, and
// prints the result's bits in hex, one line for each. FUNCTION is sin, cos
// or atan (the functions the game calls), or one of their two stages:
// sin-approx, cos-approx, atan-approx (the double-double approximation;
// prints Hi and Lo) and sin-accurate, cos-accurate, atan-accurate (the
// 256-bit evaluation). "decided HI LO" prints 1 if the rounding of the
// approximation HI + LO is decided, else 0.

#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/trig.h"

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
    {"sin-accurate", ship::trig_stages::SinAccurate, nullptr},
    {"cos-accurate", ship::trig_stages::CosAccurate, nullptr},
    {"atan-accurate", ship::trig_stages::AtanAccurate, nullptr},
};

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The hex words after the name, one or two, into words; how many, or 0 if
// the line is not that.
int ReadWords(char* text, std::uint64_t (&words)[2]) {
    int count = 0;
    while (*text == ' ' && count < 2) {
        char* end = nullptr;
        errno = 0;
        words[count] = std::strtoull(text + 1, &end, 16);
        if (end == text + 1 || errno != 0) {
            return 0;
        }
        ++count;
        text = end;
    }
    return *text == '\n' || *text == '\0' ? count : 0;
}

}  // namespace

int main() {
    char line[256];
    long number = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++number;
        char* space = std::strchr(line, ' ');
        std::uint64_t words[2] = {0, 0};
        const int count = space == nullptr ? 0 : ReadWords(space, words);
        if (count == 0) {
            std::fprintf(stderr, "trig_test: line %ld: want FUNCTION HEXBITS [HEXBITS]\n", number);
            return 2;
        }
        *space = '\0';
        const std::string_view name = line;
        if (name == "decided" && count == 2) {
            const ship::trig_stages::Approximation v = {std::bit_cast<double>(words[0]),
                                                        std::bit_cast<double>(words[1])};
            std::printf("%d\n", ship::trig_stages::RoundingDecided(v) ? 1 : 0);
            continue;
        }
        const Named* found = nullptr;
        for (const Named& f : Functions) {
            if (name == f.Name && count == 1) {
                found = &f;
            }
        }
        if (found == nullptr) {
            std::fprintf(stderr, "trig_test: line %ld: unknown function '%s' or wrong count\n",
                         number, line);
            return 2;
        }
        const auto x = std::bit_cast<double>(words[0]);
        if (found->Whole != nullptr) {
            std::printf("%016" PRIx64 "\n", Bits(found->Whole(x)));
        } else {
            const auto v = found->Approximation(x);
            std::printf("%016" PRIx64 " %016" PRIx64 "\n", Bits(v.Hi), Bits(v.Lo));
        }
    }
    return 0;
}
