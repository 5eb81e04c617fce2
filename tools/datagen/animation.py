"""The side-panel animation: a snake rises from a charmer's basket, sways, grins
and winks while fireworks go off. 19 frames of 96 x 153 pixels, played once.
"""

import math
import random

import raster

WIDTH = 96
HEIGHT = 153
FRAME_COUNT = 19
DELAY = 8  # hundredths of a second per frame

SKY_TOP = (8, 12, 38)
SKY_BOTTOM = (40, 22, 70)
STAR = (220, 220, 255)
STAR_DIM = (110, 110, 160)
BODY_OUTLINE = (14, 64, 24)
BODY = (60, 168, 60)
BODY_LIGHT = (150, 222, 98)
BELLY = (214, 226, 120)
EYE_WHITE = (255, 255, 255)
PUPIL = (0, 0, 0)
MOUTH = (70, 10, 20)
TEETH = (255, 255, 240)
TONGUE = (236, 36, 52)
BASKET = (168, 112, 44)
BASKET_DARK = (112, 70, 24)
BASKET_LIGHT = (214, 160, 80)
SPARKS = [((255, 230, 80), (160, 120, 20)), ((255, 110, 200), (150, 40, 110)),
          ((110, 230, 255), (30, 110, 160))]


class Canvas:
    """A frame of palette indexes; colours are added to the shared palette on first use."""

    def __init__(self, palette, lookup):
        self.palette = palette
        self.lookup = lookup
        self.pixels = [[0] * WIDTH for _ in range(HEIGHT)]

    def index(self, colour):
        found = self.lookup.get(colour)
        if found is None:
            assert len(self.palette) < 256
            found = len(self.palette)
            self.palette.append(colour)
            self.lookup[colour] = found
        return found

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = self.index(colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, colour)


def _sky(canvas, frame):
    bands = 10
    for y in range(HEIGHT):
        t = min(bands - 1, y * bands // HEIGHT) / float(bands - 1)
        colour = raster.mix(SKY_TOP, SKY_BOTTOM, t)
        for x in range(WIDTH):
            canvas.put(x, y, colour)
    rng = random.Random(7)
    for k in range(26):
        x = rng.randrange(WIDTH)
        y = rng.randrange(110)
        bright = (k + frame) % 5 != 0
        canvas.put(x, y, STAR if bright else STAR_DIM)


def _bodyPath(frame):
    """Centre points of the body, from the basket up to the neck."""
    rise = min(1.0, (frame + 2) / 9.0)
    neckY = 128 - 78 * rise
    points = []
    steps = 48
    for i in range(steps + 1):
        s = i / float(steps)
        y = 150 - (150 - neckY) * s
        sway = math.sin(2 * math.pi * (1.1 * s - frame / 9.0))
        x = 48 + (4 + 10 * s) * sway * rise
        points.append((x, y))
    return points


def _snake(canvas, frame):
    points = _bodyPath(frame)
    count = len(points)
    for i, (x, y) in enumerate(points):
        r = 7.0 - 1.8 * i / float(count)
        canvas.disc(x, y, r + 1.0, BODY_OUTLINE)
    for i, (x, y) in enumerate(points):
        r = 7.0 - 1.8 * i / float(count)
        canvas.disc(x, y, r, BODY)
        canvas.disc(x - r * 0.35, y, r * 0.35, BODY_LIGHT)
        if i % 6 == 3:
            canvas.disc(x + r * 0.2, y, 1.3, BODY_OUTLINE)
    hx, hy = points[-1]
    hy -= 6
    _head(canvas, frame, hx, hy)


def _head(canvas, frame, hx, hy):
    tilt = 2.0 * math.sin(frame / 3.0)
    canvas.ellipse(hx, hy, 16, 12, BODY_OUTLINE)
    canvas.ellipse(hx, hy, 15, 11, BODY)
    canvas.ellipse(hx - 4, hy - 5, 8, 4, BODY_LIGHT)
    # Tongue flicks out below the grin now and then.
    if frame in (6, 7, 13, 14):
        for k in range(7):
            canvas.put(int(hx) + (k // 3) % 2, int(hy + 10 + k), TONGUE)
        canvas.put(int(hx) - 1, int(hy + 17), TONGUE)
        canvas.put(int(hx) + 2, int(hy + 17), TONGUE)
    # The grin: a crescent from cheek to cheek, corners up, a row of teeth on top.
    grin = 0.6 + 0.4 * min(1.0, frame / 10.0)
    for x in range(-11, 12):
        u = (x / 11.5) ** 2
        top = hy + 1 + 3.0 * (1 - u) + tilt * x / 12.0 - 1.5 * u
        depth = grin * 4.5 * (1 - u)
        for y in range(int(round(top)), int(round(top + depth)) + 1):
            canvas.put(int(hx + x), y, MOUTH)
        if abs(x) < 10:
            canvas.put(int(hx + x), int(round(top)), TEETH)
    # Eyes on top; the right one winks late in the clip.
    wink = frame in (15, 16)
    for side in (-1, 1):
        ex = hx + side * 7
        ey = hy - 5
        if side == 1 and wink:
            for x in range(-3, 4):
                canvas.put(int(ex + x), int(ey + abs(x) * 0.3), PUPIL)
            continue
        canvas.disc(ex, ey, 4.2, BODY_OUTLINE)
        canvas.disc(ex, ey, 3.4, EYE_WHITE)
        look = math.sin(frame / 2.5)
        canvas.disc(ex + 1.2 * look, ey + 0.5, 1.7, PUPIL)


def _basket(canvas):
    top = 128
    for y in range(top, HEIGHT):
        t = (y - top) / float(HEIGHT - top)
        half = 34 - 6 * t
        for x in range(int(48 - half), int(48 + half) + 1):
            weave = ((x // 4) + (y // 3)) % 2
            colour = BASKET if weave else BASKET_DARK
            if y in (top, top + 1):
                colour = BASKET_LIGHT
            canvas.put(x, y, colour)


def _fireworks(canvas, frame):
    bursts = [(20, 26, 8, 0), (76, 20, 10, 1), (70, 62, 12, 2), (24, 70, 14, 0)]
    for cx, cy, start, kind in bursts:
        age = frame - start
        if age < 0 or age > 6:
            continue
        bright, dim = SPARKS[kind]
        radius = 3 + age * 3.2
        colour = bright if age < 4 else dim
        for k in range(12):
            a = 2 * math.pi * k / 12 + kind
            for trail in (0.0, 0.25):
                r = radius * (1 - trail)
                sx = int(cx + r * math.cos(a))
                sy = int(cy + r * math.sin(a) + age * 0.5)
                spark = colour if trail == 0 else dim
                for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                    canvas.put(sx + dx, sy + dy, spark)
        if age == 0:
            canvas.disc(cx, cy, 2.5, bright)


def frames():
    palette = []
    lookup = {}
    result = []
    for frame in range(FRAME_COUNT):
        canvas = Canvas(palette, lookup)
        _sky(canvas, frame)
        _fireworks(canvas, frame)
        _snake(canvas, frame)
        _basket(canvas)
        result.append(canvas.pixels)
    return result, palette


def strip(frameList, palette, zoom=2):
    """All frames side by side, for looking at."""
    gap = 4
    width = len(frameList) * (WIDTH + gap)
    picture = raster.blank(width, HEIGHT, (255, 255, 255))
    for k, frame in enumerate(frameList):
        rgb = [[palette[i] for i in row] for row in frame]
        raster.paste(picture, rgb, k * (WIDTH + gap), 0)
    return raster.scale(picture, zoom)
