#!/usr/bin/python3
"""The UTC offsets of local clock readings, from the system's tz database.

Reads lines "ZONE YEAR MONTH DAY HOUR MINUTE" and prints, for each, the
offset in seconds east of Greenwich. A reading that a switch night skipped
or repeated has two candidate offsets (fold 0 and fold 1); the smaller one,
the standard (winter) clock, is printed. Run with Debian's /usr/bin/python3,
whose zoneinfo reads /usr/share/zoneinfo.
"""
import sys
from datetime import datetime
from zoneinfo import ZoneInfo

zones = {}
for line in sys.stdin:
    name, *fields = line.split()
    zone = zones.setdefault(name, ZoneInfo(name))
    year, month, day, hour, minute = map(int, fields)
    offsets = [datetime(year, month, day, hour, minute, tzinfo=zone, fold=fold).utcoffset() for fold in (0, 1)]
    print(int(min(offsets).total_seconds()))
