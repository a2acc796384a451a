"""What a read-back of the game window shows: which pixels are lit and in
which colour, whether they draw the ship at a given place and heading, and
where the shots are; and saving one as a PNG file.

The ship is checked against its geometry, not against a stored picture: the
outline must run along the three sides (within a pixel, whatever the line
drawing does at its ends), the two sides from the nose in red and the base in
white, and nothing else may be lit.
"""

import math

import png

# Colours as read back from the server, 0xRRGGBB.
BLACK = 0x000000
RED = 0xFF0000
WHITE = 0xFFFFFF

SHIP_RADIUS = 10.0  # pixels from the centre to each corner
START_X, START_Y = 200, 200  # where the ship starts, at rest with its nose up
TURN_STEP = 47.12385 / 180  # radians a frame while a turn key is held (15 degrees)
_CORNER_OFFSETS = (0.0, 6.28318 / 3, 12.56636 / 3)  # radians clockwise from the nose

# A drawn line lies within this many pixels of the exact one.
LINE_SLACK = 1.0
# Samples along a side this close to a corner may show either side's colour:
# the sides overdraw each other there.
CORNER_SLACK = 1.5


class Picture:
    def __init__(self, image):
        self.width = image.width
        self.height = image.height
        self._data = image.data
        self.lit = _lit_pixels(image)

    def same_as(self, other):
        return (self.width, self.height, self._data) == (other.width, other.height, other._data)

    def changed_from(self, other):
        """Pixels whose value differs from `other` (same size), with their new value."""
        keys = set(self.lit) | set(other.lit)
        return {p: self.lit.get(p, BLACK) for p in keys
                if self.lit.get(p, BLACK) != other.lit.get(p, BLACK)}

    def colours(self):
        return set(self.lit.values())

    def part(self, left, top, width, height):
        """The pixels lit in a rectangle of the picture, at places relative to it."""
        return {(x - left, y - top): v for (x, y), v in self.lit.items()
                if left <= x < left + width and top <= y < top + height}

    def save_png(self, path):
        """Writes the picture as an 8-bit RGB PNG file."""
        rgb = bytearray(self.width * self.height * 3)
        rgb[0::3] = self._data[2::4]
        rgb[1::3] = self._data[1::4]
        rgb[2::3] = self._data[0::4]
        stride = self.width * 3
        rows = (rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as out:
            png.Writer(self.width, self.height, greyscale=False, bitdepth=8).write(out, rows)


def enlarged(lit, scale):
    """The lit pixels `lit` with each one a block of scale x scale."""
    return {(x * scale + dx, y * scale + dy): colour for (x, y), colour in lit.items()
            for dy in range(scale) for dx in range(scale)}


def game_pixels(picture, scale):
    """The picture at game size, from a window where each game pixel is a
    block of scale x scale (the strip of less than a block is left out),
    or None if any block is not one colour throughout."""
    width, height = picture.width // scale, picture.height // scale
    lit = {(x // scale, y // scale): colour for (x, y), colour in picture.lit.items()
           if x < width * scale and y < height * scale}
    if enlarged(lit, scale) != picture.part(0, 0, width * scale, height * scale):
        return None
    small = Picture.__new__(Picture)
    small.width, small.height, small.lit = width, height, lit
    return small


def _lit_pixels(image):
    row_bytes = image.width * 4
    black_row = bytes(row_bytes)
    lit = {}
    for y in range(image.height):
        row = image.data[y * row_bytes:(y + 1) * row_bytes]
        if row == black_row:
            continue
        for x, value in enumerate(memoryview(row).cast("I")):
            if value:
                lit[(x, y)] = value
    return lit


def ship_corners(x, y, heading):
    """Nose, second and third corner, rounded to whole pixels as the game draws them."""
    return [(round(math.sin(heading + offset) * SHIP_RADIUS + x),
             round(y - math.cos(heading + offset) * SHIP_RADIUS)) for offset in _CORNER_OFFSETS]


def ship_sides(x, y, heading):
    """(from, to, colour) of the three sides: red from the nose, white across the base."""
    nose, second, third = ship_corners(x, y, heading)
    return [(nose, second, RED), (second, third, WHITE), (third, nose, RED)]


def _distance(point, start, end):
    (px, py), (ax, ay), (bx, by) = point, start, end
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def ship_problems(lit, width, height, x, y, heading):
    """What keeps `lit` from being exactly the ship at (x, y) with `heading`;
    empty when it is. The part outside the client area is not expected."""
    sides = ship_sides(x, y, heading)
    corners = [side[0] for side in sides]
    problems = []
    for pixel, colour in sorted(lit.items()):
        if colour not in (RED, WHITE):
            problems.append(f"pixel {pixel} has colour {colour:06x}")
        elif not any(colour == c and _distance(pixel, a, b) <= LINE_SLACK for a, b, c in sides):
            problems.append(f"{_name(colour)} pixel {pixel} is off the ship's outline")
    for start, end, colour in sides:
        steps = int(max(abs(end[0] - start[0]), abs(end[1] - start[1]))) * 2
        for i in range(steps + 1):
            sx = start[0] + (end[0] - start[0]) * i / max(steps, 1)
            sy = start[1] + (end[1] - start[1]) * i / max(steps, 1)
            if not (0 <= sx < width and 0 <= sy < height):
                continue
            near_corner = any(math.hypot(sx - cx, sy - cy) <= CORNER_SLACK for cx, cy in corners)
            if not any(math.hypot(px - sx, py - sy) <= LINE_SLACK
                       and (near_corner or value == colour)
                       for (px, py), value in lit.items()):
                problems.append(f"no {_name(colour)} pixel near ({sx:.1f}, {sy:.1f}) on the side "
                                f"{start}-{end}")
                break
    return problems


def _name(colour):
    return {RED: "red", WHITE: "white"}.get(colour, f"{colour:06x}")


def clusters(pixels, reach=2):
    """Groups pixels lying within `reach` of each other (one group per shot)."""
    left = set(pixels)
    groups = []
    while left:
        seed = left.pop()
        group, todo = [seed], [seed]
        while todo:
            cx, cy = todo.pop()
            near = [p for p in left if abs(p[0] - cx) <= reach and abs(p[1] - cy) <= reach]
            for p in near:
                left.discard(p)
                group.append(p)
                todo.append(p)
        groups.append(sorted(group))
    return sorted(groups)


def centre(group):
    return (sum(p[0] for p in group) / len(group), sum(p[1] for p in group) / len(group))


# A turn seen and stopped within a few frames has run fewer steps than this;
# a heading is only told apart from one a whole turn away up to half a turn.
MOST_TURN_STEPS = 11


def turn_steps(picture, x=START_X, y=START_Y):
    """The turn steps k (heading k x 15 degrees, within half a turn either way)
    that draw the ship at rest at (x, y) exactly as the picture shows it."""
    return [k for k in range(-MOST_TURN_STEPS, MOST_TURN_STEPS + 1)
            if not ship_problems(picture.lit, picture.width, picture.height, x, y,
                                 k * TURN_STEP)]


def heading_steps(picture, x=START_X, y=START_Y):
    """The one turn step that fits the picture, or an AssertionError."""
    steps = turn_steps(picture, x, y)
    if len(steps) != 1:
        raise AssertionError(f"one heading should fit the picture, not {steps}: "
                             f"{sorted(picture.lit.items())[:12]}")
    return steps[0]


def shots_added(picture, start):
    """The groups of pixels that differ from `start`: each must be a white shot."""
    changed = picture.changed_from(start)
    not_white = {p: v for p, v in changed.items() if v != WHITE}
    if not_white:
        raise AssertionError(f"the ship's own picture changed: {sorted(not_white.items())[:5]}")
    return clusters(changed)


def ship_y_nose_up(picture, x=START_X):
    """The y of the centre of a ship with its nose up at `x`, from its picture."""
    nose_y = min(y for (_, y), colour in picture.lit.items() if colour == RED)
    candidates = [nose_y + 9 + quarter / 4 for quarter in range(9)]
    fits = [y for y in candidates
            if not ship_problems(picture.lit, picture.width, picture.height, x, y, 0)]
    if not fits:
        raise AssertionError(f"no ship with its nose up at x = {x} and its nose at "
                             f"y = {nose_y}: {sorted(picture.lit.items())}")
    return sum(fits) / len(fits)
