#!/usr/bin/env python3
"""Holds the game's Sin, Cos and Atan (game/trig.cpp) to the correctly rounded
value, bit for bit, with mpmath as the reference.

The arguments: random ones of every size and sign, the game's own (headings
as the turn leaves them, the corner angles drawn from them, courses from the
arctangent of a velocity), and the hard ones (doubles next to multiples of
pi/2, around the sizes where the functions change method, near zero and
huge). It also checks that the double-double stage stays within the error
its rounding test assumes, that the constant tables in game/trig.cpp are the
true values, and reports how often the C library's sin, cos and atan (here
Python's math: glibc) miss the correctly rounded value on the same arguments.

usage: trig_test.py EVAL [--seed S] [--count N]
       trig_test.py --tables     (prints the tables for game/trig.cpp)
"""
import argparse
import math
import os
import random
import re
import struct
import subprocess
import sys

import mpmath
from mpmath import libmp, mp, mpf

# Working precision of the reference; a rounding it cannot decide is an error.
REFERENCE_BITS = 320
# The double-double stage's promised relative error.
APPROXIMATION_ERROR_BITS = 100
# The game's constants (game/ship_flight.cpp, game/motion.cpp, game/frame_drawing.cpp).
TURN_STEP = 47.12385 / 180
PI_APPROX = 3.14159
CORNER_OFFSETS = (6.28318 / 3, 12.56636 / 3)
THRUST_GAIN = 0.1
MUZZLE_SPEED = 3.0

TRIG_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "trig.cpp")


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def next_up(x, n=1):
    """The double n steps above x (below for negative n), x positive."""
    return from_bits(bits(x) + n)


def nearest(v):
    """The double nearest the mpf v, ties to even."""
    return libmp.to_float(libmp.mpf_pos(v._mpf_, 53, "n"))


def parts(v, n):
    out = []
    for _ in range(n):
        h = nearest(v)
        out.append(h)
        v = v - mpf(h)
    return out


REFERENCE = {"sin": mpmath.sin, "cos": mpmath.cos, "atan": mpmath.atan}
LIBRARY = {"sin": math.sin, "cos": math.cos, "atan": math.atan}


def correctly_rounded(name, x):
    """The double nearest f(x), and f(x) itself at the reference precision."""
    v = REFERENCE[name](mpf(x))
    if x == 0 and name != "cos":
        return x, v  # mpmath has no negative zero; sin and atan keep the sign
    r = nearest(v)
    if v != 0:
        # Refuse if v is too close to a halfway point to know its side.
        below = mpf(libmp.mpf_pos(v._mpf_, 53, "f"))
        above = mpf(libmp.mpf_pos(v._mpf_, 53, "c"))
        if below != above and abs(v - (below + above) / 2) < abs(v) * mpf(2) ** (40 - REFERENCE_BITS):
            raise SystemExit("reference cannot decide %s(%r)" % (name, x))
    return r, v


# ---- Arguments.

def random_arguments(rng, count):
    out = []
    for _ in range(count):
        kind = rng.random()
        if kind < 0.4:
            x = 2.0 ** rng.uniform(-30, 24)  # tiny to past 1e7
        elif kind < 0.8:
            x = rng.uniform(0, 2 * math.pi)
        elif kind < 0.95:
            x = rng.uniform(0, 1e7)
        else:
            x = 2.0 ** rng.uniform(24, 1023)  # any finite size reduces right
        out.append(-x if rng.random() < 0.5 else x)
    return out


