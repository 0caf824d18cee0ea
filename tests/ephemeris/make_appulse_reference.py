#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference appulses for the test of the appulse search.

Run by hand, never by the build:  /usr/bin/python3 make_appulse_reference.py > appulse_reference.csv
Needs what make_reference.py needs (Debian's python3-erfa and numpy); the test
itself reads only the CSV.

One comet is followed through 365 dates, one a day at 0 h, by the rigorous
two-body computation of make_reference.py (ERFA's Earth, the light time
iterated, the dates UT and the motions in TT), and every date on which it stands within LIMIT degrees of one of a
handful of Messier objects is listed. The objects are read from the demo
objects file by its fixed columns, as the program reads them, and taken as of
equinox 2000.0 as the program takes them.

The program's positions agree with this computation to some arcseconds; so
that none of them can fall on the other side of the limit, the script refuses
to write a reference in which any object comes within MARGIN of the limit on
any date, found or not.
"""

import math
import os
import sys

import erfa
import numpy as np

from make_reference import C_AU_PER_DAY, MJD0, heliocentric, orientation, terrestrial

HERE = os.path.dirname(os.path.abspath(__file__))
OBJECTS_FILE = os.path.join(HERE, "..", "..", "data", "Objects.txt")

# C/1995 O1 (Hale-Bopp), as in make_reference.py.
COMET = ("C/1995 O1 (Hale-Bopp)", 1997, 3, 29.0280, 0.926906, 0.994893, 130.7391, 281.8153, 89.7307)
FIRST_DATE = (1997, 1, 1)
STEPS = 365
OBJECTS = ["M 1", "M 27", "M 31", "M 34", "M 46", "M 47", "M 50", "M 71", "M 93", "M 110"]
LIMIT = 4.2  # degrees
MARGIN = 0.01  # degrees


def read_objects():
    """The chosen lines of the objects file, and their coordinates by the
    file's columns: RA hours 8-9, minutes 11-12 and their tenths 13-14,
    declination degrees with sign 18-20, arcminutes 22-23."""
    objects = []
    with open(OBJECTS_FILE, encoding="cp437") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line[0:5].rstrip() not in OBJECTS:
                continue
            ra = float(line[7:9]) + (float(line[10:12]) + float(line[12:14])) / 60
            degrees = line[17:20]
            dec = abs(float(degrees)) + float(line[21:23]) / 60
            if degrees.strip().startswith("-"):
                dec = -dec
            objects.append((line, math.radians(ra * 15), math.radians(dec)))
    return objects


def separation(ra1, dec1, ra2, dec2):
    """Angle between two directions, degrees, well-conditioned at any size."""
    a = np.array([math.cos(dec1) * math.cos(ra1), math.cos(dec1) * math.sin(ra1), math.sin(dec1)])
    b = np.array([math.cos(dec2) * math.cos(ra2), math.cos(dec2) * math.sin(ra2), math.sin(dec2)])
    return math.degrees(math.atan2(np.linalg.norm(np.cross(a, b)), np.dot(a, b)))


def main():
    name, year, month, day, q, e, argument, node, inclination = COMET
    djm0, djm = erfa.cal2jd(year, month, int(day))
    comet = (name, djm0 + djm + (day - int(day)), q, e, orientation(node, inclination, argument))
    djm0, djm = erfa.cal2jd(*FIRST_DATE)
    first_jd = djm0 + djm
    ecliptic_2000 = erfa.ecm06(2451545.0, 0.0)
    objects = read_objects()
    if len(objects) != len(OBJECTS):
        sys.exit("not every object is in the objects file")

    pairs = []
    closest = LIMIT + 180
    for step in range(STEPS):
        jd = first_jd + step
        tt = terrestrial(jd)
        earth = np.array(erfa.epv00(tt, 0.0)[0][0])
        tau = 0.0
        for _ in range(10):
            geocentric = ecliptic_2000.T @ heliocentric(comet, tt - tau) - earth
            tau = np.linalg.norm(geocentric) / C_AU_PER_DAY
        ra = math.atan2(geocentric[1], geocentric[0])
        dec = math.asin(geocentric[2] / np.linalg.norm(geocentric))
        date = erfa.jd2cal(jd, 0.0)
        for line, object_ra, object_dec in objects:
            distance = separation(ra, dec, object_ra, object_dec)
            closest = min(closest, abs(distance - LIMIT))
            if distance <= LIMIT:
                pairs.append((line[0:5], date[0], date[1], date[2], distance))
    if closest < MARGIN:
        sys.exit(f"an object comes within {closest:.4f} deg of the limit: choose another limit")

    print("# Written by make_appulse_reference.py; do not edit by hand.")
    print(f"# The nearest any object comes to the limit on any date: {closest:.4f} deg.")
    print(f"comet,{name},{year},{month},{day:.4f},{q:.6f},{e:.6f},{argument:.4f},{node:.4f},{inclination:.4f}")
    print("first,{},{},{}".format(*FIRST_DATE))
    print(f"limit,{LIMIT}")
    for line, _, _ in objects:
        print(f"object,{line[0:30]}")
    for object_name, y, m, d, distance in pairs:
        print(f"appulse,{object_name},{y},{m},{d},{distance:.4f}")


if __name__ == "__main__":
    main()
