"""The about box picture: a portrait of the snake, 120 x 145 pixels."""

import math

import raster

WIDTH = 120
HEIGHT = 145
SUPER = 3

FRAME_OUTER = (92, 60, 14)
FRAME_INNER = (236, 190, 80)
BACK_CENTRE = (226, 240, 170)
BACK_EDGE = (40, 110, 70)
OUTLINE = (10, 50, 20)
BODY_DARK = (30, 110, 40)
BODY = (70, 172, 64)
BODY_LIGHT = (160, 226, 108)
BELLY = (226, 226, 130)
BELLY_DARK = (180, 170, 80)
EYE = (255, 255, 255)
IRIS = (240, 180, 20)
PUPIL = (0, 0, 0)
MOUTH = (90, 16, 30)
CHEEK = (236, 130, 120)


def _lit(base, light, dark, shade):
    """shade in -1..1: negative towards dark, positive towards light."""
    if shade >= 0:
        return raster.mix(base, light, min(1.0, shade))
    return raster.mix(base, dark, min(1.0, -shade))


def _ellipse(px, py, cx, cy, rx, ry):
    return ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2


def _coil(px, py):
    """Three stacked loops of body, the lowest widest."""
    loops = [(60, 126, 46, 13), (60, 109, 38, 12), (60, 93, 30, 11)]
    for cx, cy, rx, ry in loops[::-1]:
        e = _ellipse(px, py, cx, cy, rx, ry)
        if e <= 1.0:
            shade = 0.8 * (cy - py) / ry - 0.2
            colour = _lit(BODY, BODY_LIGHT, BODY_DARK, shade)
            if e > 0.86:
                colour = OUTLINE
            elif ((px - cx) // 7 + (py // 6)) % 2 == 0 and e < 0.5:
                colour = raster.mix(colour, BODY_DARK, 0.2)
            return colour
    return None


def _neck(px, py):
    """The neck rises from the coil, swinging a little to the right."""
    if not (50 <= py <= 96):
        return None
    t = (96 - py) / 46.0
    cx = 60 + 7 * math.sin(t * math.pi)
    half = 11.5 - 2.5 * t
    d = px - cx
    if abs(d) > half:
        return None
    if abs(d) > half - 1.3:
        return OUTLINE
    if abs(d) < half * 0.5:
        # Belly plates across the front of the neck.
        plate = (py % 5) < 1
        return BELLY_DARK if plate else BELLY
    return _lit(BODY, BODY_LIGHT, BODY_DARK, -d / half)


def _head(px, py):
    cx, cy, rx, ry = 60, 44, 34, 26
    e = _ellipse(px, py, cx, cy, rx, ry)
    if e > 1.0:
        return None
    if e > 0.9:
        return OUTLINE
    # Eyes: big, friendly, looking slightly to the side.
    for ex in (45, 75):
        ey = 34
        d = math.hypot(px - ex, py - ey)
        if d <= 10:
            if d > 9:
                return OUTLINE
            pd = math.hypot(px - (ex + 2.5), py - (ey + 1))
            if pd <= 2.0 and math.hypot(px - (ex + 1.5), py - (ey - 0.5)) > 1.2:
                return PUPIL
            if math.hypot(px - (ex + 0.8), py - (ey - 2.2)) <= 1.6:
                return EYE
            if pd <= 5.0:
                return IRIS if pd > 2.0 else PUPIL
            return EYE
    # Nostrils.
    for nx in (54, 66):
        if _ellipse(px, py, nx, 47, 1.6, 1.1) <= 1.0:
            return OUTLINE
    # The grin: a smile from cheek to cheek.
    mx, my = 60, 44
    r = math.hypot(px - mx, py - my)
    if py > 52 and 15.5 <= r <= 18.5 and abs(px - mx) < 20:
        return MOUTH
    # Rosy cheeks at the ends of the grin.
    for kx in (38, 82):
        if _ellipse(px, py, kx, 52, 4.5, 2.8) <= 1.0:
            return CHEEK
    # Shading: light from the upper left.
    nx = (px - cx) / rx
    ny = (py - cy) / ry
    shade = -0.7 * nx - 0.9 * ny - 0.1
    colour = _lit(BODY, BODY_LIGHT, BODY_DARK, shade)
    if ((int(px) // 6 + int(py) // 5) % 2 == 0) and e < 0.75 and py < 28:
        colour = raster.mix(colour, BODY_DARK, 0.2)
    return colour


def _background(px, py):
    d = math.hypot(px - 58, py - 52) / 95.0
    return raster.mix(BACK_CENTRE, BACK_EDGE, min(1.0, d * 1.3))


def _colourAt(px, py):
    for layer in (_head, _neck, _coil):
        colour = layer(px, py)
        if colour is not None:
            return colour
    return _background(px, py)


def picture():
    image = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            if x < 2 or y < 2 or x >= WIDTH - 2 or y >= HEIGHT - 2:
                row.append(FRAME_OUTER)
                continue
            if x < 4 or y < 4 or x >= WIDTH - 4 or y >= HEIGHT - 4:
                row.append(FRAME_INNER)
                continue
            total = [0, 0, 0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    c = _colourAt(x + (sx + 0.5) / SUPER, y + (sy + 0.5) / SUPER)
                    for i in range(3):
                        total[i] += c[i]
            row.append(tuple(int(round(v / float(SUPER * SUPER))) for v in total))
        image.append(row)
    return image
