"""Small writers for the picture formats Zarn ships: BMP, PNG and GIF.

Images are lists of rows; a row is a list of (r, g, b) tuples (BMP, PNG) or of
palette indexes (GIF). Everything here is deterministic: the same picture gives
the same bytes, so the committed files only change when the art does.
"""

import os
import struct
import zlib


def writeAtomically(path, data):
    """Write the whole file next to its place, then move it there."""
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def bmpBytes(image):
    """A 24-bit uncompressed bottom-up Windows bitmap."""
    height = len(image)
    width = len(image[0])
    rowSize = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(image):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (rowSize - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def _pngChunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pngBytes(image):
    """An 8-bit PNG: RGB, or RGBA when the pixels are (r, g, b, a)."""
    height = len(image)
    width = len(image[0])
    channels = len(image[0][0])
    assert channels in (3, 4)
    raw = bytearray()
    for row in image:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + _pngChunk(b"IHDR", ihdr)
        + _pngChunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + _pngChunk(b"IEND", b"")
    )


def _lzwEncode(indices, minCodeSize):
    """GIF flavour of LZW: variable code width up to 12 bits, LSB-first packing."""
    clearCode = 1 << minCodeSize
    endCode = clearCode + 1
    out = bytearray()
    bitBuffer = 0
    bitCount = 0

    def emit(code, width):
        nonlocal bitBuffer, bitCount
        bitBuffer |= code << bitCount
        bitCount += width
        while bitCount >= 8:
            out.append(bitBuffer & 0xFF)
            bitBuffer >>= 8
            bitCount -= 8

    codeSize = minCodeSize + 1
    table = {}
    nextCode = endCode + 1
    emit(clearCode, codeSize)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        found = table.get(key)
        if found is not None:
            prefix = found
            continue
        emit(prefix, codeSize)
        if nextCode < 4096:
            table[key] = nextCode
            nextCode += 1
            # The decoder widens its codes one entry later than we add them.
            if nextCode > (1 << codeSize) and codeSize < 12:
                codeSize += 1
        else:
            emit(clearCode, codeSize)
            table = {}
            nextCode = endCode + 1
            codeSize = minCodeSize + 1
        prefix = k
    emit(prefix, codeSize)
    emit(endCode, codeSize)
    if bitCount:
        out.append(bitBuffer & 0xFF)
    return bytes(out)


def gifBytes(frames, palette, delayCentiseconds):
    """An animated GIF89a with one global palette, played once.

    No looping application extension is written, so viewers show the frames
    a single time and stop on the last one.
    """
    height = len(frames[0])
    width = len(frames[0][0])
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    paletteSize = 1 << bits
    colours = list(palette) + [(0, 0, 0)] * (paletteSize - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in colours:
        data += bytes((r, g, b))
    minCodeSize = max(2, bits)
    for frame in frames:
        # Graphic control: disposal "leave in place", no transparency.
        data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x04, delayCentiseconds, 0, 0)
        data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
        flat = [index for row in frame for index in row]
        encoded = _lzwEncode(flat, minCodeSize)
        data.append(minCodeSize)
        for start in range(0, len(encoded), 255):
            block = encoded[start : start + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    return bytes(data)
