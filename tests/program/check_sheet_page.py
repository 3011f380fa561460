#!/usr/bin/python3
"""Reads a chart sheet back as a reader of the page sees it, and says where
two of its texts cover each other or a line runs through a text.

    check_sheet_page.py FILE.pdf FILE.svg

The texts are the words of the PDF as poppler's pdftotext -bbox gives them
(each word's box: its advance across, the font's ascent and descent); the
lines are every stroked path of the SVG of the same sheet (straight pieces,
curves followed in short steps, each as wide as its stroke). Prints one
line "words N lines M", then one line for each fault:

    overlap WORD1 | WORD2
    crossing WORD (a line from X1,Y1 to X2,Y2)

A box that only touches another, or a line that only touches a box, is no
fault.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
TOLERANCE = 0.02  # points


def words_of(pdf):
    xhtml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    words = []
    for m in re.finditer(r'<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>', xhtml):
        words.append((float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)), m.group(5)))
    return words


def segments_of(svg):
    """The stroked pieces of the SVG: (x1, y1, x2, y2, half the stroke width)."""
    root = ET.parse(svg).getroot()
    segments = []
    for element in root.iter(SVG + "path"):
        style = element.get("style", "")
        if "stroke:none" in style.replace(" ", "") or "stroke:" not in style:
            continue
        if element.get("transform"):
            sys.exit("a path with a transform: " + element.get("transform"))
        width = re.search(r"stroke-width:([0-9.]+)", style)
        half = float(width.group(1)) / 2 if width else 0.5
        tokens = re.findall(r"[MLCZ]|-?[0-9.]+(?:e-?[0-9]+)?", element.get("d", ""))
        at = start = None
        k = 0
        while k < len(tokens):
            t = tokens[k]
            if t == "M":
                at = start = (float(tokens[k + 1]), float(tokens[k + 2]))
                k += 3
            elif t == "L":
                to = (float(tokens[k + 1]), float(tokens[k + 2]))
                segments.append((*at, *to, half))
                at = to
                k += 3
            elif t == "C":
                p = [at] + [(float(tokens[k + 1 + 2 * j]), float(tokens[k + 2 + 2 * j])) for j in range(3)]
                previous = at
                for step in range(1, 17):
                    u = step / 16
                    x = ((1 - u) ** 3 * p[0][0] + 3 * (1 - u) ** 2 * u * p[1][0] + 3 * (1 - u) * u * u * p[2][0]
                         + u ** 3 * p[3][0])
                    y = ((1 - u) ** 3 * p[0][1] + 3 * (1 - u) ** 2 * u * p[1][1] + 3 * (1 - u) * u * u * p[2][1]
                         + u ** 3 * p[3][1])
                    segments.append((*previous, x, y, half))
                    previous = (x, y)
                at = p[3]
                k += 7
            elif t == "Z":
                if at != start:
                    segments.append((*at, *start, half))
                at = start
                k += 1
            else:
                sys.exit("unexpected path data: " + t)
    return segments


def overlap(a, b):
    return (a[0] < b[2] - TOLERANCE and b[0] < a[2] - TOLERANCE and a[1] < b[3] - TOLERANCE
            and b[1] < a[3] - TOLERANCE)


def crosses(segment, box):
    """Whether the segment, widened by half its stroke, runs into the box."""
    x1, y1, x2, y2, half = segment
    x0, y0, x3, y3 = box[0] - half + TOLERANCE, box[1] - half + TOLERANCE, box[2] + half - TOLERANCE, box[3] + half - TOLERANCE
    if x0 >= x3 or y0 >= y3:
        return False
    lo, hi = 0.0, 1.0
    dx, dy = x2 - x1, y2 - y1
    for p, q in ((-dx, x1 - x0), (dx, x3 - x1), (-dy, y1 - y0), (dy, y3 - y1)):
        if abs(p) < 1e-12:
            if q < 0:
                return False
            continue
        r = q / p
        if p < 0:
            lo = max(lo, r)
        else:
            hi = min(hi, r)
    return lo < hi - 1e-9


def main():
    pdf, svg = sys.argv[1], sys.argv[2]
    words = words_of(pdf)
    segments = segments_of(svg)
    print("words %d lines %d" % (len(words), len(segments)))
    for i in range(len(words)):
        for j in range(i + 1, len(words)):
            if overlap(words[i], words[j]):
                print("overlap %s | %s (at %.1f,%.1f and %.1f,%.1f)" % (words[i][4], words[j][4], words[i][0], words[i][1],
                                                                    words[j][0], words[j][1]))
    # The lines by the squares of the page they pass, so that each word is
    # held against the lines near it only.
    cell = 20.0
    squares = {}
    for s in segments:
        half = s[4] + 1
        for gx in range(int((min(s[0], s[2]) - half) // cell), int((max(s[0], s[2]) + half) // cell) + 1):
            for gy in range(int((min(s[1], s[3]) - half) // cell), int((max(s[1], s[3]) + half) // cell) + 1):
                squares.setdefault((gx, gy), []).append(s)
    for w in words:
        near = []
        for gx in range(int(w[0] // cell), int(w[2] // cell) + 1):
            for gy in range(int(w[1] // cell), int(w[3] // cell) + 1):
                near.extend(squares.get((gx, gy), []))
        for s in near:
            if crosses(s, w):
                print("crossing %s at %.1f,%.1f (a line from %.2f,%.2f to %.2f,%.2f)" % (w[4], w[0], w[1], s[0], s[1], s[2],
                                                                                      s[3]))
                break


main()
