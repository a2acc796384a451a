"""Writes a read-back window image as a PNG file, with the standard library only."""

import struct
import zlib


def _chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, image):
    """Saves an xclient.Image (0x00RRGGBB little-endian words) as 8-bit RGB."""
    pixels = image.width * image.height
    rgb = bytearray(pixels * 3)
    rgb[0::3] = image.data[2::4]
    rgb[1::3] = image.data[1::4]
    rgb[2::3] = image.data[0::4]
    stride = image.width * 3
    # Each row starts with its filter type, 0: stored as it is.
    rows = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(_chunk(b"IEND", b""))
