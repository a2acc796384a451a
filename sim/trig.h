#pragma once

// The game's own sine, cosine and arctangent.
//
// Replays must come out the same to the last bit on every platform, but the
// C libraries' sin, cos and atan differ from one another in the last bit for
// some arguments. These give the double nearest the true value (correctly
// rounded to nearest, ties to even) for every finite argument, and get it
// with nothing but IEEE-754 double addition, subtraction, multiplication and
// division (each rounded to nearest, none fused) and integer arithmetic, so
// they give the same bits wherever the build keeps -ffp-contract=off.
//
// How: sine and cosine reduce the argument by pi/2 in integer arithmetic
// against 1,536 bits of 2/pi, so any finite argument reduces right; the
// function is then evaluated in double-double with error under 2^-100 of
// the result and rounded once. The rounding is exact unless the true value
// lies within 2^-90 of the result's size from a halfway point between two
// doubles (about one argument in 10^11); there the result is still one of
// the two doubles either side, the same one on every platform.
//
// Checked by tests/trig_test.py: bitwise equal to the correctly rounded
// value (mpmath, 300 bits) on random arguments of every size, the game's own
// headings, courses and corner angles, and arguments next to multiples of
// pi/2 and to zero; the double-double error is measured there against its
// bound.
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

// The double-double approximation on its own, for the accuracy test: Hi
// is Hi + Lo rounded to nearest. Finite arguments only.
namespace trig_stages {
struct Approximation {
    double Hi;
    double Lo;
};
Approximation SinApproximation(double x);
Approximation CosApproximation(double x);
Approximation AtanApproximation(double x);
}  // namespace trig_stages

}  // namespace ship
