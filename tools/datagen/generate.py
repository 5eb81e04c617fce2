#!/usr/bin/env python3
"""Writes Zarn's data files: tile sheets, sounds, the side-panel animation, the about picture, the icons.

Run by hand from the repository root (or anywhere):

    python3 tools/datagen/generate.py [--data DIR] [--preview DIR]

The output is committed; it depends on nothing but this code, so running it
again gives the same bytes. The help document is written by hand and is not
touched here.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import about  # noqa: E402
import animation  # noqa: E402
import icons  # noqa: E402
import imageformats  # noqa: E402
import preview  # noqa: E402
import sounds  # noqa: E402
import tiles  # noqa: E402
import tilesets  # noqa: E402

GAP = (0, 0, 0)


def writeTileSheets(dataDir, previewDir):
    for style in tilesets.ALL:
        slots = tiles.buildSlots(style)
        tiles.checkSnakeJoins(style, slots)
        sheet = tiles.sheetFromSlots(slots, style.size, GAP)
        assert len(sheet[0]) == 31 * style.size + 30 and len(sheet) == style.size
        assert tiles.slotsFromSheet(sheet, style.size) == slots
        imageformats.writeAtomically(os.path.join(dataDir, style.name + ".bmp"),
                                     imageformats.bmpBytes(sheet))
        if previewDir:
            imageformats.writeAtomically(
                os.path.join(previewDir, style.name + "-slots.png"),
                imageformats.pngBytes(preview.contactSheet(slots, style.size)))
            imageformats.writeAtomically(
                os.path.join(previewDir, style.name + "-field.png"),
                imageformats.pngBytes(preview.sampleField(slots, style.size, zoom=max(2, 48 // style.size))))


# Longest each cue may last, in seconds: most of them block the game while they sound.
SOUND_LIMITS = {
    "Begin.Wav": 0.45, "Step.Wav": 0.035, "Long.Wav": 0.25, "Life.Wav": 0.25,
    "Shot.Wav": 0.25, "Drug.Wav": 0.25, "Death1.Wav": 0.8, "Death2.Wav": 0.8,
    "SSmex.Wav": 0.8, "Easy.Wav": 0.8, "BSmex.Wav": 1.6,
}


def writeSounds(dataDir):
    soundDir = os.path.join(dataDir, "Sounds")
    os.makedirs(soundDir, exist_ok=True)
    cues = sounds.ALL()
    assert sorted(name for name, _ in cues) == sorted(SOUND_LIMITS)
    for name, samples in cues:
        seconds = len(samples) / float(sounds.RATE)
        assert seconds < SOUND_LIMITS[name], (name, seconds)
        assert max(abs(s) for s in samples) < 1.0, name
        imageformats.writeAtomically(os.path.join(soundDir, name), sounds.wavBytes(samples))


def writeAnimation(dataDir, previewDir):
    frames, palette = animation.frames()
    assert len(frames) == 19
    assert all(len(f) == animation.HEIGHT and len(f[0]) == animation.WIDTH for f in frames)
    imageformats.writeAtomically(os.path.join(dataDir, "anim.gif"),
                                 imageformats.gifBytes(frames, palette, animation.DELAY))
    if previewDir:
        imageformats.writeAtomically(os.path.join(previewDir, "anim-strip.png"),
                                     imageformats.pngBytes(animation.strip(frames, palette)))


def writeAbout(dataDir):
    image = about.picture()
    assert len(image) == 145 and len(image[0]) == 120
    imageformats.writeAtomically(os.path.join(dataDir, "about.png"), imageformats.pngBytes(image))


def writeIcons(dataDir, previewDir):
    """zarn.png is the window's icon and the theme's 64-pixel one; icons/ holds the other sizes."""
    iconDir = os.path.join(dataDir, "icons")
    os.makedirs(iconDir, exist_ok=True)
    pictures = {}
    for size in icons.SIZES:
        pictures[size] = icons.raster(size)
        name = "zarn.png" if size == 64 else os.path.join("icons", "zarn-%d.png" % size)
        imageformats.writeAtomically(os.path.join(dataDir, name), imageformats.pngBytes(pictures[size]))
    imageformats.writeAtomically(os.path.join(iconDir, "zarn.svg"), icons.svgText().encode("utf-8"))
    if previewDir:
        imageformats.writeAtomically(os.path.join(previewDir, "icons.png"),
                                     imageformats.pngBytes(preview.iconSheet(pictures)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(HERE))
    parser.add_argument("--data", default=os.path.join(root, "data"))
    parser.add_argument("--preview", default="/tmp/datagen-preview",
                        help="folder for contact sheets ('' to skip)")
    parser.add_argument("--only", choices=["tiles", "sounds", "anim", "about", "icons"])
    args = parser.parse_args()
    os.makedirs(args.data, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    if args.only in (None, "tiles"):
        writeTileSheets(args.data, args.preview)
    if args.only in (None, "sounds"):
        writeSounds(args.data)
    if args.only in (None, "anim"):
        writeAnimation(args.data, args.preview)
    if args.only in (None, "about"):
        writeAbout(args.data)
    if args.only in (None, "icons"):
        writeIcons(args.data, args.preview)


if __name__ == "__main__":
    main()
