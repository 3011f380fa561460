#!/usr/bin/python3
"""Writes the fixed-star catalogue DATA/0_z.dat from PyEphem's bright-star list.

Run with Debian's own interpreter (it alone sees Debian's python3-ephem):

    /usr/bin/python3 data/make_star_catalogue.py > data/DATA/0_z.dat
    /usr/bin/python3 data/make_star_catalogue.py --table   # README table

Record layout (one record a line, nine numbers separated by commas):

    RA h, RA m, RA s, RA yearly change (s of time),
    Dec deg (sign of the star's hemisphere), Dec arcmin, Dec arcsec,
    Dec yearly change (units of 0.0041667 deg = 15 arcsec, see below),
    orb value (the chart program's orb is 1/(value + 2) degrees)

The reader rebuilds the place of year Y with y = Y - 1975 as

    RA  = 15 h + 0.25 m + 0.0041667 s + 0.0041667 (RA change) y   degrees
    Dec = +/-(|deg| + arcmin/60 + arcsec/3600 + 0.0041667 (Dec change) y)

the sign being that of the degrees field, and turns (RA, Dec) into the
ecliptic longitude of date with the obliquity of date.  Hence:

* Positions are mean places of date (1 January 1975, 0 h UT, on the mean
  equinox of that date: precession and proper motion applied, no nutation
  or aberration), so that the longitudes come out tropical, and the yearly
  changes carry precession plus proper motion.
* The yearly changes are the mean over 1950-2000 (the centred difference
  about 1975, (place 2000 - place 1950) / 50).  This is the rate at 1975
  without the noise of one year's step, and it keeps every star within
  0.05 deg of its true longitude of date from 1900 to 2025 (Polaris, whose
  right ascension runs away near the pole, is the worst; every other star
  stays within 0.005 deg).
* The declination change is taken in the sense of the degrees field: the
  reader negates the whole sum for a southern star, so a southern star's
  field holds minus its change of declination.
* A southern star within 1 deg of the equator cannot carry its sign in a
  degrees field of "-0": the number reads as -0.0, which does not test as
  negative, so the star would land north.  Such a star (Mintaka and
  Sadalmelik in this list) is written with degrees -1 and negative
  minutes and seconds that take the excess off again:
  -0 deg 19' 11.6" becomes -1, -40, -48.4  (1 - 40/60 - 48.4/3600).
  The sign is then carried and the size is exact.

Choice of stars.  PyEphem names 115 stars, but seven stars appear twice
under two names (Adara/Adhara, Agena/Hadar, Alcaid/Alkaid,
Alpheratz/Sirrah, Eltanin/Etamin, Fomalhaut/Formalhaut,
Gienah/Gienah Corvi), which leaves 108 distinct stars; one name of each
pair is kept (PREFERRED_NAMES).  Of these 108, Arkab Posterior (beta2
Sagittarii, magnitude 4.3), the faintest and least used, is left out.
The records are written in descending order of their 1975 longitudes;
the reader keeps each star's orb with its own longitude, so the order
is only for a person reading the file.  This gives 107 stars: every first-magnitude star,
the bright stars of the zodiac belt with the Pleiades and Arkab Prior,
and the navigation and constellation stars of traditional star lore.

Orb rule: value = (magnitude rounded half up) - 1, kept to -1..3, i.e.

    magnitude        value   orb
    below 0.5          -1    1 deg      (Sirius, Vega, Rigel, ...)
    0.5 to 1.5          0    30'        (Aldebaran, Regulus, Spica, ...)
    1.5 to 2.5          1    20'
    2.5 to 3.5          2    15'
    3.5 and fainter     3    12'        (the fainter Pleiades, Alcor, ...)
"""

import math
import sys

try:
    import ephem
    import ephem.stars
except ImportError:
    sys.exit("make_star_catalogue: needs Debian's python3-ephem "
             "(apt-get install python3-ephem) and /usr/bin/python3")

EPOCH_YEAR = 1975
RATE_FROM, RATE_TO = 1950, 2000

# Units of the reader: 1 second of time and one unit of the declination
# change are both this many degrees.
UNIT_DEG = 0.0041667

STAR_COUNT = 107

# The name kept where PyEphem lists one star under two names.
PREFERRED_NAMES = {"Adhara", "Hadar", "Alkaid", "Alpheratz", "Eltanin",
                   "Fomalhaut", "Gienah Corvi"}

LEFT_OUT = {"Arkab Posterior"}

SIGNS = ["Ari", "Tau", "Gem", "Cnc", "Leo", "Vir",
         "Lib", "Sco", "Sgr", "Cap", "Aqr", "Psc"]


