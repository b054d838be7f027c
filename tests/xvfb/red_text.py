#!/usr/bin/env python3
"""Counts the red pixels of a text on a screenshot: the tool's warning that the phone library does
not return is written in red (255, 0, 0), which nothing else on the window uses.

Usage: red_text.py <picture> <x> <y> <width> <height> [minimum count]

A pixel counts when its red channel is above 160 and both others below 100 (antialiased edges of
the glyphs blend with the grey face and fall outside). Prints the count; exit code 0 when it
reaches the minimum (default 40), 1 when not.
"""

import subprocess
import sys


def main(argv):
    if len(argv) not in (6, 7):
        print(__doc__.strip().splitlines()[4], file=sys.stderr)
        return 2
    picture = argv[1]
    x, y, width, height = (int(v) for v in argv[2:6])
    minimum = int(argv[6]) if len(argv) == 7 else 40
    text = subprocess.run(
        ["convert", picture, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
         "txt:-"], check=True, capture_output=True, text=True).stdout
    count = 0
    for line in text.splitlines()[1:]:
        # "x,y: (r,g,b...)  #RRGGBB  ..."
        values = line.split("(", 1)[1].split(")", 1)[0].split(",")
        r, g, b = (float(v) for v in values[:3])
        if r > 160 and g < 100 and b < 100:
            count += 1
    print(f"red pixels: {count}")
    return 0 if count >= minimum else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
