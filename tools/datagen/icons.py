"""The application icon: a snake coiled on its field, heading for an apple.

One list of shapes on a 256-unit square is both written out as the scalable
SVG and rasterised at every fixed size, so the theme's sizes all show the same
picture. Colours come from the default tile set.
"""

import math

import tilesets

UNITS = 256
SIZES = (16, 32, 48, 64, 128, 256)

FIELD = (24, 40, 30)
FRAME = tilesets.GOLD["gateMid"]
APPLE_DARK, APPLE, APPLE_LIGHT, APPLE_SHINE = tilesets.APPLE
LEAF = tilesets.ITEM_PALETTE["g"]

# The snake's spine, tail first: three rows joined by round turns.
SPINE = [(58, 186), (190, 186), (190, 128), (66, 128), (66, 72), (134, 72)]
HEAD = (140, 72)

# (kind, geometry, colour), painted in order; later shapes cover earlier ones.
#   rrect: (left, top, width, height, radius, frame width or 0 for a fill)
#   line: (points, width), round caps and joins
#   disc: (cx, cy, radius)
SHAPES = [
    ("rrect", (20, 20, 216, 216, 44, 0), FIELD),
    ("rrect", (20, 20, 216, 216, 44, 12), FRAME),
    ("line", (SPINE, 44), tilesets.SNAKE_OUTLINE),
    ("line", (SPINE, 32), tilesets.SNAKE_MID),
    ("line", (SPINE[:-1] + [(120, 72)], 8), tilesets.SNAKE_LIGHT),
    ("line", ([(168, 72), (182, 72)], 5), tilesets.TONGUE),
    ("disc", HEAD + (30,), tilesets.SNAKE_OUTLINE),
    ("disc", HEAD + (24,), tilesets.SNAKE_MID),
    ("disc", (150, 59, 8), tilesets.EYE),
    ("disc", (150, 85, 8), tilesets.EYE),
    ("disc", (153, 59, 4), tilesets.PUPIL),
    ("disc", (153, 85, 4), tilesets.PUPIL),
    ("disc", (200, 76, 22), APPLE_DARK),
    ("disc", (198, 74, 19), APPLE),
    ("disc", (191, 67, 6), APPLE_SHINE),
    ("line", ([(200, 54), (205, 44)], 5), (112, 70, 28)),
    ("disc", (213, 50, 7), LEAF),
]


def _roundRectDistance(px, py, left, top, width, height, radius):
    """Signed distance to the outline of a rounded rectangle (negative inside)."""
    hx = width / 2.0 - radius
    hy = height / 2.0 - radius
    qx = abs(px - (left + width / 2.0)) - hx
    qy = abs(py - (top + height / 2.0)) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def _segmentDistance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def _covers(kind, geometry, px, py):
    if kind == "rrect":
        left, top, width, height, radius, frame = geometry
        d = _roundRectDistance(px, py, left, top, width, height, radius)
        return d <= 0 if frame == 0 else abs(d) <= frame / 2.0
    if kind == "line":
        points, width = geometry
        return any(_segmentDistance(px, py, *points[i], *points[i + 1]) <= width / 2.0
                   for i in range(len(points) - 1))
    cx, cy, radius = geometry
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def _bounds(kind, geometry):
    """A box around the shape, so that most samples skip most shapes."""
    if kind == "rrect":
        left, top, width, height, _, frame = geometry
        m = frame / 2.0
        return left - m, top - m, left + width + m, top + height + m
    if kind == "line":
        points, width = geometry
        m = width / 2.0
        return (min(x for x, _ in points) - m, min(y for _, y in points) - m,
                max(x for x, _ in points) + m, max(y for _, y in points) + m)
    cx, cy, radius = geometry
    return cx - radius, cy - radius, cx + radius, cy + radius


def raster(size, supersample=4):
    """The icon at `size` pixels: rows of (r, g, b, a), edges anti-aliased."""
    boxes = [_bounds(kind, geometry) for kind, geometry, _ in SHAPES]
    n = supersample * supersample
    image = []
    for y in range(size):
        row = []
        for x in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(supersample):
                for sx in range(supersample):
                    px = (x + (sx + 0.5) / supersample) * UNITS / size
                    py = (y + (sy + 0.5) / supersample) * UNITS / size
                    colour = None
                    for (kind, geometry, paint), (x0, y0, x1, y1) in zip(SHAPES, boxes):
                        if x0 <= px <= x1 and y0 <= py <= y1 and _covers(kind, geometry, px, py):
                            colour = paint
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / covered)) for v in total)
                           + (int(round(255 * covered / n)),))
        image.append(row)
    return image


def _hex(colour):
    return "#%02x%02x%02x" % colour


def _number(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def svgText():
    """The same shapes as an SVG document."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (UNITS, UNITS, UNITS, UNITS),
           "  <title>Zarn</title>"]
    for kind, geometry, colour in SHAPES:
        if kind == "rrect":
            left, top, width, height, radius, frame = geometry
            paint = ('fill="none" stroke="%s" stroke-width="%s"' % (_hex(colour), _number(frame))
                     if frame else 'fill="%s"' % _hex(colour))
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                       % (_number(left), _number(top), _number(width), _number(height),
                          _number(radius), paint))
        elif kind == "line":
            points, width = geometry
            path = " ".join(("M" if i == 0 else "L") + _number(x) + " " + _number(y)
                            for i, (x, y) in enumerate(points))
            out.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-linecap="round" stroke-linejoin="round"/>'
                       % (path, _hex(colour), _number(width)))
        else:
            cx, cy, radius = geometry
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                       % (_number(cx), _number(cy), _number(radius), _hex(colour)))
    out.append("</svg>")
    return "\n".join(out) + "\n"
