#!/usr/bin/python3
"""Writes tests/astro/data/houses_reference.tsv: Placidus and Koch house
cusps from Debian's swetest (packages swetest and swe-data) for the places
and moments that houses_test.cpp holds the house rules against.

Run once from the repository root:  tests/astro/make_houses_reference.py
The test reads the committed table and does not need swetest.

For every row swetest is run as
    swetest -b<d.m.y> -ut<h:m:s> -p -house<lon>,<lat>,<P|K> -fPl
and the table keeps what it prints: the ARMC, the true obliquity of the date
(the first of "Epsilon (t/m)") and the twelve cusps of each system. The test
computes our cusps from that ARMC and obliquity, so only the house rules are
compared, not the sidereal time or the obliquity series of the chart.

Latitudes beyond 64 degrees north or south are given to swetest as 64 (the
latitude the chart uses for such a place); the place name keeps the real
one. The rows at 60 degrees and beyond run through a day in steps of 90
minutes, so that they contain charts with a house wider than 90 degrees.

The script also prints how far the chart's own obliquity (23.4523 - 0.013 T)
and right ascension of the midheaven (the sidereal series in centuries from
1900) are from swetest's for these moments.
"""

import math
import os
import re
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "houses_reference.tsv")

# name, latitude, longitude (decimal degrees, north and east positive)
MODERATE = [
    ("Moscow", 55.75, 37.62),
    ("Saint Petersburg", 59.94, 30.31),
    ("Kyiv", 50.45, 30.52),
    ("Tbilisi", 41.72, 44.79),
    ("Tashkent", 41.30, 69.24),
    ("Novosibirsk", 55.03, 82.92),
    ("Vladivostok", 43.12, 131.89),
    ("Magadan", 59.57, 150.80),
    ("Petropavlovsk-Kamchatsky", 53.02, 158.65),
    ("Tokyo", 35.68, 139.69),
    ("Singapore", 1.35, 103.82),
    ("Null Island", 0.0, 0.0),
    ("Nairobi", -1.29, 36.82),
    ("Cape Town", -33.92, 18.42),
    ("Sydney", -33.87, 151.21),
    ("Wellington", -41.29, 174.78),
    ("Macquarie Island", -54.50, 158.95),
    ("London", 51.51, -0.13),
    ("New York", 40.78, -73.97),
    ("Los Angeles", 34.05, -118.24),
    ("Honolulu", 21.31, -157.86),
    ("Mexico City", 19.43, -99.13),
    ("Quito", -0.22, -78.51),
    ("Lima", -12.05, -77.04),
    ("Buenos Aires", -34.60, -58.38),
    ("Grytviken", -54.28, -36.51),
    ("Ushuaia", -54.80, -68.30),
    ("Latitude 60 north", 60.0, 100.0),
    ("Latitude 60 south", -60.0, -100.0),
]

# Moments for the moderate places, cycled: day, month, year, UT h, m, s.
MOMENTS = [
    (1, 1, 1900, 0, 0, 0),
    (14, 2, 1917, 5, 45, 0),
    (22, 6, 1941, 3, 30, 0),
    (9, 5, 1945, 21, 1, 0),
    (12, 4, 1961, 6, 7, 0),
    (20, 7, 1969, 20, 17, 40),
    (15, 6, 1975, 3, 20, 0),
    (26, 4, 1986, 21, 23, 0),
    (25, 12, 1991, 16, 32, 0),
    (1, 1, 2000, 12, 0, 0),
    (29, 2, 2004, 9, 15, 30),
    (11, 9, 2011, 13, 46, 0),
    (21, 12, 2020, 18, 20, 0),
    (30, 10, 2047, 1, 5, 0),
    (3, 3, 2076, 14, 50, 0),
    (31, 12, 2099, 23, 59, 0),
]

# Places at 60 degrees and beyond; the chart uses at most 64 degrees.
HIGH = [
    ("Helsinki", 60.17, 24.94),
    ("Surgut", 61.25, 73.40),
    ("Syktyvkar", 61.67, 50.84),
    ("Yakutsk", 62.03, 129.65),
    ("Anchorage", 61.22, -149.90),
    ("Arkhangelsk", 64.57, 40.53),
    ("Murmansk", 68.98, 33.12),
    ("Reykjavik", 64.15, -21.94),
    ("Esperanza Base", -63.40, -57.00),
    ("Vernadsky Station", -65.25, -64.27),
    ("McMurdo Station", -77.85, 166.67),
]
HIGH_DATES = [(21, 3, 1954), (23, 9, 2023), (5, 1, 1988)]


def chart_latitude(lat):
    return max(-64.0, min(64.0, lat))


