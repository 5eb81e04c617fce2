"""The tile sheets: 31 square pictures in one row, 1-pixel gaps between them.

Art is made per slot (the role the game gives a picture) and then laid out by
sheet cell, because the game cuts the sheet in a fixed, partly shuffled order:
cells 5 and 6 swap places, the items sit in cells 8..12 and the body corners
come in reverse.
"""

import math

import raster

# SLOT_OF_CELL[i] is the tile slot that sheet cell i is cut into.
SLOT_OF_CELL = [0, 1, 2, 3, 4, 6, 5, 7,
                24, 25, 26, 27, 28,
                8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                23, 22, 21, 20,
                29, 30]

UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3
TOP, BOTTOM = "top", "bottom"
EDGE_LEFT, EDGE_RIGHT = "left", "right"

# Which cell edges each wall slot joins (border and obstacle pieces share them).
WALL_EDGES = {
    1: {EDGE_LEFT, EDGE_RIGHT},
    2: {TOP, BOTTOM},
    3: {TOP, BOTTOM, EDGE_LEFT, EDGE_RIGHT},
    4: {TOP, EDGE_RIGHT},
    5: {BOTTOM, EDGE_RIGHT},
    6: {TOP, EDGE_LEFT},
    7: {BOTTOM, EDGE_LEFT},
}

# Body corners by slot: the two edges each one joins.
CORNER_EDGES = {
    20: {TOP, EDGE_LEFT},
    21: {TOP, EDGE_RIGHT},
    22: {BOTTOM, EDGE_LEFT},
    23: {BOTTOM, EDGE_RIGHT},
}

ROLE_NAMES = {
    0: "floor", 1: "horizontal", 2: "vertical", 3: "junction",
    4: "corner T+R", 5: "corner B+R", 6: "corner T+L", 7: "corner B+L",
    8: "head up", 9: "head down", 10: "head left", 11: "head right",
    12: "body up", 13: "body down", 14: "body left", 15: "body right",
    16: "tail up", 17: "tail down", 18: "tail left", 19: "tail right",
    20: "corner T+L", 21: "corner T+R", 22: "corner B+L", 23: "corner B+R",
    24: "food", 25: "shortener", 26: "life", 27: "death", 28: "drug",
    29: "gate left", 30: "gate right",
}


def _clear(n):
    """A see-through picture: None marks pixels that show the floor."""
    return [[None] * n for _ in range(n)]


def _onFloor(style, sprite):
    """Lay a see-through picture on the floor tile.

    Pictures are turned before they meet the floor, so the floor's own pattern
    stays where it is on every tile and the field shows no seams under them.
    """
    tile = floorTile(style)
    for y, row in enumerate(sprite):
        for x, colour in enumerate(row):
            if colour is not None:
                tile[y][x] = colour
    return tile


def _orient(upImage, direction):
    """Turn a picture drawn for 'up' into the given direction."""
    if direction == UP:
        return raster.copy(upImage)
    if direction == DOWN:
        return raster.flipVertical(upImage)
    if direction == LEFT:
        return raster.rotateCounterClockwise(upImage)
    return raster.rotateClockwise(upImage)


class Style:
    """Colours and sizes of one tile set; the art functions below read it."""

    def __init__(self, **values):
        self.__dict__.update(values)


# ---------------------------------------------------------------- floor, walls


def floorTile(style):
    n = style.size
    tile = raster.blank(n, n, style.floor)
    for x, y in style.floorDots:
        tile[y][x] = style.floorDot
    return tile


