#!/usr/bin/env python3
"""An independent model of the game's rules, written from the rules alone.

It reads a replay script and prints what `ship-replay` prints for it, so the
two can be compared line for line. Stored values are 32-bit floats (rounded
through struct); everything between a load and a store is a Python float,
which is an IEEE double, exactly as the rules ask.

usage: ship_model.py [--shots] [--draw] < SCRIPT
"""
import math
import struct
import sys

FRAME_MS = 25
FIRE_MS = 200
MAX_SHOTS = 32767
RED = 0x0000FF
WHITE = 0xFFFFFF


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def s32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x >= (1 << 31) else x


def due(now, since, interval):
    elapsed = s32(now - since)
    return elapsed >= interval or elapsed < 0


def compose(speed, course, heading, gain):
    """Returns (new speed, new course or None when vy is exactly 0)."""
    vx = f32(speed * math.sin(course) + math.sin(heading) * gain)
    vy = f32(speed * math.cos(course) + math.cos(heading) * gain)
    new_speed = f32(math.sqrt(vx * vx + vy * vy))
    if vy > 0:
        return new_speed, f32(math.atan(vx / vy))
    if vy < 0:
        return new_speed, f32(math.atan(vx / vy) + 3.14159)
    return new_speed, None


def advance(x, y, speed, course):
    return f32(speed * math.sin(course) + x), f32(y - speed * math.cos(course))


def wrap(x, y, w, h):
    if x > w:
        x = 0.0
    if y > h:
        y = 0.0
    if x < 0:
        x = w
    if y < 0:
        y = h
    return x, y


def g(v):
    return "%.9g" % v


def corner(v):
    r = round(v)  # halves to even
    return float(max(-32768, min(32767, r)))


def parse(lines):
    start = 1000000
    cmds = []
    for text in lines:
        f = text.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "start":
            start = int(f[1])
        elif f[0] in ("down", "up", "wait"):
            cmds.append((f[0], int(f[1])))
        elif f[0] == "size":
            cmds.append(("size", int(f[1]), int(f[2])))
        elif f[0] == "close":
            cmds.append(("close",))
    return start, cmds


def run(start, cmds, shots_out, draw_out, out):
    clock = start
    width, height = 413.0, 380.0
    last_frame = clock
    last_shot = 0
    heading = course = speed = 0.0
    x = y = 200.0
    left = right = thrust = fire = False
    shots = []  # [x, y, speed, course]
    frame_no = 0
    running = True
    pos = 0
    while running:
        if due(clock, last_frame, FRAME_MS):
            last_frame = clock
            # fire, move the shots
            if due(clock, last_shot, FIRE_MS) and fire and len(shots) < MAX_SHOTS:
                last_shot = clock
                sp, co = compose(speed, course, heading, 3.0)
                shots.append([x, y, sp, 0.0 if co is None else co])
            for s in shots:
                s[0], s[1] = advance(s[0], s[1], s[2], s[3])
                s[0], s[1] = wrap(s[0], s[1], width, height)
            # turn, thrust, move the ship, wrap it
            if right:
                heading = f32(heading + 47.12385 / 180)
            if left:
                heading = f32(heading - 47.12385 / 180)
            if thrust:
                speed, co = compose(speed, course, heading, 0.1)
                if co is not None:
                    course = co
            x, y = advance(x, y, speed, course)
            x, y = wrap(x, y, width, height)
            frame_no += 1
            out.append("frame %d tick %d x %s y %s heading %s course %s speed %s shots %d"
                       % (frame_no, last_frame, g(x), g(y), g(heading), g(course), g(speed),
                          len(shots)))
            if shots_out:
                for i, s in enumerate(shots):
                    out.append("shot %d %s %s %s %s" % (i, g(s[0]), g(s[1]), g(s[2]), g(s[3])))
            if draw_out:
                out.append("clear")
                pts = []
                for a in (heading, 6.28318 / 3 + heading, 12.56636 / 3 + heading):
                    pts.append((corner(math.sin(a) * 10 + x), corner(y - math.cos(a) * 10)))
                for (p, q, c) in ((0, 1, RED), (1, 2, WHITE), (2, 0, RED)):
                    out.append("line %s %s %s %s 0x%06X" % (g(pts[p][0]), g(pts[p][1]),
                                                            g(pts[q][0]), g(pts[q][1]), c))
                for s in shots:
                    out.append("circle %s %s 1 0x%06X" % (g(s[0]), g(s[1]), WHITE))
        # the window's events up to the next look at the clock
        while True:
            if pos >= len(cmds):
                running = False
                break
            c = cmds[pos]
            pos += 1
            if c[0] == "down":
                if c[1] == 37 and not right:
                    left = True
                if c[1] == 39 and not left:
                    right = True
                if c[1] == 38:
                    thrust = True
                if c[1] == 17:
                    fire = True
            elif c[0] == "up":
                if c[1] == 37:
                    left = False
                if c[1] == 39:
                    right = False
                if c[1] == 38:
                    thrust = False
                if c[1] == 17:
                    fire = False
            elif c[0] == "size":
                width, height = float(c[1]), float(c[2])
            elif c[0] == "wait":
                clock = s32(clock + c[1])
                break
            elif c[0] == "close":
                running = False
                break
    return out


def main():
    args = sys.argv[1:]
    start, cmds = parse(sys.stdin.read().splitlines())
    out = run(start, cmds, "--shots" in args, "--draw" in args, [])
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
