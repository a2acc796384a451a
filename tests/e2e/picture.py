"""What a read-back of the game window shows: which pixels are lit and in
which colour, whether they draw the ship at a given place and heading, and
where the shots are.

The ship is checked against its geometry, not against a stored picture: the
outline must run along the three sides (within a pixel, whatever the line
drawing does at its ends), the two sides from the nose in red and the base in
white, and nothing else may be lit.
"""

import math

# Colours as read back from the server, 0xRRGGBB.
BLACK = 0x000000
RED = 0xFF0000
WHITE = 0xFFFFFF

SHIP_RADIUS = 10.0  # pixels from the centre to each corner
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
