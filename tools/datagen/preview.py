"""Preview pictures for checking the art by eye; not shipped.

A contact sheet shows every slot enlarged with its slot and sheet-cell number;
a small made-up field puts the tiles together the way the game does, so seams
between body pieces, corners and walls show up at once.
"""

import raster
import tiles

LABEL = (255, 255, 255)
BACK = (70, 70, 80)

DIRECTION_STEP = {tiles.UP: (0, -1), tiles.DOWN: (0, 1), tiles.LEFT: (-1, 0), tiles.RIGHT: (1, 0)}
EDGE_OF_STEP = {(0, -1): tiles.TOP, (0, 1): tiles.BOTTOM, (-1, 0): tiles.EDGE_LEFT,
                (1, 0): tiles.EDGE_RIGHT}


def contactSheet(slots, size, zoom=4):
    cell = size * zoom
    columns = 8
    pad = 14
    rows = (31 + columns - 1) // columns
    width = columns * (cell + pad) + pad
    height = rows * (cell + pad + 8) + pad
    sheet = raster.blank(width, height, BACK)
    cellOfSlot = {slot: cell_ for cell_, slot in enumerate(tiles.SLOT_OF_CELL)}
    for slot in range(31):
        col = slot % columns
        row = slot // columns
        left = pad + col * (cell + pad)
        top = pad + row * (cell + pad + 8)
        raster.paste(sheet, raster.scale(slots[slot], zoom), left, top + 8)
        raster.drawText(sheet, "s%d c%d" % (slot, cellOfSlot[slot]), left, top, LABEL)
    return sheet


def _snakeTiles(cells):
    """Tile slot for each snake cell, head first, the way the board picks them."""
    result = []
    last = len(cells) - 1
    for i, (x, y) in enumerate(cells):
        if i == 0:
            step = (x - cells[1][0], y - cells[1][1])
            direction = [d for d, s in DIRECTION_STEP.items() if s == step][0]
            result.append(8 + direction)
            continue
        toward = (cells[i - 1][0] - x, cells[i - 1][1] - y)
        if i == last:
            direction = [d for d, s in DIRECTION_STEP.items() if s == toward][0]
            result.append(16 + direction)
            continue
        back = (cells[i + 1][0] - x, cells[i + 1][1] - y)
        if toward[0] == -back[0] and toward[1] == -back[1]:
            direction = [d for d, s in DIRECTION_STEP.items() if s == toward][0]
            result.append(12 + direction)
        else:
            edges = {EDGE_OF_STEP[toward], EDGE_OF_STEP[back]}
            result.append([s for s, e in tiles.CORNER_EDGES.items() if e == edges][0])
    return result


def _walk(start, moves):
    """Cells from the tail along the moves; returned head first."""
    x, y = start
    cells = [(x, y)]
    for direction, count in moves:
        dx, dy = DIRECTION_STEP[direction]
        for _ in range(count):
            x += dx
            y += dy
            cells.append((x, y))
    return list(reversed(cells))


def sampleField(slots, size, zoom=3):
    cellsWide = 18
    grid = [[0] * cellsWide for _ in range(cellsWide)]
    last = cellsWide - 1
    for r in range(cellsWide):
        for c in range(cellsWide):
            if c in (0, last):
                grid[r][c] = 2
            if r in (0, last):
                grid[r][c] = 1
    grid[0][0], grid[last][0], grid[0][last], grid[last][last] = 5, 4, 7, 6
    # A pen like level 6 with a gap, plus a wall ending on the border with a junction.
    for c in range(2, 8):
        grid[2][c] = 1
    for r in range(3, 6):
        grid[r][2] = 2
        grid[r][7] = 2
    grid[2][2], grid[2][7] = 5, 7
    grid[6][2], grid[6][7] = 4, 6
    grid[6][3] = 1
    grid[6][6] = 1
    for c in range(11, last):
        grid[9][c] = 1
    grid[9][last] = 3
    grid[9][11] = 3
    for r in range(10, 13):
        grid[r][11] = 2
    items = {(4, 4): 24, (2, 8): 25, (15, 6): 26, (9, 5): 27, (5, 15): 28}
    for (c, r), slot in items.items():
        grid[r][c] = slot
    grid[3][11], grid[3][12] = 29, 30
    moves = [(tiles.UP, 3), (tiles.RIGHT, 4), (tiles.DOWN, 2), (tiles.RIGHT, 3),
             (tiles.UP, 4), (tiles.LEFT, 6), (tiles.UP, 2), (tiles.RIGHT, 2)]
    snakes = [_walk((3, 15), [(tiles.UP, 3), (tiles.RIGHT, 3), (tiles.UP, 2), (tiles.LEFT, 2),
                              (tiles.UP, 1), (tiles.RIGHT, 5), (tiles.DOWN, 5)]),
              _walk((15, 11), [(tiles.DOWN, 3), (tiles.LEFT, 3), (tiles.UP, 1)]),
              _walk((11, 16), [(tiles.UP, 1), (tiles.LEFT, 2)]),
              _walk((14, 2), [(tiles.LEFT, 1), (tiles.DOWN, 3)]),
              _walk((16, 1), [(tiles.DOWN, 3)]),
              _walk((10, 7), [(tiles.RIGHT, 4)])]
    for cells in snakes:
        for (c, r), slot in zip(cells, _snakeTiles(cells)):
            grid[r][c] = slot
    picture = raster.blank(cellsWide * size, cellsWide * size, (0, 0, 0))
    for r in range(cellsWide):
        for c in range(cellsWide):
            raster.paste(picture, slots[grid[r][c]], c * size, r * size)
    return raster.scale(picture, zoom)


def iconSheet(pictures, backgrounds=((242, 242, 242), (48, 48, 56))):
    """Every icon size at its own size, on a light and a dark panel, then 4x enlarged below 64."""
    sizes = sorted(pictures)
    pad = 8
    width = sum(sizes) + pad * (len(sizes) + 1)
    small = [s for s in sizes if s < 64]
    zoomed = sum(4 * s for s in small) + pad * (len(small) + 1)
    width = max(width, zoomed)
    band = max(sizes) + 2 * pad
    sheet = []
    for back in backgrounds:
        part = raster.blank(width, band + 4 * max(small) + pad, back)
        left = pad
        for size in sizes:
            _over(part, pictures[size], left, pad)
            left += size + pad
        left = pad
        for size in small:
            _over(part, [[p for p in row for _ in range(4)] for row in pictures[size] for _ in range(4)],
                  left, band)
            left += 4 * size + pad
        sheet += part
    return sheet


def _over(target, rgba, left, top):
    for y, row in enumerate(rgba):
        for x, (r, g, b, a) in enumerate(row):
            under = target[top + y][left + x]
            t = a / 255.0
            target[top + y][left + x] = raster.mix(under, (r, g, b), t)
