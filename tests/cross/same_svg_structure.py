#!/usr/bin/env python3
"""Whether two SVG pictures of the program, one from each platform, have the
same structure: the same elements in the same order, each with the same
attributes (the frame's rectangle, the curve's and markers' polylines and
circles, colours and pen widths, to the last digit) and the same text.

Three things may differ, as they follow the fonts of the machine that drew
the picture: where a text sits (its x and y, laid out with that machine's font
metrics); the fallback fonts named behind the window's own font in a text's
font-family (each platform names the families it draws with); and the
font-family of a group, the painter's default (the platform's user-interface
font), which no text of the program is drawn in: each text names its own.

  tests/cross/same_svg_structure.py EXPECTED.svg ACTUAL.svg
Exit status 0 when the structure is the same; otherwise 1, and the first
difference on standard output.
"""
import sys
import xml.etree.ElementTree as ET

FOLLOW_FONTS = {"text": {"x", "y"}}


def first_family(value):
    return value.split(",")[0].strip()


def compared_attributes(element):
    tag = element.tag.rsplit("}", 1)[-1]
    free = FOLLOW_FONTS.get(tag, set())
    attributes = {}
    for name, value in element.attrib.items():
        if name in free or (name == "font-family" and tag != "text"):
            continue
        attributes[name] = first_family(value) if name == "font-family" else value
    return tag, attributes, (element.text or "").strip()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    expected = list(ET.parse(sys.argv[1]).getroot().iter())
    actual = list(ET.parse(sys.argv[2]).getroot().iter())
    texts = 0
    for index, (e, a) in enumerate(zip(expected, actual)):
        want, got = compared_attributes(e), compared_attributes(a)
        if want != got:
            print(f"element {index + 1} differs:\n  expected {want}\n  actual   {got}")
            return 1
        texts += want[0] == "text"
    if len(expected) != len(actual):
        print(f"{len(expected)} elements expected, {len(actual)} found")
        return 1
    if len(expected) < 10 or texts == 0:
        print(f"only {len(expected)} elements and {texts} texts: not a picture of the program")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
