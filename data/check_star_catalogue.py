#!/usr/bin/python3
"""Checks DATA/0_z.dat against PyEphem (run by hand, not part of the tests).

    /usr/bin/python3 data/check_star_catalogue.py [data/DATA/0_z.dat]

Reads the file the way the chart program does (numbers separated by
commas, blanks or line ends, each as a single-precision number), rebuilds
every star's ecliptic longitude with the program's own formula

    y = Y - 1975, T = (Y - 1900) / 100
    eps = 23.452294 - 0.0130125 T - 1.64e-06 T^2
    RA  = 15 h + 0.25 m + 0.0041667 s + 0.0041667 (field 4) y
    Dec = (field 6)/60 + |field 5| + (field 7)/3600 + 0.0041667 (field 8) y,
          negated when field 5 is negative
    lon = atan2(cos eps sin RA + sin eps tan Dec, cos RA)

and compares it with PyEphem's ecliptic longitude of date (mean equinox of
1 January of the year Y).  Each record is named by the PyEphem star nearest
to its 1975 place, so a wrong sign or a swapped record shows up as a
missing or distant match.  Fails when any star is more than 0.05 deg off in
1900, 1975, 2000 or 2025.
"""

import math
import re
import struct
import sys

try:
    import ephem
    import ephem.stars
except ImportError:
    sys.exit("check_star_catalogue: needs Debian's python3-ephem "
             "(apt-get install python3-ephem) and /usr/bin/python3")

RECORDS = 107
TOLERANCE_DEG = 0.05
CHECK_YEARS = (1900, 1975, 2000, 2025)
REPORT_YEARS = (1600, 1700, 1800, 1850, 1900, 1950, 1975, 2000, 2025, 2050,
                2100)
NAMED = ("Regulus", "Spica", "Aldebaran", "Antares", "Sirius")


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


DEG_TO_RAD = single(math.pi / 180.0)


def read_records(path):
    with open(path, "rb") as f:
        data = f.read()
    data.decode("ascii")  # plain ASCII or a UnicodeDecodeError
    lines = data.split(b"\r\n")
    line_ends = "CR LF" if len(lines) > 1 and lines[-1] == b"" and \
        all(b"\n" not in line for line in lines) else "not CR LF throughout"
    tokens = [t for t in re.split(rb"[,\s]+", data) if t]
    if len(tokens) < 9 * RECORDS:
        sys.exit("%s: %d numbers, fewer than %d" % (path, len(tokens),
                                                    9 * RECORDS))
    values = [single(float(t)) for t in tokens[:9 * RECORDS]]
    return [values[9 * k:9 * k + 9] for k in range(RECORDS)], line_ends, \
        len(tokens)


def place(record, year):
    """RA and Dec (degrees) of the record for the year, as the reader makes
    them (single-precision results)."""
    y = single(year - 1975)
    h, m, s, ra_rate, dd, dm, ds, dec_rate, _ = record
    ra = single(15 * h + 0.25 * m + 0.0041667 * s + 0.0041667 * ra_rate * y)
    dec = dm / 60 + abs(dd) + ds / 3600 + 0.0041667 * dec_rate * y
    if dd < 0:
        dec = -dec
    return ra, single(dec)


def reader_longitude(record, year):
    ra, dec = place(record, year)
    t = (year - 1900) / 100.0
    eps = 23.452294 - 0.0130125 * t - 1.64e-06 * t * t
    e, a, d = eps * DEG_TO_RAD, ra * DEG_TO_RAD, dec * DEG_TO_RAD
    n = math.cos(e) * math.sin(a) + math.sin(e) * math.tan(d)
    lon = math.degrees(math.atan2(n, math.cos(a))) % 360.0
    return single(lon)


def ephem_place(name, year):
    star = ephem.star(name)
    date = ephem.Date("%d/1/1" % year)
    star.compute(date, epoch=date)
    lon = math.degrees(ephem.Ecliptic(star, epoch=date).lon)
    return math.degrees(star.a_ra), math.degrees(star.a_dec), lon, star.mag


def separation_arcsec(ra1, dec1, ra2, dec2):
    r1, d1, r2, d2 = map(math.radians, (ra1, dec1, ra2, dec2))
    c = (math.sin(d1) * math.sin(d2) +
         math.cos(d1) * math.cos(d2) * math.cos(r1 - r2))
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * 3600.0


def difference(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def identify(records):
    names = sorted({line.split(",")[0]
                    for line in ephem.stars.db.strip().splitlines()})
    places = {name: ephem_place(name, 1975) for name in names}
    found = []
    for k, record in enumerate(records, 1):
        ra, dec = place(record, 1975)
        best = min(names, key=lambda n: separation_arcsec(
            ra, dec, places[n][0], places[n][1]))
        sep = separation_arcsec(ra, dec, places[best][0], places[best][1])
        if sep > 2.0:
            sys.exit("record %d: no PyEphem star within 2\" (nearest %s, "
                     "%.1f\")" % (k, best, sep))
        found.append(best)
    seen = {}
    for k, name in enumerate(found, 1):
        key = places[name][:2]
        if key in seen:
            sys.exit("records %d and %d are the same star" % (seen[key], k))
        seen[key] = k
    return found, places


def main(argv):
    path = argv[1] if len(argv) > 1 else "data/DATA/0_z.dat"
    records, line_ends, count = read_records(path)
    print("%s: %d numbers, %d records read; line ends: %s"
          % (path, count, RECORDS, line_ends))
    names, places = identify(records)
    print("every record matches a distinct PyEphem star within 2\"")
    for k, (record, name) in enumerate(zip(records, names), 1):
        if (record[4] < 0) != (places[name][1] < 0):
            sys.exit("record %d (%s): hemisphere lost" % (k, name))
        if name in ("Mintaka", "Sadalmelik"):
            print("  %s, Dec 1975 %+.4f deg, record fields %g %g %g "
                  "read as %+.4f" % (name, places[name][1], record[4],
                                     record[5], record[6],
                                     place(record, 1975)[1]))

    failed = False
    print("\nworst |reader - PyEphem| ecliptic longitude, deg:")
    for year in REPORT_YEARS:
        errors = []
        for record, name in zip(records, names):
            ref = ephem_place(name, year)[2]
            errors.append((abs(difference(reader_longitude(record, year),
                                          ref)), name))
        errors.sort(reverse=True)
        worst, second = errors[0], errors[1]
        mark = ""
        if year in CHECK_YEARS and worst[0] > TOLERANCE_DEG:
            mark = "  > %.2f" % TOLERANCE_DEG
            failed = True
        print("  %d: %.4f (%s), next %.4f (%s)%s"
              % (year, worst[0], worst[1], second[0], second[1], mark))

    print("\nnamed stars, reader longitude / PyEphem / difference:")
    for name in NAMED:
        k = names.index(name)
        for year in CHECK_YEARS:
            mine = reader_longitude(records[k], year)
            ref = ephem_place(name, year)[2]
            d = difference(mine, ref)
            print("  %-10s %d  %9.4f %9.4f %+.4f" % (name, year, mine, ref, d))
            if abs(d) > TOLERANCE_DEG:
                failed = True

    if failed:
        sys.exit("check_star_catalogue: a star is more than %.2f deg off"
                 % TOLERANCE_DEG)
    print("\nall stars within %.2f deg in %s"
          % (TOLERANCE_DEG, ", ".join(map(str, CHECK_YEARS))))


if __name__ == "__main__":
    main(sys.argv)
