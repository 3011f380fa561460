#!/usr/bin/env python3
"""Reads an export of orvel with Python's own readers and prints, a chart a
line, the fields named, tab-separated: read_export.py csv|json FILE FIELD...

CSV is read by the csv module (strict), JSON by the json module. A number is
printed as Python writes it, a missing value (null, an empty field) as
nothing; star_hits and answers, which CSV keeps as JSON text, are printed as
the JSON of their values, compact, so that both formats print alike."""
import csv
import json
import sys


def cell(value):
    if value is None:
        return ""
    if isinstance(value, (list, dict)):
        return json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    return str(value)


def main():
    kind, path, fields = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(path, encoding="utf-8", newline="") as f:
        if kind == "csv":
            rows = list(csv.DictReader(f, strict=True))
            for row in rows:
                for name in ("star_hits", "answers"):
                    if row.get(name):
                        row[name] = json.loads(row[name])
                    elif name in row:
                        row[name] = None
        else:
            rows = json.load(f)
            for row in rows:
                if row.get("star_hits") is not None:
                    row["star_hits"] = [[h["point"], h["star"], h["separation"]] for h in row["star_hits"]]
    for row in rows:
        print("\t".join(cell(row[name]) for name in fields))


main()