def _segmentDistance(px, py, ax, ay, bx, by):
    dx = bx - ax
    dy = by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def wallTile(style, edges):
    """A bar from the cell's centre to each joined edge, bevelled like stone."""
    n = style.size
    c = n / 2.0
    ends = {TOP: (c, 0.0), BOTTOM: (c, float(n)), EDGE_LEFT: (0.0, c), EDGE_RIGHT: (float(n), c)}
    half = style.wallHalf

    def inside(x, y):
        if x < 0:
            return EDGE_LEFT in edges and 0 <= y < n and abs(y + 0.5 - c) <= half
        if x >= n:
            return EDGE_RIGHT in edges and 0 <= y < n and abs(y + 0.5 - c) <= half
        if y < 0:
            return TOP in edges and abs(x + 0.5 - c) <= half
        if y >= n:
            return BOTTOM in edges and abs(x + 0.5 - c) <= half
        px = x + 0.5
        py = y + 0.5
        return any(_segmentDistance(px, py, c, c, ex, ey) <= half
                   for ex, ey in (ends[e] for e in edges))

    tile = floorTile(style)
    for y in range(n):
        for x in range(n):
            if not inside(x, y):
                continue
            lit = not inside(x, y - 1) or not inside(x - 1, y)
            shaded = not inside(x, y + 1) or not inside(x + 1, y)
            if lit and not shaded:
                colour = style.wallLight
            elif shaded and not lit:
                colour = style.wallDark
            elif lit and shaded:
                colour = style.wallMid
            else:
                colour = style.wallMid
                if style.wallSpeckle and ((x * 7 + y * 13 + x * y) % 11 == 0):
                    colour = style.wallSpeckleColour
            tile[y][x] = colour
    return tile


# ---------------------------------------------------------------- the snake


def _bandColour(style, index, along):
    """Colour across the body band; 'along' runs 0..size along the body."""
    colour = style.bandProfile[index]
    marks = style.bodyMarks
    if marks and index in marks["columns"]:
        phase = along % marks["period"]
        if marks["start"] <= phase < marks["start"] + marks["length"]:
            colour = marks["colour"]
    return colour


def straightBody(style, direction):
    n = style.size
    width = len(style.bandProfile)
    left = (n - width) // 2
    sprite = _clear(n)
    for y in range(n):
        for i in range(width):
            sprite[y][left + i] = _bandColour(style, i, y + 0.5)
    return _onFloor(style, _orient(sprite, UP if direction in (UP, DOWN) else LEFT))


def cornerBody(style, edges):
    """A quarter ring round the cell corner where the two joined edges meet.

    Along each joined edge the ring has exactly the straight band's columns, so
    corners and straight pieces meet without a step.
    """
    n = style.size
    width = len(style.bandProfile)
    inner = (n - width) // 2
    cx = 0.0 if EDGE_LEFT in edges else float(n)
    cy = 0.0 if TOP in edges else float(n)
    tile = floorTile(style)
    for y in range(n):
        for x in range(n):
            r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            index = int(math.floor(r - inner))
            if 0 <= index < width:
                angle = math.atan2(abs(y + 0.5 - cy), abs(x + 0.5 - cx))
                along = angle / (math.pi / 2) * n
                tile[y][x] = _bandColour(style, index, along)
    return tile


def tail(style, direction):
    """The last segment: full band width where it joins the body, tapering to a tip."""
    n = style.size
    width = len(style.bandProfile)
    length = n - style.tailGap
    sprite = _clear(n)
    centre = n / 2.0
    for y in range(length):
        # Full band width on the joining row, so the body meets the tail flush.
        half = width / 2.0 * (1.0 - y / float(length)) ** style.tailCurve
        for x in range(n):
            t = (x + 0.5 - centre) / max(half, 1e-6)
            if abs(x + 0.5 - centre) < half:
                index = min(width - 1, int(math.floor((t + 1.0) / 2.0 * width)))
                sprite[y][x] = _bandColour(style, index, y + 0.5)
    return _onFloor(style, _orient(sprite, direction))


def head(style, direction):
    up = raster.fromMap(style.headMap, style.headPalette, _clear(style.size))
    return _onFloor(style, _orient(up, direction))


# ---------------------------------------------------------------- items


def mapTile(style, rows, palette, autoShade=None):
    n = style.size
    assert len(rows) == n and all(len(row) == n for row in rows), rows
    tile = raster.fromMap(rows, palette, floorTile(style))
    if autoShade:
        light, dark = autoShade
        for y in range(n):
            for x in range(n):
                if rows[y][x] != light:
                    continue
                right = rows[y][x + 1] if x + 1 < n else "."
                below = rows[y + 1][x] if y + 1 < n else "."
                if right == "." or below == ".":
                    tile[y][x] = palette[dark]
    return tile


