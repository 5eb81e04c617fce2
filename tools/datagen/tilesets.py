"""The three shipped tile sets: the 9-pixel default, a 16-pixel one, a high-contrast one."""

import math

import tiles
from tiles import Style

# ---------------------------------------------------------------- shared colours

FLOOR = (18, 24, 22)
FLOOR_DOT = (36, 50, 42)

STONE = dict(wallLight=(206, 212, 226), wallMid=(132, 142, 170), wallDark=(66, 72, 100),
             wallSpeckleColour=(112, 122, 150))

SNAKE_OUTLINE = (20, 84, 30)
SNAKE_DARK = (34, 118, 44)
SNAKE_MID = (64, 170, 62)
SNAKE_LIGHT = (150, 222, 98)
SNAKE_MARK = (22, 86, 30)
EYE = (255, 236, 70)
PUPIL = (0, 0, 0)
TONGUE = (236, 36, 52)

GOLD = dict(gateLight=(255, 226, 110), gateMid=(228, 170, 40), gateDark=(150, 96, 12),
            gateSparkle=(255, 255, 255))

APPLE = ((140, 12, 22), (212, 30, 34), (246, 86, 70), (255, 200, 190))
HEART = ((170, 18, 96), (232, 62, 150), (255, 128, 196), (255, 222, 240))

# ---------------------------------------------------------------- 9 pixels

HEAD9 = [
    "....t....",
    "..ooooo..",
    ".oEmmmEo.",
    "oEkmlmkEo",
    "ommmlmmmo",
    "ommmlmmmo",
    ".ommlmmo.",
    "..omlmo..",
    "..omlmo..",
]

FOOD9 = [
    ".....g...",
    "....bgg..",
    ".rr.b.rr.",
    "rhrrrrrrr",
    "rhrrrrrrd",
    "rrrrrrrrd",
    "rrrrrrrrd",
    ".rrrrrrd.",
    "..rr.dd..",
]

SCISSORS9 = [
    "s.......s",
    ".s.....s.",
    "..s...s..",
    "...s.s...",
    "....S....",
    "...y.y...",
    ".yyy.yyy.",
    "y..y.y..y",
    ".yy...yy.",
]

HEART9 = [
    ".........",
    ".pp...pp.",
    "phpp.pppp",
    "phppppppp",
    "pppppppdp",
    ".ppppppd.",
    "..ppppd..",
    "...ppd...",
    "....d....",
]

SKULL9 = [
    "..wwwww..",
    ".wwwwwww.",
    "wwwwwwwww",
    "wkkwwwkkw",
    "wkkwwwkkw",
    "wwwwkwwww",
    ".wwwwwww.",
    "..wkwkw..",
    "..wwwww..",
]

GEM9 = [
    "........h",
    "..hcccb..",
    ".hccccbb.",
    "ccccccbbb",
    ".ccccbbb.",
    "..cccbb..",
    "...ccb...",
    "....b....",
    ".........",
]

ITEM_PALETTE = {
    "r": APPLE[1], "d": APPLE[0], "h": APPLE[3], "b": (112, 70, 28), "g": (86, 200, 64),
    "s": (228, 232, 240), "S": (150, 156, 172), "y": (255, 164, 24),
    "p": HEART[1], "w": (242, 240, 228), "k": (0, 0, 0), "G": (156, 154, 146),
    "c": (96, 214, 255), "B": (36, 96, 224),
}


def _palette(**overrides):
    palette = dict(ITEM_PALETTE)
    palette.update(overrides)
    return palette


def items9(style):
    return {
        24: tiles.mapTile(style, FOOD9, _palette()),
        25: tiles.mapTile(style, SCISSORS9, _palette()),
        26: tiles.mapTile(style, HEART9, _palette(h=HEART[3], d=HEART[0])),
        27: tiles.mapTile(style, SKULL9, _palette(g=ITEM_PALETTE["G"]), autoShade=("w", "g")),
        28: tiles.mapTile(style, GEM9, _palette(h=(236, 252, 255), b=ITEM_PALETTE["B"])),
    }


