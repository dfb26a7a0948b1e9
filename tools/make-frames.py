#!/usr/bin/python3
"""Draws the graphic frames that come with Picturon: for each frame eight JPEG pieces
(four corners, four edges) of a bevelled moulding, lit from the top left.

Edges are page-cell backgrounds that the browser repeats along the picture, so the top
and bottom pieces only vary from top to bottom and the side pieces only from left to
right. Run from the repository root: tools/make-frames.py (needs python3-pil).
"""
import os
from PIL import Image

WIDTH = 20  # moulding width in pixels
EDGE = 16   # length of an edge piece along the picture

# name: colours across the moulding, from the outer edge to the picture
FRAMES = {
    "Gold": [(92, 64, 8), (201, 156, 52), (250, 222, 130), (214, 170, 64), (150, 108, 24),
             (233, 196, 96), (120, 84, 16)],
    "Walnut": [(46, 26, 12), (104, 62, 30), (140, 88, 46), (118, 72, 36), (86, 50, 24),
               (128, 80, 42), (60, 34, 16)],
    "Silver": [(90, 94, 100), (180, 186, 194), (236, 240, 244), (196, 202, 210), (140, 146, 154),
               (214, 220, 226), (110, 114, 120)],
    "Slate": [(24, 30, 38), (58, 70, 84), (96, 112, 128), (70, 84, 100), (44, 54, 66),
              (84, 100, 116), (30, 38, 48)],
    "Ivory": [(150, 140, 118), (236, 228, 206), (252, 248, 236), (240, 232, 212), (206, 196, 172),
              (246, 240, 224), (170, 160, 136)],
}


def profile(stops, d):
    """Colour at distance d (0 .. WIDTH-1) from the outer edge."""
    t = d / (WIDTH - 1) * (len(stops) - 1)
    i = min(int(t), len(stops) - 2)
    f = t - i
    return tuple(round(a + (b - a) * f) for a, b in zip(stops[i], stops[i + 1]))


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour)


LIGHT, DARK = 1.12, 0.80  # top and left faces catch the light


def corner(stops, lit_x, lit_y):
    """A corner square; lit_x/lit_y tell whether its vertical/horizontal arm is lit."""
    image = Image.new("RGB", (WIDTH, WIDTH))
    for y in range(WIDTH):
        for x in range(WIDTH):
            dx = x if lit_x else WIDTH - 1 - x  # distance from the outer vertical side
            dy = y if lit_y else WIDTH - 1 - y  # distance from the outer horizontal side
            if dx < dy:  # on the vertical arm
                colour = shade(profile(stops, dx), LIGHT if lit_x else DARK)
            else:
                colour = shade(profile(stops, dy), LIGHT if lit_y else DARK)
            image.putpixel((x, y), colour)
    return image


def edge(stops, horizontal, outer_first, factor):
    size = (EDGE, WIDTH) if horizontal else (WIDTH, EDGE)
    image = Image.new("RGB", size)
    for y in range(size[1]):
        for x in range(size[0]):
            d = y if horizontal else x
            if not outer_first:
                d = WIDTH - 1 - d
            image.putpixel((x, y), shade(profile(stops, d), factor))
    return image


def main():
    root = os.path.join("resources", "Frames")
    for name, stops in FRAMES.items():
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        pieces = {
            "tl": corner(stops, True, True),
            "tr": corner(stops, False, True),
            "bl": corner(stops, True, False),
            "br": corner(stops, False, False),
            "tc": edge(stops, True, True, LIGHT),
            "bc": edge(stops, True, False, DARK),
            "ml": edge(stops, False, True, LIGHT),
            "mr": edge(stops, False, False, DARK),
        }
        for piece, image in pieces.items():
            image.save(os.path.join(folder, piece + ".jpg"), quality=92)


if __name__ == "__main__":
    main()
