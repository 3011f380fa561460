#!/usr/bin/python3
"""Writes tests/sky/data/precise_reference.csv and precise_houses.csv: what
Debian's swetest (packages swetest, libswe2.0 and the ephemeris files of
swe-basic-data) gives for the moments that precise_sky_test.cpp and the
precise charts of the e2e tests hold the precise engine against.

Run once from the repository root:  tests/sky/make_precise_reference.py
The tests read the committed tables and do not run swetest.

Every moment is a Julian day of universal time (swetest -bj<jd> -ut), with
swetest's default output: apparent geocentric longitudes of the true equinox
of date from the ephemeris files, and each body's speed in degrees a day
(-fls). The bodies are swetest's 0123456789 (Sun to Pluto), D (Chiron),
m (mean node) and A (mean lunar apogee). The houses are swetest's
-house<longitude>,<latitude>,<P or K> (cusps 1 to 12 and the ARMC).
"""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES_OUT = os.path.join(HERE, "data", "precise_reference.csv")
HOUSES_OUT = os.path.join(HERE, "data", "precise_houses.csv")

JD_1900 = 2415020.5  # 1900-01-01 0h UT
JD_2100 = 2488069.5  # 2100-12-31 0h UT
SPREAD_COUNT = 60
# Moments the charts of the tests stand on (universal time):
CHART_JD = [
    2460554.5 + 12 / 24,  # 2024-09-01 12:00: Neptune retrograde at 359, Pluto at 0 Aquarius
    2460827.5 + 9 / 24,  # 2025-06-01 09:00: the mean node at 351, both nodes retrograde
    2446261.5 + 6.5 / 24,  # 1985-07-15 06:30: the README's session (10.30 at Sochi, 4 hours ahead)
    2447958.5 + 4.25 / 24,  # 1990-03-08 04:15: the still-wheel case (7.15 at Sochi, 3 hours ahead)
]
BODIES = "0123456789DmA"
NAMES = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto", "chiron",
         "node", "apogee"]
# Places of the houses: latitude, longitude (north and east positive).
# The charts' default town (Sochi) as the program has it.
DEFAULT_TOWN = (43.6, 39.75)
PLACES = [(43.585, 39.7231), (59.9386, 30.3141), (64.0, -51.7), (-33.8679, 151.2073), (40.7143, -74.006)]


def swetest(jd, *options):
    cmd = ["swetest", "-bj%.9f" % jd, "-ut", "-head", *options]
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout, cmd


def bodies(jd):
    out, cmd = swetest(jd, "-p" + BODIES, "-fls")
    values = [float(v) for v in out.split()]
    if len(values) != 2 * len(BODIES):
        sys.exit("unexpected swetest output for %s:\n%s" % (" ".join(cmd), out))
    return values


def houses(jd, lat, lon, system):
    out, cmd = swetest(jd, "-p", "-fPl", "-house%.4f,%.4f,%s" % (lon, lat, system))
    found = {}
    for line in out.splitlines():
        name, _, value = line.rpartition(" ")
        found[" ".join(name.split())] = float(value)
    try:
        return [found["house %d" % i] for i in range(1, 13)] + [found["ARMC"]]
    except KeyError:
        sys.exit("unexpected swetest output for %s:\n%s" % (" ".join(cmd), out))


def moments():
    span = JD_2100 - JD_1900
    for k in range(SPREAD_COUNT):
        day = JD_1900 + math.floor((k + 0.5) * span / SPREAD_COUNT)
        yield day + (k * 0.618034) % 1.0  # a time of day that varies from row to row
    yield from CHART_JD


def main():
    version = subprocess.run(["swetest", "-h"], capture_output=True, text=True).stdout
    version = next((l.strip() for l in version.splitlines() if "Version" in l), "Version: unknown")
    with open(BODIES_OUT, "w") as f:
        f.write("# Made by tests/sky/make_precise_reference.py with swetest (%s) and its ephemeris files.\n" % version)
        f.write("# swetest -bj<jd> -ut -head -p%s -fls: longitude and speed (degrees, degrees a day)\n" % BODIES)
        f.write("jd_ut," + ",".join("%s,%s_speed" % (n, n) for n in NAMES) + "\n")
        rows = list(moments())
        for jd in rows:
            f.write("%.9f,%s\n" % (jd, ",".join("%.7f" % v for v in bodies(jd))))
    with open(HOUSES_OUT, "w") as f:
        f.write("# Made by tests/sky/make_precise_reference.py with swetest (%s).\n" % version)
        f.write("# swetest -bj<jd> -ut -head -p -fPl -house<longitude>,<latitude>,<system>: cusps 1..12, ARMC\n")
        f.write("jd_ut,latitude,longitude,system," + ",".join("cusp%d" % i for i in range(1, 13)) + ",armc\n")
        count = 0
        spread = list(moments())[:SPREAD_COUNT:6]
        for k, jd in enumerate(spread + CHART_JD):
            lat, lon = PLACES[k % len(PLACES)] if k < len(spread) else DEFAULT_TOWN
            for system in "PK":
                values = houses(jd, lat, lon, system)
                f.write("%.9f,%.4f,%.4f,%s,%s\n" % (jd, lat, lon, system, ",".join("%.7f" % v for v in values)))
                count += 1
    print("wrote %d moments to %s and %d house rows to %s" % (len(rows), BODIES_OUT, count, HOUSES_OUT))


if __name__ == "__main__":
    main()
