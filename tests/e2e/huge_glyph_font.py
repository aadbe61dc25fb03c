"""A small TrueType font whose glyphs are huge: an em of 16 units, and every printable ASCII
character one square outline of 21,000 units, reaching far beyond the em on every side (about
700 bytes). Made with fontTools (Debian's python3-fonttools).

    huge_glyph_font.py PATH    writes the font to PATH
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 16
LOW, HIGH = -10000, 11000   # the square's corners, in font units


def write(path):
    square = TTGlyphPen(None)
    square.moveTo((LOW, LOW))
    square.lineTo((LOW, HIGH))
    square.lineTo((HIGH, HIGH))
    square.lineTo((HIGH, LOW))
    square.closePath()
    font = FontBuilder(UNITS_PER_EM, isTTF=True)
    font.setupGlyphOrder([".notdef", "square"])
    font.setupCharacterMap({c: "square" for c in range(32, 127)})
    font.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "square": square.glyph()})
    font.setupHorizontalMetrics({".notdef": (UNITS_PER_EM, 0), "square": (UNITS_PER_EM, LOW)})
    font.setupHorizontalHeader(ascent=12, descent=-4)
    font.setupOS2(sTypoAscender=12, sTypoDescender=-4, usWinAscent=12, usWinDescent=4)
    font.setupPost()
    font.save(path)


if __name__ == "__main__":
    write(sys.argv[1])
