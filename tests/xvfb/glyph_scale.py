#!/usr/bin/env python3
"""Checks that a text drawn at a higher DPI was drawn with a font of the scaled size, not with the
small font, nor as a stretched picture of it.

usage: glyph_scale.py <reference> <x> <y> <w> <h> <picture> <x> <y> <w> <h> <scale>

Both rectangles hold the same text: the reference one drawn at 96 DPI, the other at <scale> times
that. The ink is every pixel clearly darker than the rectangle's most common (background) grey;
its height, from the topmost to the lowest inked row, must be <scale> times the reference's,
within 1.5 pixels of rounding on each side (a 96 DPI font keeps its height). Its half-tones, the
inked pixels between a quarter and three quarters of the way from the background to the darkest
ink, must not make up a larger share than at 96 DPI by more than 5 points: a picture stretched to
the size blurs every edge into half-tones, a font drawn at the size keeps them as sharp as the
small one. Prints the figures; exit code 1 when the text is not drawn at the scaled size.
"""

import collections
import subprocess
import sys


def greys(picture, x, y, width, height):
    text = subprocess.run(
        ["convert", picture, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-colorspace",
         "Gray", "-depth", "8", "txt:-"], check=True, capture_output=True, text=True).stdout
    result = {}
    for line in text.splitlines()[1:]:
        place, rest = line.split(":", 1)
        column, row = (int(v) for v in place.split(","))
        result[(column, row)] = int(float(rest.split("(", 1)[1].split(")", 1)[0].split(",")[0]))
    return result


def measure(picture, x, y, width, height):
    values = greys(picture, x, y, width, height)
    background = collections.Counter(values.values()).most_common(1)[0][0]
    ink = {place: grey for place, grey in values.items() if background - grey > 24}
    if not ink:
        return None
    darkest = min(ink.values())
    rows = [row for _, row in ink]
    span = max(background - darkest, 1)
    half_tones = sum(1 for grey in ink.values() if 0.25 < (background - grey) / span < 0.75)
    return max(rows) - min(rows) + 1, half_tones / len(ink)


def main(argv):
    if len(argv) != 12:
        print(__doc__, file=sys.stderr)
        return 2
    reference = measure(argv[1], *(int(v) for v in argv[2:6]))
    scaled = measure(argv[6], *(int(v) for v in argv[7:11]))
    scale = float(argv[11])
    if reference is None or scaled is None:
        print("FAILED: no text in %s" % (argv[1] if reference is None else argv[6]),
              file=sys.stderr)
        return 1
    (height, half_tones), (scaled_height, scaled_half_tones) = reference, scaled
    print(f"text height {height} px at 96 DPI, {scaled_height} px at x{scale:g} "
          f"(expected {height * scale:g}); half-tones {half_tones:.0%} and {scaled_half_tones:.0%}")
    problems = []
    if abs(scaled_height - height * scale) > 1.5:
        problems.append(f"the text is {scaled_height} px high, not {height * scale:g}")
    if scaled_half_tones > half_tones + 0.05:
        problems.append(f"{scaled_half_tones:.0%} half-tones against {half_tones:.0%}: blurred")
    for problem in problems:
        print(f"FAILED: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
