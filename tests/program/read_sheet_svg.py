#!/usr/bin/python3
"""Reads a chart sheet in SVG back with an XML parser.

    read_sheet_svg.py FILE CENTRE_X CENTRE_Y DOT_RADIUS

Prints the page size ("page WIDTH HEIGHT", with their units), then one line
"line LONGITUDE" for every straight line that starts on the circle of the
points' true positions (a point's leader to its symbol): the longitude of
its start, degrees, 0 Aries at the left of the centre, counter-clockwise
(y grows downwards).
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def main():
    path, cx, cy, radius = sys.argv[1], *map(float, sys.argv[2:5])
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg":
        sys.exit("not an SVG document: " + root.tag)
    print("page", root.get("width"), root.get("height"))
    line = re.compile(r"^\s*M\s+(\S+)\s+(\S+)\s+L\s+(\S+)\s+(\S+)\s*$")
    for element in root.iter(SVG + "path"):
        m = line.match(element.get("d", ""))
        if not m:
            continue
        x, y = float(m.group(1)), float(m.group(2))
        if abs(math.hypot(x - cx, y - cy) - radius) > 0.01:
            continue
        longitude = math.degrees(math.atan2(y - cy, cx - x)) % 360
        print("line %.6f" % longitude)


main()
