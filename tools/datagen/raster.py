"""Tiny raster helpers: images are lists of rows of (r, g, b) tuples."""


def blank(width, height, colour):
    return [[colour] * width for _ in range(height)]


def copy(image):
    return [list(row) for row in image]


def flipVertical(image):
    return [list(row) for row in reversed(image)]


def flipHorizontal(image):
    return [list(reversed(row)) for row in image]


def transpose(image):
    return [list(column) for column in zip(*image)]


def rotateClockwise(image):
    return flipHorizontal(transpose(image))


def rotateCounterClockwise(image):
    return flipVertical(transpose(image))


def fromMap(rows, palette, background):
    """Paint a character map over a background picture; '.' keeps the background."""
    image = copy(background)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                image[y][x] = palette[ch]
    return image


def paste(target, source, left, top):
    for y, row in enumerate(source):
        for x, colour in enumerate(row):
            ty = top + y
            tx = left + x
            if 0 <= ty < len(target) and 0 <= tx < len(target[0]):
                target[ty][tx] = colour


def scale(image, factor):
    out = []
    for row in image:
        wide = [colour for colour in row for _ in range(factor)]
        for _ in range(factor):
            out.append(list(wide))
    return out


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# A 3x5 font for the contact sheets: digits and a few letters.
_GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "c": ["...", "###", "#..", "#..", "###"],
    "s": ["...", "###", "##.", "..#", "###"],
    " ": ["...", "...", "...", "...", "..."],
    ":": ["...", ".#.", "...", ".#.", "..."],
}


def drawText(image, text, left, top, colour, size=1):
    x = left
    for ch in text:
        glyph = _GLYPHS.get(ch, _GLYPHS[" "])
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    for dy in range(size):
                        for dx in range(size):
                            py = top + gy * size + dy
                            px = x + gx * size + dx
                            if 0 <= py < len(image) and 0 <= px < len(image[0]):
                                image[py][px] = colour
        x += 4 * size