CLASSIC9 = Style(
    name="zarn9", size=9, floor=FLOOR, floorDot=FLOOR_DOT, floorDots=[(0, 0)],
    wallHalf=3.5, wallSpeckle=False, **STONE,
    bandProfile=[SNAKE_OUTLINE, SNAKE_MID, SNAKE_LIGHT, SNAKE_MID, SNAKE_OUTLINE],
    bodyMarks=None, tailGap=1, tailCurve=0.9,
    headMap=HEAD9,
    headPalette={"o": SNAKE_OUTLINE, "m": SNAKE_MID, "l": SNAKE_LIGHT, "E": EYE, "k": PUPIL, "t": TONGUE},
    items=items9,
    gateFrame=1, gateSquare=2, gateChecks=((244, 244, 244), (24, 24, 24)), gateSparkles=[],
    **GOLD,
)

# ---------------------------------------------------------------- 16 pixels

HEAD16 = [
    "......t..t......",
    ".......tt.......",
    ".......tt.......",
    ".....oooooo.....",
    "....odmmmmdo....",
    "...odmmllmmdo...",
    "..odEEmllmEEdo..",
    "..odEPmllmPEdo..",
    "..odmmmllmmmdo..",
    "..odmmmllmmmdo..",
    "..odmmmllmmmdo..",
    "...odmmllmmdo...",
    "...odmmllmmdo...",
    "....odmllmdo....",
    "....odmllmdo....",
    "....odmllmdo....",
]

SCISSORS16 = [
    "ss............ss",
    ".ss..........ss.",
    "..ss........ss..",
    "...ss......ss...",
    "....ss....ss....",
    ".....ss..ss.....",
    "......sSSs......",
    ".......SS.......",
    "......y..y......",
    ".....yy..yy.....",
    "..yyyy....yyyy..",
    ".yy..yy..yy..yy.",
    ".y....y..y....y.",
    ".yy..yy..yy..yy.",
    "..yyyy....yyyy..",
    "................",
]

SKULL16 = [
    "................",
    ".....wwwwww.....",
    "...wwwwwwwwww...",
    "..wwwwwwwwwwww..",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwkkkwwwwkkkww.",
    ".wkkkkkwwkkkkkw.",
    ".wkkkkwwwwkkkkw.",
    ".wwkkwwkkwwkkww.",
    "..wwwwwkkwwwww..",
    "...wwwwwwwwww...",
    "....wwkwwkww....",
    "....wwwwwwww....",
    ".....wwwwww.....",
    "................",
]

GEM16 = [
    "..............h.",
    ".............hwh",
    "....hhcccccB..h.",
    "...hcchcccBBB...",
    "..hccchcccBBBB..",
    ".cccccccccBBBBB.",
    "..ccccccccBBBB..",
    "...cccccccBBB...",
    "....ccccccBB....",
    ".....cccccB.....",
    "......ccccB.....",
    ".......ccB......",
    "........c.......",
    "................",
    "................",
    "................",
]


def items16(style):
    return {
        24: tiles.appleTile(style),
        25: tiles.mapTile(style, SCISSORS16, _palette()),
        26: tiles.heartTile(style),
        27: tiles.mapTile(style, SKULL16, _palette(g=ITEM_PALETTE["G"]), autoShade=("w", "g")),
        28: tiles.mapTile(style, GEM16, _palette(h=(236, 252, 255), w=(255, 255, 255),
                                                 B=ITEM_PALETTE["B"])),
    }


CLASSIC16 = Style(
    name="zarn16", size=16, floor=FLOOR, floorDot=FLOOR_DOT, floorDots=[(0, 0)],
    wallHalf=6.0, wallSpeckle=True, **STONE,
    bandProfile=[SNAKE_OUTLINE, SNAKE_DARK, SNAKE_MID, SNAKE_LIGHT, SNAKE_LIGHT, SNAKE_MID,
                 SNAKE_DARK, SNAKE_OUTLINE],
    bodyMarks=dict(columns={3, 4}, period=8, start=2, length=3, colour=SNAKE_MARK),
    tailGap=1, tailCurve=0.85,
    headMap=HEAD16,
    headPalette={"o": SNAKE_OUTLINE, "d": SNAKE_DARK, "m": SNAKE_MID, "l": SNAKE_LIGHT,
                 "E": EYE, "P": PUPIL, "t": TONGUE},
    items=items16,
    appleColours=APPLE, heartColours=HEART, stem=(112, 70, 28), leaf=(56, 160, 44),
    leafLight=(120, 220, 80),
    gateFrame=2, gateSquare=3, gateChecks=((244, 244, 244), (24, 24, 24)), gateSparkles=[],
    **GOLD,
)

