#include "game/trig.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace ship {

namespace {

// A value carried as the unevaluated sum of two doubles, Hi the larger,
// |Lo| at most half an ulp of Hi: about 106 bits.
struct Double2 {
    double Hi;
    double Lo;
};

// The constants below are the true values to the bits they hold
// (tests/trig_test.py --tables prints them and checks them): in two doubles,
// the nearest double and the nearest to the rest; TwoOverPiWords and
// HalfPiFractionWords, the bits of 2/pi and of pi/2 after the binary point,
// 32 at a time. The coefficients are those of the Taylor series.
constexpr std::array<std::uint32_t, 48> TwoOverPiWords = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
    0xA9E39161, 0x5EE61B08, 0x6599855F, 0x14A06840, 0x8DFFD880, 0x4D732731, 0x06061556, 0xCA73A8C9,
};
constexpr Double2 HalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr std::array<std::uint32_t, 8> HalfPiFractionWords = {
    0x921FB544, 0x42D18469, 0x898CC517, 0x01B839A2, 0x52049C11, 0x14CF98E8, 0x04177D4C, 0x76273644,
};
constexpr std::array<Double2, 14> SinCoefficients = {{
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
}};
constexpr std::array<Double2, 15> CosCoefficients = {{
    {-0x1.0000000000000p-1, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162},
}};
constexpr std::array<Double2, 8> AtanCoefficients = {{
    {-0x1.5555555555555p-2, -0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {-0x1.2492492492492p-3, -0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {-0x1.745d1745d1746p-4, 0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {-0x1.1111111111111p-4, -0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
}};
constexpr std::array<Double2, 65> AtanOfSixtyFourths = {{
    {0.0, 0.0},
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
}};

// ---- Double-double arithmetic. Every step is one correctly rounded double
// operation, so the result is the same wherever -ffp-contract=off holds.

// The sum of a and b exactly, when |a| >= |b| (or a is 0).
Double2 QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// The sum of a and b exactly, in any order of size.
Double2 TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a as two halves of 26 bits each, so that products of halves are exact.
Double2 Split(double a) {
    constexpr double Splitter = 134217729.0;  // 2^27 + 1
    const double c = Splitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// The product of a and b exactly (no overflow or underflow on the way).
Double2 TwoProduct(double a, double b) {
    const double p = a * b;
    const Double2 x = Split(a);
    const Double2 y = Split(b);
    return {p, ((x.Hi * y.Hi - p) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo};
}

Double2 Add(Double2 a, Double2 b) {
    Double2 s = TwoSum(a.Hi, b.Hi);
    const Double2 t = TwoSum(a.Lo, b.Lo);
    s = QuickTwoSum(s.Hi, s.Lo + t.Hi);
    return QuickTwoSum(s.Hi, s.Lo + t.Lo);
}

Double2 Negate(Double2 a) {
    return {-a.Hi, -a.Lo};
}

Double2 Multiply(Double2 a, Double2 b) {
    const Double2 p = TwoProduct(a.Hi, b.Hi);
    return QuickTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}

Double2 Multiply(Double2 a, double b) {
    const Double2 p = TwoProduct(a.Hi, b);
    return QuickTwoSum(p.Hi, p.Lo + a.Lo * b);
}

// Three quotient digits, each taken off the remainder in double-double.
Double2 Divide(Double2 a, Double2 b) {
    const double q1 = a.Hi / b.Hi;
    Double2 r = Add(a, Negate(Multiply(b, q1)));
    const double q2 = r.Hi / b.Hi;
    r = Add(r, Negate(Multiply(b, q2)));
    const double q3 = r.Hi / b.Hi;
    return Add(QuickTwoSum(q1, q2), Double2{q3, 0.0});
}

// ---- Bits of doubles.

constexpr int MantissaBits = 52;
constexpr int ExponentBias = 1023;
constexpr std::uint64_t MantissaMask = (std::uint64_t{1} << MantissaBits) - 1;

// 2^n, for n in the normal range.
double PowerOfTwo(int n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + ExponentBias) << MantissaBits);
}

double QuietNan() {
    return std::numeric_limits<double>::quiet_NaN();
}

bool IsNan(double x) {
    return x != x;
}

bool IsFinite(double x) {
    constexpr std::uint64_t ExponentMask = std::uint64_t{0x7FF} << MantissaBits;
    return (std::bit_cast<std::uint64_t>(x) & ExponentMask) != ExponentMask;
}

// ---- Rounding.

// The approximation's relative error is under 2^-100 (by the bounds of each
// step; the test measures it). The rounding is taken as decided only when no
// halfway point lies within 2^-90 of its size, which leaves room for that
// and for the rounding of the sums in the test below.
constexpr int DecidedMarginBits = 90;

// Whether every value within the margin of v rounds to v.Hi. v.Hi is the
// rounding of v.Hi + v.Lo, nonzero and normal.
bool RoundingDecidedFor(Double2 v) {
    const double size = v.Hi < 0 ? -v.Hi : v.Hi;
    // Lo measured away from zero.
    const double beyond = v.Hi < 0 ? -v.Lo : v.Lo;
    const auto bits = std::bit_cast<std::uint64_t>(size);
    const int exponent = static_cast<int>(bits >> MantissaBits) - ExponentBias;
    const double halfUlpAbove = PowerOfTwo(exponent - MantissaBits - 1);
    // Below a power of two the doubles are twice as dense.
    const double halfUlpBelow = (bits & MantissaMask) == 0 ? halfUlpAbove / 2 : halfUlpAbove;
    const double margin = size * PowerOfTwo(-DecidedMarginBits);
    return beyond + margin < halfUlpAbove && beyond - margin > -halfUlpBelow;
}

// ---- Wide whole numbers, as little-endian 32-bit limbs.

// Bits [low, low + 64) of the number p, zero outside it.
template <std::size_t N>
std::uint64_t BitsAt(const std::array<std::uint32_t, N>& p, int low) {
    if (low < 0) {
        return low <= -64 ? 0 : BitsAt(p, 0) << -low;
    }
    const auto word = [&p](std::size_t i) -> std::uint64_t { return i < N ? p[i] : 0; };
    const auto first = static_cast<std::size_t>(low / 32);
    const int offset = low % 32;
    const std::uint64_t lower = word(first) | (word(first + 1) << 32);
    const std::uint64_t upper = word(first + 2);
    return offset == 0 ? lower : (lower >> offset) | (upper << (64 - offset));
}

// ---- 256-bit fixed point, for the arguments whose rounding the
// double-double stage leaves open. Little-endian 32-bit limbs: eight below
// the binary point, one above. Every operation is exact or truncates, so
// each leaves an error under one unit of the last place, 2^-256.

constexpr std::size_t FractionLimbs = 8;
constexpr std::size_t Limbs = FractionLimbs + 1;
constexpr int FractionBits = 32 * FractionLimbs;
using Fixed = std::array<std::uint32_t, Limbs>;

Fixed FixedOne() {
    Fixed a{};
    a[FractionLimbs] = 1;
    return a;
}

bool IsZero(const Fixed& a) {
    for (const std::uint32_t limb : a) {
        if (limb != 0) {
            return false;
        }
    }
    return true;
}

bool NotLess(const Fixed& a, const Fixed& b) {
    for (std::size_t i = Limbs; i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return true;
}

Fixed Plus(const Fixed& a, const Fixed& b) {
    Fixed out{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
        const std::uint64_t t = std::uint64_t{a[i]} + b[i] + carry;
        out[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return out;
}

// a - b, for a >= b.
Fixed Minus(const Fixed& a, const Fixed& b) {
    Fixed out{};
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
        const std::uint64_t t = std::uint64_t{a[i]} - b[i] - borrow;
        out[i] = static_cast<std::uint32_t>(t);
        borrow = (t >> 32) & 1U;
    }
    return out;
}

// a b, for a product under 2^32.
Fixed Times(const Fixed& a, const Fixed& b) {
    std::array<std::uint32_t, 2 * Limbs> p{};
    for (std::size_t i = 0; i < Limbs; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < Limbs; ++j) {
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + Limbs] = static_cast<std::uint32_t>(carry);
    }
    Fixed out{};
    for (std::size_t i = 0; i < Limbs; ++i) {
        out[i] = p[i + FractionLimbs];
    }
    return out;
}

// a k, for a product under 2^32.
Fixed TimesWhole(const Fixed& a, std::uint32_t k) {
    Fixed out{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
        const std::uint64_t t = std::uint64_t{a[i]} * k + carry;
        out[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return out;
}

Fixed OverWhole(const Fixed& a, std::uint32_t d) {
    Fixed out{};
    std::uint64_t rest = 0;
    for (std::size_t i = Limbs; i-- > 0;) {
        const std::uint64_t t = (rest << 32) | a[i];
        out[i] = static_cast<std::uint32_t>(t / d);
        rest = t % d;
    }
    return out;
}

// a 2^n, n from -288 to 288; bits shifted out are dropped.
Fixed Shifted(const Fixed& a, int n) {
    constexpr int TotalBits = 32 * static_cast<int>(Limbs);
    Fixed out{};
    for (int i = 0; i < static_cast<int>(Limbs); ++i) {
        // Bits [32 i - n, 32 i - n + 32) of a.
        const int low = 32 * i - n;
        if (low > -32 && low < TotalBits) {
            out[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(BitsAt(a, low));
        }
    }
    return out;
}

// a / b, for a < 2b and b at least 1/2: one quotient bit at a time.
Fixed Over(Fixed rest, const Fixed& b) {
    Fixed q{};
    for (int bit = FractionBits; bit >= 0; --bit) {
        if (NotLess(rest, b)) {
            rest = Minus(rest, b);
            q[static_cast<std::size_t>(bit / 32)] |= 1U << (bit % 32);
        }
        rest = Shifted(rest, 1);
    }
    return q;
}

// The 53-bit mantissa m of a double as a fixed-point number in [1, 2).
Fixed FixedMantissa(std::uint64_t m) {
    Fixed a{};
    a[0] = static_cast<std::uint32_t>(m);
    a[1] = static_cast<std::uint32_t>(m >> 32);
    return Shifted(a, FractionBits - MantissaBits);
}

// pi/2, truncated to 256 bits.
Fixed FixedHalfPi() {
    Fixed a{};
    a[FractionLimbs] = 1;
    for (std::size_t i = 0; i < FractionLimbs; ++i) {
        a[FractionLimbs - 1 - i] = HalfPiFractionWords[i];
    }
    return a;
}

// The double nearest m 2^-shift, m at least 1/8. The 256-bit results carry
// errors under 2^16 units of their last place, so the 53 bits and the
// rounding bit taken here are right unless the true value lies within
// 2^-235 of its size from a halfway point.
double Rounded(const Fixed& m, int shift) {
    int top = 32 * static_cast<int>(Limbs) - 1;
    while ((m[static_cast<std::size_t>(top / 32)] >> (top % 32) & 1U) == 0) {
        --top;
    }
    constexpr std::uint64_t Mantissa53 = (std::uint64_t{1} << (MantissaBits + 1)) - 1;
    std::uint64_t mantissa = BitsAt(m, top - MantissaBits) & Mantissa53;
    mantissa += BitsAt(m, top - MantissaBits - 1) & 1U;
    return static_cast<double>(mantissa) * PowerOfTwo(top - MantissaBits - FractionBits - shift);
}

// ---- Sine and cosine.

// Below this size sin x rounds to x and cos x to 1: x^2/6 and x^2/2 are
// under a quarter ulp.
constexpr double SinIsArgumentBelow = 0x1p-26;
constexpr double CosIsOneBelow = 0x1p-27;
// Arguments below pi/4 need no reduction.
constexpr double QuarterPi = 0x1.921fb54442d18p-1;

// Words of 2/pi multiplied into the argument: the fraction comes out right
// to 32 x 14 - 86 = 362 bits (the 53-bit mantissa times the first word
// left out, and up to 33 bits of the first words above the point), of
// which at most 62 go to arguments close to a multiple of pi/2.
constexpr std::size_t ReductionWords = 14;
constexpr std::size_t FractionWords = 6;

// x, at least pi/4, as (4n + Quadrant + f) pi/2 with |f| <= 1/2: |f| is
// Fraction (64-bit words, top first, top bit set) 2^-(64 + LeadingZeros).
struct QuarterTurns {
    unsigned Quadrant;
    bool Negative;
    int LeadingZeros;
    std::array<std::uint64_t, 4> Fraction;
};

// x 2/pi in integers: x = m 2^e with m a 53-bit whole number, and the words
// of 2/pi whose products with m are whole multiples of 4 left out, since
// they change neither the quadrant nor the fraction.
QuarterTurns ToQuarterTurns(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t m = (bits & MantissaMask) | (MantissaMask + 1);
    const int e = static_cast<int>(bits >> MantissaBits) - ExponentBias - MantissaBits;
    // The first word j whose product m W_j 2^(e - 32(j + 1)) can be below 4.
    const int first = e > 1 ? (e - 1 + 31) / 32 - 1 : 0;
    // p = m (words first .. first + ReductionWords - 1), little-endian.
    std::array<std::uint32_t, ReductionWords + 2> p{};
    const std::uint64_t mParts[2] = {m & 0xFFFFFFFFU, m >> 32};
    for (std::size_t part = 0; part < 2; ++part) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < ReductionWords; ++i) {
            const std::uint64_t w =
                TwoOverPiWords[static_cast<std::size_t>(first) + ReductionWords - 1 - i];
            const std::uint64_t t = mParts[part] * w + p[i + part] + carry;
            p[i + part] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[ReductionWords + part] = static_cast<std::uint32_t>(carry);
    }
    // x 2/pi = p 2^-point.
    const int point = 32 * (first + static_cast<int>(ReductionWords)) - e;
    QuarterTurns out{};
    out.Quadrant = static_cast<unsigned>(BitsAt(p, point) & 3U);
    std::array<std::uint64_t, FractionWords> f{};
    for (std::size_t i = 0; i < FractionWords; ++i) {
        f[i] = BitsAt(p, point - 64 * static_cast<int>(i + 1));
    }
    // A fraction over one half is taken as one minus the rest, in the next quadrant.
    out.Negative = (f[0] >> 63) != 0;
    if (out.Negative) {
        out.Quadrant = (out.Quadrant + 1) & 3U;
        std::uint64_t carry = 1;
        for (std::size_t i = FractionWords; i-- > 0;) {
            f[i] = ~f[i] + carry;
            carry = carry != 0 && f[i] == 0 ? 1 : 0;
        }
    }
    std::size_t top = 0;
    while (top + 1 < FractionWords && f[top] == 0) {
        ++top;
    }
    if (f[top] == 0) {
        // No double comes this close to a multiple of pi/2 (the closest
        // leaves 2^-61 of it); were one to, it would count as on it.
        out.LeadingZeros = -1;
        return out;
    }
    const int shift = std::countl_zero(f[top]);
    out.LeadingZeros = 64 * static_cast<int>(top) + shift;
    for (std::size_t i = 0; i < out.Fraction.size(); ++i) {
        const std::uint64_t next = top + i + 1 < FractionWords ? f[top + i + 1] : 0;
        const std::uint64_t word = top + i < FractionWords ? f[top + i] : 0;
        out.Fraction[i] = shift == 0 ? word : (word << shift) | (next >> (64 - shift));
    }
    return out;
}

// The reduced argument r = f pi/2 in double-double, |r| <= pi/4.
Double2 ReducedArgument(const QuarterTurns& turns) {
    if (turns.LeadingZeros < 0) {
        return {0.0, 0.0};
    }
    const std::uint64_t a = turns.Fraction[0];
    const std::uint64_t b = turns.Fraction[1];
    const auto hi = static_cast<double>(a >> 11);
    const auto lo = static_cast<double>(((a & 0x7FFU) << 42) | (b >> 22));
    const int z = turns.LeadingZeros;
    const Double2 f = QuickTwoSum(hi * PowerOfTwo(-53 - z), lo * PowerOfTwo(-106 - z));
    const Double2 r = Multiply(f, HalfPi);
    return turns.Negative ? Negate(r) : r;
}

// Terms of the series this small or smaller are summed in plain double: their
// rounding errors are under 2^-110 of the result.
constexpr std::size_t SinDoubleFrom = 8;
constexpr std::size_t CosDoubleFrom = 9;
constexpr std::size_t AtanDoubleFrom = 4;

// c[0] + z (c[1] + z (...)), the tail from c[from] on in double.
template <std::size_t N>
Double2 SeriesIn(const std::array<Double2, N>& c, std::size_t from, Double2 z) {
    double tail = c[N - 1].Hi;
    for (std::size_t i = N - 1; i > from; --i) {
        tail = tail * z.Hi + c[i - 1].Hi;
    }
    Double2 sum = {tail, 0.0};
    for (std::size_t i = from; i > 0; --i) {
        sum = Add(Multiply(sum, z), c[i - 1]);
    }
    return sum;
}

// sin r = r + r z (-1/3! + z/5! - ...), z = r^2, |r| <= pi/4.
Double2 SinOfReduced(Double2 r) {
    const Double2 z = Multiply(r, r);
    return Add(r, Multiply(Multiply(r, z), SeriesIn(SinCoefficients, SinDoubleFrom, z)));
}

// cos r = 1 + z (-1/2! + z/4! - ...).
Double2 CosOfReduced(Double2 r) {
    const Double2 z = Multiply(r, r);
    return Add(Double2{1.0, 0.0}, Multiply(z, SeriesIn(CosCoefficients, CosDoubleFrom, z)));
}

// sin x, or cos x (sin a quadrant on), for x >= 0, in double-double.
Double2 SinApproximationOf(double x, unsigned quadrantOffset) {
    Double2 r = {x, 0.0};
    unsigned quadrant = 0;
    if (x >= QuarterPi) {
        const QuarterTurns turns = ToQuarterTurns(x);
        r = ReducedArgument(turns);
        quadrant = turns.Quadrant;
    }
    const unsigned q = (quadrant + quadrantOffset) & 3U;
    const Double2 v = (q & 1U) == 0 ? SinOfReduced(r) : CosOfReduced(r);
    return q >= 2 ? Negate(v) : v;
}

// Terms of the 256-bit series: the first left out is under 2^-270.
constexpr std::uint32_t FixedSinCosTerms = 30;

// 1 - z/(2 3) (1 - z/(4 5) (1 - ...)): sin r / r, z = r^2 <= (pi/4)^2. Every
// bracket lies in (0, 1], so nothing cancels.
Fixed SinOverArgument(const Fixed& z) {
    Fixed inner = FixedOne();
    for (std::uint32_t k = FixedSinCosTerms; k >= 1; --k) {
        inner = Minus(FixedOne(), OverWhole(Times(z, inner), 2 * k * (2 * k + 1)));
    }
    return inner;
}

// 1 - z/(1 2) (1 - z/(3 4) (1 - ...)): cos r.
Fixed CosOfSquare(const Fixed& z) {
    Fixed inner = FixedOne();
    for (std::uint32_t k = FixedSinCosTerms; k >= 1; --k) {
        inner = Minus(FixedOne(), OverWhole(Times(z, inner), (2 * k - 1) * 2 * k));
    }
    return inner;
}

// sin x, or cos x, for x >= 2^-27, in 256-bit fixed point.
double SinAccurateOf(double x, unsigned quadrantOffset) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // |r| = rm 2^-shift, rm in [1/2, 2).
    Fixed rm{};
    int shift = 0;
    unsigned quadrant = 0;
    bool negative = false;
    if (x < QuarterPi) {
        rm = FixedMantissa((bits & MantissaMask) | (MantissaMask + 1));
        shift = ExponentBias - static_cast<int>(bits >> MantissaBits);
    } else {
        const QuarterTurns turns = ToQuarterTurns(x);
        quadrant = turns.Quadrant;
        negative = turns.Negative;
        if (turns.LeadingZeros >= 0) {
            Fixed f{};
            for (std::size_t i = 0; i < turns.Fraction.size(); ++i) {
                f[FractionLimbs - 1 - 2 * i] = static_cast<std::uint32_t>(turns.Fraction[i] >> 32);
                f[FractionLimbs - 2 - 2 * i] = static_cast<std::uint32_t>(turns.Fraction[i]);
            }
            rm = Times(f, FixedHalfPi());
            shift = turns.LeadingZeros;
        }
    }
    const unsigned q = (quadrant + quadrantOffset) & 3U;
    bool minus = q >= 2;
    if (IsZero(rm)) {
        return (q & 1U) == 0 ? 0.0 : (minus ? -1.0 : 1.0);
    }
    const Fixed z = Shifted(Times(rm, rm), -2 * shift);
    double v = 0;
    if ((q & 1U) == 0) {
        minus = minus != negative;
        v = Rounded(Times(rm, SinOverArgument(z)), shift);
    } else {
        v = Rounded(CosOfSquare(z), 0);
    }
    return minus ? -v : v;
}

// ---- Arctangent.

// Below this size atan x rounds to x (x^2/3 under a quarter ulp); above
// the other, atan x rounds to pi/2 (1/x under a quarter ulp of it).
constexpr double AtanIsArgumentBelow = 0x1p-27;
constexpr double AtanIsHalfPiAbove = 0x1p60;
// atan t = atan(i/64) + atan((t - i/64) / (1 + t i/64)), i the nearest.
constexpr double AtanTableSteps = 64.0;

// atan u = u + u z (-1/3 + z/5 - ...), z = u^2, |u| <= 1/128.
Double2 AtanOfSmall(Double2 u) {
    const Double2 z = Multiply(u, u);
    return Add(u, Multiply(Multiply(u, z), SeriesIn(AtanCoefficients, AtanDoubleFrom, z)));
}

// atan t for 0 <= t <= 1.
Double2 AtanOfUnit(Double2 t) {
    // Adding and taking off 1.5 * 2^52 rounds to the nearest whole number.
    constexpr double RoundingShift = 0x1.8p52;
    const auto i =
        static_cast<std::size_t>((t.Hi * AtanTableSteps + RoundingShift) - RoundingShift);
    if (i == 0) {
        return AtanOfSmall(t);
    }
    const double c = static_cast<double>(i) / AtanTableSteps;
    const Double2 u = Divide(Add(t, Double2{-c, 0.0}), Add(Double2{1.0, 0.0}, Multiply(t, c)));
    return Add(AtanOfSixtyFourths[i], AtanOfSmall(u));
}

// atan x for AtanIsArgumentBelow <= x <= AtanIsHalfPiAbove.
Double2 AtanApproximationOf(double x) {
    if (x <= 1.0) {
        return AtanOfUnit({x, 0.0});
    }
    // atan x = pi/2 - atan(1/x).
    const double q = 1.0 / x;
    const Double2 p = TwoProduct(q, x);
    const Double2 reciprocal = QuickTwoSum(q, ((1.0 - p.Hi) - p.Lo) / x);
    return Add(HalfPi, Negate(AtanOfUnit(reciprocal)));
}

// A bound on the terms of the 256-bit series: each is under half the one
// before, so the 260th is under 2^-256 and comes out zero.
constexpr std::uint32_t FixedAtanTermsAtMost = 300;

// atan x for AtanIsArgumentBelow <= x <= AtanIsHalfPiAbove, in 256-bit
// fixed point, by the series atan t = t/(1 + t^2) (1 + 2/3 y + 2 4/(3 5) y^2
// + ...), y = t^2/(1 + t^2) <= 1/2, all of whose terms are positive.
double AtanAccurateOf(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const Fixed mantissa = FixedMantissa((bits & MantissaMask) | (MantissaMask + 1));
    const int exponent = static_cast<int>(bits >> MantissaBits) - ExponentBias;
    const bool reciprocal = x > 1.0;
    // t = tm 2^-shift <= 1, with atan x = pi/2 - atan t when x > 1.
    const Fixed tm = reciprocal ? Over(FixedOne(), mantissa) : mantissa;
    const int shift = reciprocal ? exponent : -exponent;
    const Fixed t2 = Shifted(Times(tm, tm), -2 * shift);
    const Fixed w = Over(FixedOne(), Plus(FixedOne(), t2));
    const Fixed y = Times(t2, w);
    Fixed sum = FixedOne();
    Fixed term = FixedOne();
    for (std::uint32_t k = 1; k <= FixedAtanTermsAtMost; ++k) {
        term = OverWhole(TimesWhole(Times(term, y), 2 * k), 2 * k + 1);
        if (IsZero(term)) {
            break;
        }
        sum = Plus(sum, term);
    }
    const Fixed atanT = Times(Times(tm, w), sum);
    if (reciprocal) {
        return Rounded(Minus(FixedHalfPi(), Shifted(atanT, -shift)), 0);
    }
    return Rounded(atanT, shift);
}

}  // namespace

namespace trig_stages {

bool RoundingDecided(Approximation v) {
    return RoundingDecidedFor({v.Hi, v.Lo});
}

Approximation SinApproximation(double x) {
    const Double2 v = SinApproximationOf(x < 0 ? -x : x, 0);
    return x < 0 ? Approximation{-v.Hi, -v.Lo} : Approximation{v.Hi, v.Lo};
}

Approximation CosApproximation(double x) {
    const Double2 v = SinApproximationOf(x < 0 ? -x : x, 1);
    return {v.Hi, v.Lo};
}

Approximation AtanApproximation(double x) {
    const Double2 v = AtanApproximationOf(x < 0 ? -x : x);
    return x < 0 ? Approximation{-v.Hi, -v.Lo} : Approximation{v.Hi, v.Lo};
}

double SinAccurate(double x) {
    const double v = SinAccurateOf(x < 0 ? -x : x, 0);
    return x < 0 ? -v : v;
}

double CosAccurate(double x) {
    return SinAccurateOf(x < 0 ? -x : x, 1);
}

double AtanAccurate(double x) {
    const double v = AtanAccurateOf(x < 0 ? -x : x);
    return x < 0 ? -v : v;
}

}  // namespace trig_stages

double Sin(double x) {
    if (!IsFinite(x)) {
        return QuietNan();
    }
    if (x < SinIsArgumentBelow && x > -SinIsArgumentBelow) {
        return x;
    }
    const auto v = trig_stages::SinApproximation(x);
    return trig_stages::RoundingDecided(v) ? v.Hi : trig_stages::SinAccurate(x);
}

double Cos(double x) {
    if (!IsFinite(x)) {
        return QuietNan();
    }
    if (x < CosIsOneBelow && x > -CosIsOneBelow) {
        return 1.0;
    }
    const auto v = trig_stages::CosApproximation(x);
    return trig_stages::RoundingDecided(v) ? v.Hi : trig_stages::CosAccurate(x);
}

double Atan(double x) {
    if (IsNan(x)) {
        return QuietNan();
    }
    if (x < AtanIsArgumentBelow && x > -AtanIsArgumentBelow) {
        return x;
    }
    if (x > AtanIsHalfPiAbove || x < -AtanIsHalfPiAbove) {
        return x < 0 ? -HalfPi.Hi : HalfPi.Hi;
    }
    const auto v = trig_stages::AtanApproximation(x);
    return trig_stages::RoundingDecided(v) ? v.Hi : trig_stages::AtanAccurate(x);
}

}  // namespace ship