def _shadeByNormal(style, tile, inside, centre, radius, colours):
    """Ball-like shading: light from the upper left, a small highlight."""
    n = style.size
    dark, mid, light, shine = colours
    lx, ly = -0.62, -0.78
    cx, cy = centre
    for y in range(n):
        for x in range(n):
            if not inside(x + 0.5, y + 0.5):
                continue
            nx = (x + 0.5 - cx) / radius
            ny = (y + 0.5 - cy) / radius
            d = nx * lx + ny * ly
            if d > 0.62 and math.hypot(nx - 0.45 * lx, ny - 0.45 * ly) < 0.28:
                colour = shine
            elif d > 0.15:
                colour = light
            elif d > -0.5:
                colour = mid
            else:
                colour = dark
            tile[y][x] = colour


def appleTile(style):
    n = style.size
    tile = floorTile(style)
    cx = n / 2.0
    cy = n * 0.60
    rx = n * 0.44
    ry = n * 0.39

    def inside(px, py):
        body = ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0
        notch = math.hypot(px - cx, py - (cy - ry)) < n * 0.11
        dimple = math.hypot(px - cx, py - (cy + ry)) < n * 0.07
        return body and not notch and not dimple

    _shadeByNormal(style, tile, inside, (cx, cy), max(rx, ry), style.appleColours)
    stemTop = int(round(n * 0.06))
    stemBottom = int(round(cy - ry + n * 0.1))
    stemX = int(cx) - (1 if n % 2 == 0 else 0)
    for y in range(stemTop, stemBottom):
        tile[y][stemX] = style.stem
    leafCx = cx + n * 0.17
    leafCy = n * 0.16
    for y in range(n):
        for x in range(n):
            u = (x + 0.5 - leafCx) * 0.8 + (y + 0.5 - leafCy) * 0.6
            v = -(x + 0.5 - leafCx) * 0.6 + (y + 0.5 - leafCy) * 0.8
            if (u / (n * 0.17)) ** 2 + (v / (n * 0.085)) ** 2 <= 1.0:
                tile[y][x] = style.leafLight if v < 0 else style.leaf
    return tile


def heartTile(style):
    n = style.size
    tile = floorTile(style)
    r = n * 0.245
    ly = n * 0.36
    lx1 = n * 0.5 - n * 0.205
    lx2 = n * 0.5 + n * 0.205
    tipY = n * 0.92

    def inside(px, py):
        if math.hypot(px - lx1, py - ly) <= r or math.hypot(px - lx2, py - ly) <= r:
            return True
        if py < ly:
            return False
        # Below the lobes: a V whose sides are tangent-ish to them.
        span = (tipY - py) / (tipY - ly) * (n * 0.5 - (lx1 - r) - n * 0.02)
        return abs(px - n * 0.5) <= span

    _shadeByNormal(style, tile, inside, (n * 0.5, n * 0.5), n * 0.5, style.heartColours)
    return tile


def gateTiles(style):
    """Both halves of the exit gate, drawn as one picture and cut in two."""
    n = style.size
    width = 2 * n
    picture = raster.blank(width, n, style.floor)
    frame = style.gateFrame
    square = style.gateSquare
    for y in range(n):
        for x in range(width):
            onFrame = x < frame or x >= width - frame or y < frame or y >= n - frame
            if onFrame:
                outer = x < frame or y < frame
                colour = style.gateLight if outer else style.gateDark
                if (x < frame and y >= n - frame) or (x >= width - frame and y < frame):
                    colour = style.gateMid
                picture[y][x] = colour
            else:
                qx = (x - frame) // square
                qy = (y - frame) // square
                picture[y][x] = style.gateChecks[(qx + qy) % 2]
    for x, y in style.gateSparkles:
        picture[y][x] = style.gateSparkle
    left = [row[:n] for row in picture]
    right = [row[n:] for row in picture]
    return left, right


def discTile(style, colour, radius, shine=None):
    n = style.size
    tile = floorTile(style)
    c = n / 2.0
    for y in range(n):
        for x in range(n):
            if math.hypot(x + 0.5 - c, y + 0.5 - c) <= radius:
                tile[y][x] = colour
    if shine:
        for x, y in shine:
            tile[y][x] = style.contrastShine
    return tile


