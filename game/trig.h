#pragma once

// The game's own sine, cosine and arctangent.
//
// Replays must come out the same to the last bit on every platform, but the
// C libraries' sin, cos and atan differ from one another in the last bit for
// some arguments. These use nothing but IEEE-754 double addition,
// subtraction, multiplication and division (each rounded to nearest, none
// fused: the build keeps -ffp-contract=off) and integer arithmetic, so they
// give the same bits for every argument on every platform whose doubles
// carry no excess precision (x86-64, AArch64, WebAssembly; not the x87 unit).
//
// What they give is the double nearest the true value (ties to even: the
// correctly rounded result), for every finite argument whose true value does
// not lie within 2^-235 of its own size from a halfway point between two
// doubles.
//
// How: sine and cosine reduce the argument by pi/2 in integer arithmetic
// against 1,536 bits of 2/pi, so any finite argument reduces right. The
// function is then evaluated in double-double with error under 2^-100 of
// the value (by the bounds of each step; the test measures at most 2^-104)
// and rounded once. Where a halfway point lies within 2^-90 of the value's
// size, so that this error could tip the rounding (about one argument in
// 10^11 at random), the value is worked out again in 256-bit fixed point,
// whose error is under 2^-235, and rounded from that.
//
// Checked by tests/trig_test.py against mpmath at 320 bits, bit for bit:
// random arguments of every size, the game's own headings, courses and
// corner angles, arguments next to multiples of pi/2, at the sizes where
// the method changes, and arctangents placed within 2^-100 of a halfway
// point; each stage is also checked on its own (the double-double error
// against its bound, the 256-bit stage's rounding on every argument).
//
// Special values are as the C library's: NaN gives NaN; Sin and Cos of an
// infinity give NaN; Atan of +-infinity gives +-pi/2 rounded; Sin and Atan
// keep the sign of zero. Every NaN returned is the positive quiet NaN.
//
// A call takes a few hundred nanoseconds.

namespace ship {

double Sin(double x);
double Cos(double x);
double Atan(double x);

// The two stages on their own, for the accuracy test. The double-double
// approximation: Hi is Hi + Lo rounded to nearest. Whether that rounding is
// decided: no halfway point within 2^-90 of the value's size. The 256-bit
// evaluation, rounded to nearest. Finite arguments the functions do not
// answer directly: at least 2^-27 in size, Atan's at most 2^60.
namespace trig_stages {
struct Approximation {
    double Hi;
    double Lo;
};
Approximation SinApproximation(double x);
Approximation CosApproximation(double x);
Approximation AtanApproximation(double x);
bool RoundingDecided(Approximation v);
double SinAccurate(double x);
double CosAccurate(double x);
double AtanAccurate(double x);
}  // namespace trig_stages

}  // namespace ship