def swetest(day, month, year, h, m, s, lon, lat, system):
    cmd = ["swetest", "-b%d.%d.%d" % (day, month, year), "-ut%d:%02d:%02d" % (h, m, s), "-p",
           "-house%.2f,%.2f,%s" % (lon, lat, system), "-fPl"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    cusps = [None] * 12
    armc = eps = jd = None
    for line in out.splitlines():
        mo = re.match(r"house\s+(\d+)\s+(-?[\d.]+)", line)
        if mo:
            cusps[int(mo.group(1)) - 1] = float(mo.group(2))
        mo = re.match(r"ARMC\s+(-?[\d.]+)", line)
        if mo:
            armc = float(mo.group(1))
        mo = re.match(r"Epsilon \(t/m\)\s+(-?)(\d+)\D+(\d+)'\s*([\d.]+)", line)
        if mo:
            eps = int(mo.group(2)) + int(mo.group(3)) / 60 + float(mo.group(4)) / 3600
            if mo.group(1):
                eps = -eps
        mo = re.match(r"UT:\s+([\d.]+)", line)
        if mo:
            jd = float(mo.group(1))
    assert None not in cusps and armc is not None and eps is not None and jd is not None, out
    return jd, armc, eps, cusps


def julian_day(day, month, year):
    """The chart's Julian day of 0 h (365.25 / 30.6001 rule, Gregorian)."""
    y, m = (year - 1, month + 12) if month < 3 else (year, month)
    a = math.trunc(y / 100)
    b = 2 - a + math.trunc(a / 4)
    return math.trunc(365.25 * y) + b + math.trunc(30.6001 * (m + 1)) + day + 1720994.5


def chart_armc_and_obliquity(day, month, year, h, m, s, lon):
    """The chart's ARMC and obliquity for a moment given in UT (Greenwich
    difference 0), by the chart's formulas in double precision."""
    ut = h + m / 60 + s / 3600
    jd0 = julian_day(day, month, year)
    t = (jd0 - 2415020) / 36525
    x = 0.276919398 + 100.0021359 * t + 0.000001075 * t * t
    st = 24 * (x - math.trunc(x))
    armc = (15 * (ut + st + lon / 15 + 0.002737909 * ut)) % 360
    eps = 23.4523 - 0.013 * (jd0 + ut / 24 - 2415020) / 36525
    return armc, eps


def angle_difference(a, b):
    return abs((a - b + 180) % 360 - 180)


def main():
    rows = []
    for n, (name, lat, lon) in enumerate(MODERATE):
        for k in (0, 7):
            rows.append((name, lat, lon, MOMENTS[(n + k) % len(MOMENTS)]))
    for n, (name, lat, lon) in enumerate(HIGH):
        day, month, year = HIGH_DATES[n % len(HIGH_DATES)]
        for step in range(16):
            rows.append((name, lat, lon, (day, month, year, step * 3 // 2, 30 * (step % 2), 0)))

    version = subprocess.run(["swetest", "-h"], capture_output=True, text=True).stdout
    version = re.search(r"Version: (\S+)", version).group(1)
    worst_armc = worst_eps = 0.0
    with open(OUT, "w") as f:
        f.write("# Made by tests/astro/make_houses_reference.py with swetest (Version: %s) and swe-data.\n" % version)
        f.write("# swetest -b<d.m.y> -ut<h:m:s> -p -house<lon>,<lat>,<P|K> -fPl ; armc and the true obliquity\n")
        f.write("# (first value of 'Epsilon (t/m)') as swetest prints them; place_lat is the latitude of the place,\n")
        f.write("# lat the one given to swetest (limited to 64 north and south, as the chart limits it).\n")
        f.write("# Angles in degrees. p1..p12 Placidus cusps, k1..k12 Koch cusps.\n")
        cols = ["name", "date", "ut", "lon", "place_lat", "lat", "armc", "obliquity"]
        cols += ["p%d" % i for i in range(1, 13)] + ["k%d" % i for i in range(1, 13)]
        f.write("\t".join(cols) + "\n")
        for name, lat, lon, (day, month, year, h, m, s) in rows:
            use_lat = chart_latitude(lat)
            jd, armc, eps, placidus = swetest(day, month, year, h, m, s, lon, use_lat, "P")
            _, armc_k, eps_k, koch = swetest(day, month, year, h, m, s, lon, use_lat, "K")
            assert armc == armc_k and eps == eps_k
            our_armc, our_eps = chart_armc_and_obliquity(day, month, year, h, m, s, lon)
            worst_armc = max(worst_armc, angle_difference(our_armc, armc))
            worst_eps = max(worst_eps, abs(our_eps - eps))
            label = "%s %.2f%s %.2f%s" % (name, abs(lat), "N" if lat >= 0 else "S", abs(lon), "E" if lon >= 0 else "W")
            fields = [label, "%d.%d.%d" % (day, month, year), "%d:%02d:%02d" % (h, m, s),
                      "%.2f" % lon, "%.2f" % lat, "%.2f" % use_lat, "%.7f" % armc, "%.7f" % eps]
            fields += ["%.5f" % c for c in placidus + koch]
            f.write("\t".join(fields) + "\n")
    print("%d rows written to %s" % (len(rows), OUT))
    print("chart formulas against swetest: ARMC up to %.4f degrees, obliquity up to %.4f degrees"
          % (worst_armc, worst_eps))


if __name__ == "__main__":
    main()