def starTile(style, colour, points, outer, inner, rotation=-math.pi / 2):
    n = style.size
    tile = floorTile(style)
    c = n / 2.0
    polygon = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = rotation + k * math.pi / points
        polygon.append((c + r * math.cos(a), c + 0.7 + r * math.sin(a)))
    for y in range(n):
        for x in range(n):
            if _insidePolygon(x + 0.5, y + 0.5, polygon):
                tile[y][x] = colour
    return tile


def _insidePolygon(px, py, polygon):
    inside = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        xi, yi = polygon[i]
        xj, yj = polygon[j]
        if (yi > py) != (yj > py):
            cross = xi + (py - yi) * (xj - xi) / (yj - yi)
            if px < cross:
                inside = not inside
        j = i
    return inside


# ---------------------------------------------------------------- assembly


def buildSlots(style):
    slots = [None] * 31
    slots[0] = floorTile(style)
    for slot, edges in WALL_EDGES.items():
        slots[slot] = wallTile(style, edges)
    for d in (UP, DOWN, LEFT, RIGHT):
        slots[8 + d] = head(style, d)
        slots[12 + d] = straightBody(style, d)
        slots[16 + d] = tail(style, d)
    for slot, edges in CORNER_EDGES.items():
        slots[slot] = cornerBody(style, edges)
    items = style.items(style)
    for slot in range(24, 29):
        slots[slot] = items[slot]
    slots[29], slots[30] = gateTiles(style)
    for slot, tile in enumerate(slots):
        assert tile is not None and len(tile) == style.size, slot
        assert all(len(row) == style.size for row in tile), slot
    return slots


def sheetFromSlots(slots, size, gapColour):
    width = 31 * size + 30
    sheet = raster.blank(width, size, gapColour)
    for cell in range(31):
        raster.paste(sheet, slots[SLOT_OF_CELL[cell]], cell * (size + 1), 0)
    return sheet


def slotsFromSheet(sheet, size):
    """Cut a sheet the way the game does; used to check the layout round-trips."""
    slots = [None] * 31
    for cell in range(31):
        left = cell * (size + 1)
        slots[SLOT_OF_CELL[cell]] = [row[left:left + size] for row in sheet[:size]]
    return slots


def _edgePixels(tile, floor, edge):
    n = len(tile)
    points = {TOP: [(i, 0) for i in range(n)], BOTTOM: [(i, n - 1) for i in range(n)],
              EDGE_LEFT: [(0, i) for i in range(n)], EDGE_RIGHT: [(n - 1, i) for i in range(n)]}
    return tuple(i for i, (x, y) in enumerate(points[edge]) if tile[y][x] != floor[y][x])


def checkSnakeJoins(style, slots):
    """Every body piece must meet its neighbours on exactly the band's pixels.

    Straight pieces touch both edges along their axis, corners exactly their two
    edges, a tail only the edge towards the body, a head at least the edge
    behind it; nothing else of the snake may reach an edge it does not join.
    """
    n = style.size
    width = len(style.bandProfile)
    band = tuple(range((n - width) // 2, (n - width) // 2 + width))
    floor = floorTile(style)
    behind = {UP: BOTTOM, DOWN: TOP, LEFT: EDGE_RIGHT, RIGHT: EDGE_LEFT}
    ahead = {UP: TOP, DOWN: BOTTOM, LEFT: EDGE_LEFT, RIGHT: EDGE_RIGHT}
    allEdges = (TOP, BOTTOM, EDGE_LEFT, EDGE_RIGHT)
    expected = {}
    for d in (UP, DOWN, LEFT, RIGHT):
        expected[12 + d] = {behind[d], ahead[d]}
        expected[16 + d] = {ahead[d]}
    expected.update(CORNER_EDGES)
    for slot, joined in expected.items():
        for edge in allEdges:
            got = _edgePixels(slots[slot], floor, edge)
            want = band if edge in joined else ()
            assert got == want, (style.name, slot, edge, got, want)
    for d in (UP, DOWN, LEFT, RIGHT):
        got = _edgePixels(slots[8 + d], floor, behind[d])
        assert got == band, (style.name, 8 + d, got, band)