# ---------------------------------------------------------------- high contrast, 12 pixels

HEAD12 = [
    ".....tt.....",
    ".....tt.....",
    "...oooooo...",
    "..oyyYYyyo..",
    ".oWWyYYyWWo.",
    ".oWKyYYyKWo.",
    ".oyyyYYyyyo.",
    ".oyyyYYyyyo.",
    "..oyyYYyyo..",
    "...oyYYyo...",
    "...oyYYyo...",
    "...oyYYyo...",
]

SKULL12 = [
    "...wwwwww...",
    ".wwwwwwwwww.",
    "wwwwwwwwwwww",
    "wwkkkwwkkkww",
    "wwkkkwwkkkww",
    "wwkkwwwwkkww",
    ".wwwwkkwwww.",
    "..wwwwwwww..",
    "..wkwkkwkw..",
    "..wwwwwwww..",
    "...wwwwww...",
    "............",
]

C_FLOOR = (0, 0, 0)
C_YELLOW = (255, 230, 0)
C_YELLOW_LIGHT = (255, 250, 170)
C_ORANGE = (190, 96, 0)


def itemsContrast(style):
    n = style.size
    c = n / 2.0
    food = tiles.discTile(style, (255, 64, 32), 4.6)
    # Shortener: a ring with a minus inside, so it reads as "less".
    shot = tiles.floorTile(style)
    for y in range(n):
        for x in range(n):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            bar = abs(y + 0.5 - c) <= 1.0 and abs(x + 0.5 - c) <= 3.0
            if 4.0 <= r <= 5.6 or bar:
                shot[y][x] = (255, 64, 255)
    life = tiles.floorTile(style)
    for y in range(n):
        for x in range(n):
            dx = abs(x + 0.5 - c)
            dy = abs(y + 0.5 - c)
            if (dx <= 1.5 and dy <= 5.0) or (dy <= 1.5 and dx <= 5.0):
                life[y][x] = (48, 255, 64)
    death = tiles.mapTile(style, SKULL12, {"w": (255, 255, 255), "k": (255, 0, 0)})
    drug = tiles.starTile(style, (0, 220, 255), 5, 6.2, 2.7)
    return {24: food, 25: shot, 26: life, 27: death, 28: drug}


CONTRAST12 = Style(
    name="zarncontrast", size=12, floor=C_FLOOR, floorDot=(56, 56, 56), floorDots=[(0, 0)],
    wallHalf=4.5, wallSpeckle=False,
    wallLight=(255, 255, 255), wallMid=(200, 200, 200), wallDark=(120, 120, 120),
    wallSpeckleColour=(200, 200, 200),
    bandProfile=[C_ORANGE, C_YELLOW, C_YELLOW_LIGHT, C_YELLOW_LIGHT, C_YELLOW, C_ORANGE],
    bodyMarks=None, tailGap=1, tailCurve=1.0,
    headMap=HEAD12,
    headPalette={"o": C_ORANGE, "y": C_YELLOW, "Y": C_YELLOW_LIGHT, "W": (255, 255, 255),
                 "K": (0, 0, 0), "t": (255, 0, 0)},
    items=itemsContrast, contrastShine=(255, 255, 255),
    gateFrame=1, gateSquare=2, gateChecks=((255, 255, 255), (0, 0, 180)), gateSparkles=[],
    gateLight=(0, 255, 255), gateMid=(0, 200, 200), gateDark=(0, 150, 150),
    gateSparkle=(255, 255, 255),
)

ALL = [CLASSIC9, CLASSIC16, CONTRAST12]