def game_angles(rng, count):
    """Headings as the turn leaves them, their corner angles, and courses."""
    out = []
    # A held key, frame after frame, each rounded to float as the game stores it.
    heading = 0.0
    for _ in range(count // 4):
        heading = f32(heading + TURN_STEP)
        out.append(heading)
    heading = 0.0
    for _ in range(count // 8):
        heading = f32(heading - TURN_STEP)
        out.append(heading)
    # Headings far along: k steps, then a few more frames of turning.
    for _ in range(count // 8):
        h = f32(rng.randint(-40_000_000, 40_000_000) * TURN_STEP)
        for _ in range(2):
            h = f32(h + TURN_STEP)
            out.append(h)
    headings = list(out)
    for h in rng.sample(headings, min(len(headings), count // 8)):
        out.extend(offset + h for offset in CORNER_OFFSETS)
    out.extend(game_courses(rng, count // 4))
    return out


def game_velocity(rng):
    speed = f32(rng.choice([0.0, 0.1, 3.0, rng.uniform(0, 10), rng.uniform(0, 1000)]))
    return speed, f32(rng.uniform(-2, 5))


def game_courses(rng, count):
    """Courses as thrust and firing make them: atan of a velocity's ratio,
    turned round by 3.14159 when it points down."""
    out = []
    for _ in range(count):
        vx, vy = game_velocity(rng)
        vx = f32(rng.choice([-1, 1]) * vx)
        vy = f32(rng.uniform(-12, 12))
        if vy == 0:
            continue
        a = math.atan(vx / vy)
        out.append(f32(a if vy > 0 else a + PI_APPROX))
    return out


def game_ratios(rng, count):
    """What the game takes the arctangent of: vx / vy of float velocities."""
    out = []
    for _ in range(count):
        speed, course = game_velocity(rng)
        heading = f32(rng.randint(-1000, 1000) * TURN_STEP)
        gain = rng.choice([THRUST_GAIN, MUZZLE_SPEED])
        vx = f32(speed * math.sin(course) + math.sin(heading) * gain)
        vy = f32(speed * math.cos(course) + math.cos(heading) * gain)
        if vy != 0:
            out.append(vx / vy)
    return out


def hard_trig_arguments(rng, count):
    out = [0.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.0, math.pi / 4, math.pi / 2,
           math.pi, 1e22, 1.7976931348623157e308, -1.7976931348623157e308,
           # The double closest to a multiple of pi/2.
           6381956970095103 * 2.0 ** 797]
    # Around the sizes where Sin and Cos change method.
    for edge in (2.0 ** -27, 2.0 ** -26, 0.7853981633974483):
        out.extend(next_up(edge, n) for n in range(-3, 4))
    # Doubles next to multiples of pi/2, where the reduction cancels most.
    half_pi = mp.pi / 2
    for _ in range(count):
        k = rng.choice([rng.randint(1, 100), rng.randint(1, 7_000_000), rng.randint(1, 2 ** 40)])
        x = nearest(k * half_pi)
        out.extend(next_up(x, n) for n in (-1, 0, 1))
    return out


def hard_atan_arguments(rng, count):
    out = [0.0, -0.0, 5e-324, 1.0, -1.0, 1e300, 2.0 ** 53, 2.0 ** 60, next_up(2.0 ** 60)]
    for edge in (2.0 ** -27, 2.0 ** -26, 1.0, 2.0 ** 53, 2.0 ** 60):
        out.extend(next_up(edge, n) for n in range(-3, 4))
    # The edges between the table's points, i/64 + 1/128, and the reciprocals.
    for i in range(65):
        edge = (i + 0.5) / 64
        out.extend(next_up(edge, n) for n in (-1, 0, 1))
        out.extend(1 / next_up(edge, n) for n in (-1, 0, 1))
    for _ in range(count):
        out.append(2.0 ** rng.uniform(-30, 70) * rng.choice([-1, 1]))
    return out


# ---- The evaluator.

def evaluate(evaluator, requests):
    """Runs the evaluator on (function, argument, ...) requests; the answer
    lines as lists of doubles (or of 0/1 for "decided")."""
    text = "".join("%s %s\n" % (r[0], " ".join("%016x" % bits(v) for v in r[1:]))
                   for r in requests)
    got = subprocess.run([evaluator], input=text, capture_output=True, text=True, check=False)
    if got.returncode != 0:
        raise SystemExit("%s exited %d: %s" % (evaluator, got.returncode, got.stderr.strip()))
    lines = got.stdout.splitlines()
    if len(lines) != len(requests):
        raise SystemExit("%s answered %d of %d" % (evaluator, len(lines), len(requests)))
    return [[int(w) if len(w) == 1 else from_bits(int(w, 16)) for w in line.split()]
            for line in lines]


def in_stage_domain(name, x):
    """Whether the two stages answer for x (the functions answer the rest
    directly): at least 2^-26 (sin) or 2^-27 in size, atan at most 2^60."""
    size = abs(x)
    low = 2.0 ** -26 if name == "sin" else 2.0 ** -27
    return low <= size and (size <= 2.0 ** 60 if name == "atan" else size < math.inf)


def check_correct_rounding(evaluator, cases):
    """cases: (set name, function, argument). Returns the failures."""
    failures = []
    staged = [(name, x) for _, name, x in cases if in_stage_domain(name, x)]
    got = evaluate(evaluator, [(name, x) for _, name, x in cases])
    approx = iter(evaluate(evaluator, [(name + "-approx", x) for name, x in staged]))
    accurate = iter(evaluate(evaluator, [(name + "-accurate", x) for name, x in staged]))
    decided = iter(evaluate(evaluator, [("decided", hi, lo) for hi, lo in
                                        evaluate(evaluator, [(name + "-approx", x)
                                                             for name, x in staged])]))
    counts = {}
    worst = {}
    undecided = 0
    for (label, name, x), (ours,) in zip(cases, got):
        want, exact = correctly_rounded(name, x)
        n = counts.setdefault((label, name), [0, 0])
        n[0] += 1
        if bits(ours) != bits(want):
            failures.append("%s(%r) [%s] gave %r, correctly rounded %r"
                            % (name, x, label, ours, want))
        if bits(LIBRARY[name](x)) != bits(want):
            n[1] += 1
        if not in_stage_domain(name, x):
            continue
        (hi, lo), (slow,), (sure,) = next(approx), next(accurate), next(decided)
        # Each stage on its own: the 256-bit one rounds right everywhere, the
        # double-double one stays within the error its rounding test assumes.
        if bits(slow) != bits(want):
            failures.append("%s-accurate(%r) [%s] gave %r, correctly rounded %r"
                            % (name, x, label, slow, want))
        undecided += sure == 0
        err = abs((mpf(hi) + mpf(lo) - exact) / exact)
        if err != 0:
            w = float(mpmath.log(err, 2))
            worst[name] = max(worst.get(name, -1e9), w)
            if w > -APPROXIMATION_ERROR_BITS:
                failures.append("%s-approx(%r) [%s] off by 2^%.1f of the value"
                                % (name, x, label, w))
    for (label, name), (total, library_misses) in sorted(counts.items()):
        print("%-8s %-5s %6d arguments; C library not correctly rounded on %d (%.3f%%)"
              % (label, name, total, library_misses, 100.0 * library_misses / total))
    for name, w in sorted(worst.items()):
        print("%-5s double-double stage: largest error 2^%.1f of the value" % (name, w))
    print("rounding left to the 256-bit stage: %d of %d" % (undecided, len(staged)))
    return failures


def check_rounding_decided(evaluator):
    """The rounding test on values placed round the halfway points of 1 (a
    power of two: the doubles below it are twice as dense) and of 1.5."""
    ulp = 2.0 ** -52
    table = []
    for hi in (1.0, 1.5, -1.5, -1.0):
        up = ulp / 2
        down = ulp / 4 if abs(hi) == 1.0 else ulp / 2
        sign = 1 if hi > 0 else -1
        # The margin is 2^-90 of the value: 2^-83 from the halfway point is
        # outside it, 2^-93 inside.
        for lo, want in ((0.0, 1), (up * 0.99, 1), (up * (1 - 2.0 ** -30), 1),
                         (up * (1 - 2.0 ** -40), 0), (up, 0), (-down * (1 - 2.0 ** -30), 1),
                         (-down * (1 - 2.0 ** -40), 0), (-down, 0)):
            table.append((hi, sign * lo, want))
    got = evaluate(evaluator, [("decided", hi, lo) for hi, lo, _ in table])
    return ["decided(%r, %r) gave %d, want %d" % (hi, lo, g, want)
            for (hi, lo, want), (g,) in zip(table, got) if g != want]


def near_halfway_atan_arguments(count):
    """Doubles whose arctangent lies within 2^-100 or less of a halfway point
    between two doubles, so close that the double-double stage must hand
    them on. Near pi/2 the arctangent moves by only ulp(x)/x^2 from one
    double x to the next: x = tan(m), m a halfway point below pi/2, rounded
    to double."""
    top = nearest(mp.pi / 2)  # just below pi/2
    out = []
    for j in range(1, count + 1):
        halfway = mpf(top) - mpf(2) ** -52 * j + mpf(2) ** -53
        out.append(nearest(mpmath.tan(halfway)))
    return out


def check_hard_rounding(evaluator):
    """Atan on arguments whose rounding the first stage cannot decide."""
    xs = near_halfway_atan_arguments(20)
    got = evaluate(evaluator, [("atan", x) for x in xs])
    approx = evaluate(evaluator, [("atan-approx", x) for x in xs])
    sure = evaluate(evaluator, [("decided", hi, lo) for hi, lo in approx])
    failures = []
    for x, (ours,), (decided,) in zip(xs, got, sure):
        want, _ = correctly_rounded("atan", x)
        if decided:
            failures.append("atan-approx(%r): rounding decided, want it left open" % x)
        if bits(ours) != bits(want):
            failures.append("atan(%r) gave %r, correctly rounded %r" % (x, ours, want))
    return failures


def check_special_values(evaluator):
    nan, inf = float("nan"), float("inf")
    half_pi = 1.5707963267948966
    table = [("sin", nan, nan), ("sin", inf, nan), ("sin", -inf, nan), ("sin", -0.0, -0.0),
             ("sin", 0.0, 0.0), ("cos", nan, nan), ("cos", inf, nan), ("cos", -inf, nan),
             ("cos", -0.0, 1.0), ("atan", nan, nan), ("atan", -nan, nan), ("atan", inf, half_pi),
             ("atan", -inf, -half_pi), ("atan", -0.0, -0.0), ("atan", 0.0, 0.0)]
    got = evaluate(evaluator, [(name, x) for name, x, _ in table])
    failures = []
    for (name, x, want), (ours,) in zip(table, got):
        # Every NaN given back is the one positive quiet NaN.
        want_bits = 0x7FF8000000000000 if want != want else bits(want)
        if bits(ours) != want_bits:
            failures.append("%s(%r) gave %016x, want %016x" % (name, x, bits(ours), want_bits))
    return failures


# ---- The constant tables.

def tables():
    """The constant tables of game/trig.cpp, as C++."""
    saved = mp.prec
    mp.prec = 2000
    out = []

    def lit(x):
        return x.hex() if x != 0 else "0.0"

    def pairs(name, values):
        out.append("constexpr std::array<Double2, %d> %s = {{" % (len(values), name))
        out.extend("    {%s, %s}," % tuple(lit(p) for p in parts(v, 2)) for v in values)
        out.append("}};")

    f = 2 / mp.pi
    words = []
    for _ in range(48):
        f *= 2 ** 32
        w = int(mpmath.floor(f))
        words.append(w)
        f -= w
    out.append("constexpr std::array<std::uint32_t, %d> TwoOverPiWords = {" % len(words))
    for i in range(0, len(words), 6):
        out.append("    " + ", ".join("0x%08X" % w for w in words[i:i + 6]) + ",")
    out.append("};")
    out.append("constexpr Double2 HalfPi = {%s};" % ", ".join(lit(p) for p in parts(mp.pi / 2, 2)))
    f = mp.pi / 2 - 1
    words = []
    for _ in range(8):
        f *= 2 ** 32
        w = int(mpmath.floor(f))
        words.append(w)
        f -= w
    out.append("constexpr std::array<std::uint32_t, 8> HalfPiFractionWords = {")
    out.append("    " + ", ".join("0x%08X" % w for w in words) + ",")
    out.append("};")
    pairs("SinCoefficients", [mpf(-1) ** k / mpmath.factorial(2 * k + 1) for k in range(1, 15)])
    pairs("CosCoefficients", [mpf(-1) ** k / mpmath.factorial(2 * k) for k in range(1, 16)])
    pairs("AtanCoefficients", [mpf(-1) ** k / (2 * k + 1) for k in range(1, 9)])
    pairs("AtanOfSixtyFourths", [mpmath.atan(mpf(i) / 64) for i in range(65)])
    mp.prec = saved
    return "\n".join(out) + "\n"


def table_values(text):
    """Each constant table in C++ text: its name and its numbers in order."""
    out = {}
    for m in re.finditer(r"constexpr [^=]*? (\w+) = \{(.*?)\};", text, re.S):
        out[m.group(1)] = re.findall(r"-?0x[0-9A-Fa-f.]+(?:p[-+]\d+)?|0\.0", m.group(2))
    return out


def check_tables():
    """The tables in game/trig.cpp, number for number against the true values."""
    with open(TRIG_SOURCE, encoding="utf-8") as f:
        source = table_values(f.read())
    return ["game/trig.cpp: %s is not the true values (tests/trig_test.py --tables)" % name
            for name, values in table_values(tables()).items() if source.get(name) != values]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("evaluator", nargs="?")
    ap.add_argument("--tables", action="store_true")
    ap.add_argument("--seed", type=int, default=2026)
    ap.add_argument("--count", type=int, default=4000)
    args = ap.parse_args()
    if args.tables:
        sys.stdout.write(tables())
        return 0
    if not args.evaluator:
        ap.error("the evaluator program is required")
    mp.prec = REFERENCE_BITS
    rng = random.Random(args.seed)
    n = args.count
    cases = []
    for label, xs in (("random", random_arguments(rng, n)), ("game", game_angles(rng, n)),
                      ("hard", hard_trig_arguments(rng, n // 4))):
        cases.extend((label, name, x) for x in xs for name in ("sin", "cos"))
    for label, xs in (("random", random_arguments(rng, n)), ("game", game_ratios(rng, n)),
                      ("hard", hard_atan_arguments(rng, n // 2))):
        cases.extend((label, "atan", x) for x in xs)
    failures = check_tables() + check_special_values(args.evaluator)
    failures += check_rounding_decided(args.evaluator) + check_hard_rounding(args.evaluator)
    failures += check_correct_rounding(args.evaluator, cases)
    for line in failures[:20]:
        print(line)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all %d values correctly rounded" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