def catalogue_names():
    """The distinct stars of PyEphem's list, one name each."""
    groups = {}
    order = []
    for line in ephem.stars.db.strip().splitlines():
        fields = line.split(",")
        key = tuple(fields[1:])  # same catalogue entry = same star
        if key not in groups:
            groups[key] = []
            order.append(key)
        groups[key].append(fields[0])
    names = []
    for key in order:
        group = groups[key]
        if len(group) == 1:
            names.append(group[0])
            continue
        kept = [n for n in group if n in PREFERRED_NAMES]
        if len(kept) != 1:
            sys.exit("make_star_catalogue: no single preferred name among %s"
                     % group)
        names.append(kept[0])
    return names


def year_date(year):
    return ephem.Date("%d/1/1" % year)


def mean_place(name, year):
    """Right ascension and declination (degrees), ecliptic longitude
    (degrees) and magnitude for 1 January of the year, mean equinox of
    the date."""
    star = ephem.star(name)
    date = year_date(year)
    star.compute(date, epoch=date)
    ecliptic = ephem.Ecliptic(star, epoch=date)
    return (math.degrees(star.a_ra), math.degrees(star.a_dec),
            math.degrees(ecliptic.lon), star.mag)


def signed_difference(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def orb_value(magnitude):
    value = math.floor(magnitude + 0.5) - 1
    return max(-1, min(3, value))


def split_ra(ra_deg):
    """(h, m, s) with s to 0.01 s."""
    centis = round(ra_deg / 15.0 * 360000.0) % (24 * 360000)
    h, rest = divmod(centis, 360000)
    m, cs = divmod(rest, 6000)
    return h, m, cs / 100.0


def split_dec(dec_deg):
    """(deg, arcmin, arcsec, south) with arcsec to 0.1.

    A southern declination under 1 degree is written -1 deg plus negative
    minutes and seconds, since "-0" does not read as negative."""
    south = dec_deg < 0
    tenths = round(abs(dec_deg) * 36000.0)
    d, rest = divmod(tenths, 36000)
    m, ts = divmod(rest, 600)
    s = ts / 10.0
    if not south:
        return d, m, s, False
    if d > 0:
        return -d, m, s, True
    excess = 36000 - tenths  # tenths of arcsec short of one degree
    m, ts = divmod(excess, 600)
    return -1, -m, -(ts / 10.0), True


def build():
    names = [n for n in catalogue_names() if n not in LEFT_OUT]
    if len(names) != STAR_COUNT:
        sys.exit("make_star_catalogue: %d stars, not %d"
                 % (len(names), STAR_COUNT))
    stars = []
    for name in names:
        ra, dec, lon, mag = mean_place(name, EPOCH_YEAR)
        ra0, dec0, _, _ = mean_place(name, RATE_FROM)
        ra1, dec1, _, _ = mean_place(name, RATE_TO)
        span = RATE_TO - RATE_FROM
        ra_rate = signed_difference(ra1, ra0) / span / UNIT_DEG
        dec_rate = (dec1 - dec0) / span / UNIT_DEG
        h, m, s = split_ra(ra)
        dd, dm, ds, south = split_dec(dec)
        if south:
            dec_rate = -dec_rate
        stars.append({
            "name": name, "mag": mag, "lon": lon,
            "fields": (h, m, s, ra_rate, dd, dm, ds, dec_rate,
                       orb_value(mag)),
        })
    # The reader pairs the k-th largest longitude with the k-th record's
    # orb, so the records go in descending order of longitude.
    stars.sort(key=lambda star: -star["lon"])
    return stars


def format_record(fields):
    h, m, s, ra_rate, dd, dm, ds, dec_rate, orb = fields
    return "%d,%d,%.2f,%.4f,%d,%d,%.1f,%.4f,%d" % (
        h, m, s, ra_rate, dd, dm, ds, dec_rate, orb)


def zodiac(lon):
    minutes = round(lon * 60.0) % (360 * 60)
    sign, rest = divmod(minutes, 30 * 60)
    return "%02d°%02d′ %s" % (rest // 60, rest % 60, SIGNS[sign])


def print_table(stars):
    print("| # | Star | Mag. | Longitude 1975 | Degrees | Orb |")
    print("|---:|---|---:|---|---:|---:|")
    for k, star in enumerate(stars, 1):
        orb = 1.0 / (star["fields"][8] + 2)
        print("| %d | %s | %.2f | %s | %.3f | %d′ |" % (
            k, star["name"], star["mag"], zodiac(star["lon"]), star["lon"],
            round(orb * 60)))


def main(argv):
    stars = build()
    if argv[1:] == ["--table"]:
        print_table(stars)
        return
    if argv[1:]:
        sys.exit("usage: make_star_catalogue.py [--table] > DATA/0_z.dat")
    out = sys.stdout.buffer
    for star in stars:
        out.write(format_record(star["fields"]).encode("ascii") + b"\r\n")


if __name__ == "__main__":
    main(sys.argv)
