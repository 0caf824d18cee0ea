#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference positions for the accuracy test of the ephemeris computation.

Run by hand, never by the build:
    /usr/bin/python3 make_reference.py > reference_positions.csv
    /usr/bin/python3 make_reference.py --commands > reference_commands.csv
    /usr/bin/python3 make_reference.py --night > reference_night.csv
    /usr/bin/python3 make_reference.py --south > reference_south.csv
Needs Debian's python3-erfa (and numpy); the tests themselves read only the CSV.

For each comet and date: the astrometric geocentric right ascension and
declination (ICRS, which the mean equator and equinox of 2000.0 matches to a
few hundredths of an arcsecond), the distance from the Earth at the time the
light left the comet, and the heliocentric distance at the date itself. The
comet moves on a pure two-body orbit about the Sun from the same elements;
the Earth comes from ERFA's epv00 (heliocentric); the light time is
iterated to convergence. Dates are UT, and the comet and the Earth are
taken at TT = UT + Delta T, Delta T from the polynomials of Espenak & Meeus
(2006) that the program takes too.

With --night: the reference of orbivex-tonight's search through the dark
hours. Made-up comets, each passing perihelion in the middle of the night
at a chosen place of the sky, are followed minute by minute from the
evening to the morning limit of astronomical twilight (ERFA's Sun), and
their highest point, its time, and the times they pass the least altitude
are found by halving; altitudes here are those of the program's model (the
2000.0 direction and mean sidereal time), so that the search itself is what
the test compares. So in a night at 50 deg north and in one at 33.9 deg
south; and C/2020 F3 (NEOWISE) on 2020-07-15 at 52 deg north, 13.4 deg
east, from its elements of the MPC's list of 2024-09-07, through the hours
of nautical darkness (the Sun 12 deg below the horizon) at its true
altitude (the position of date, apparent sidereal time).

With --south: the sky of the southern hemisphere and of the polar days,
and twilights of other depths than 18 deg. The crossings of the Sun
(ERFA's) through 18, 12, 6 and 0 deg below the horizon in civil days at
sites at 33.9, 45 and 70 deg south, where the midnight Sun and the polar
night give days without a crossing; and the geometric altitudes (no
refraction: the position of date and Greenwich apparent sidereal time) of
C/2023 A3 and of the Moon (ERFA's moon98) at instants at those sites.

With --commands: the reference of the command-line tools. For a few dates
of one comet, at the site given, the same values with the elongation (the
angle Sun - Earth - comet, the Sun seen geometrically from the Earth's
centre), the magnitude and the altitude; and for a test elements file of
comets on either side of the magnitude and altitude limits of
orbivex-tonight, the same at the evening and the morning limit of
astronomical twilight of one night, found here from ERFA's Sun. Altitudes
are geometric (no refraction) from the position precessed and nutated to the
date and Greenwich apparent sidereal time, which the program's altitude,
taken from the 2000.0 position, matches to the precession since 2000 (a few
tenths of a degree in this century).
"""

import math
import sys

import erfa
import numpy as np

K = 0.01720209895  # Gaussian gravitational constant
MU = K * K  # AU^3 / day^2
C_AU_PER_DAY = 173.144632674
MJD0 = 2400000.5
J1950 = 2433282.5
ECLIPTIC_2000 = erfa.ecm06(2451545.0, 0.0)  # ICRS to the ecliptic of 2000.0
ECLIPTIC_1950 = erfa.ecm06(J1950, 0.0)

# Elements of the mean ecliptic and equinox 2000.0 (from data/CometEls.txt,
# the Minor Planet Center's list), except the last, which is made up to reach
# the hyperbolic solver that no real comet within the accepted range uses.
COMETS = [
    # name, perihelion year, month, day, q, e, arg. perihelion, node, inclination, days from perihelion
    ("2P/Encke", 2027, 2, 10.2278, 0.338594, 0.847326, 187.2879, 334.0196, 11.3479,
     [-200, -45, -3, 0.4, 20, 150]),
    ("29P/Schwassmann-Wachmann", 2034, 3, 15.1855, 5.797924, 0.042915, 51.2459, 312.3998, 9.3549,
     [-3000, -400, 0, 365, 2000]),
    ("1P/Halley", 2061, 7, 31.5235, 0.570807, 0.968038, 112.1409, 59.2402, 162.1944,
     [-4000, -180, -20, 0, 8, 60, 400]),
    ("C/1995 O1 (Hale-Bopp)", 1997, 3, 29.0280, 0.926906, 0.994893, 130.7391, 281.8153, 89.7307,
     [-700, -90, -7, 0, 3, 30, 120, 800]),
    ("C/2023 A3 (Tsuchinshan-ATLAS)", 2024, 9, 27.8434, 0.391289, 1.000183, 308.5896, 21.6836, 139.0978,
     [-400, -30, -1, 0, 14.2, 40, 300]),
    ("made-up hyperbola", 2030, 5, 12.25, 1.2, 1.15, 40.0, 150.0, 30.0,
     [-500, -60, 0, 25, 700]),
]
# Halley once more, from its elements turned to the ecliptic of 1950.0.
HALLEY_1950 = "1P/Halley (1950.0)"


def rotation_x(angle):
    c, s = math.cos(angle), math.sin(angle)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def rotation_z(angle):
    c, s = math.cos(angle), math.sin(angle)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def orientation(node, inclination, argument):
    """Columns P, Q, W of the orbit in the ecliptic frame."""
    return rotation_z(math.radians(node)) @ rotation_x(math.radians(inclination)) @ rotation_z(math.radians(argument))


def angles_of(pqw):
    """Node, inclination and argument of perihelion (degrees) of an orientation."""
    w = pqw[:, 2]
    p = pqw[:, 0]
    inclination = math.degrees(math.acos(w[2]))
    node = math.degrees(math.atan2(w[0], -w[1])) % 360
    n = np.array([math.cos(math.radians(node)), math.sin(math.radians(node)), 0.0])
    argument = math.degrees(math.atan2(np.dot(np.cross(n, p), w), np.dot(n, p))) % 360
    return node, inclination, argument


def stumpff(z):
    """Stumpff functions c2, c3 of z; by their series near 0, where the
    closed forms lose digits."""
    if abs(z) < 0.1:
        c2 = c3 = 0.0
        term2, term3 = 1 / 2, 1 / 6
        for k in range(1, 30):
            c2 += term2
            c3 += term3
            term2 *= -z / ((2 * k + 1) * (2 * k + 2))
            term3 *= -z / ((2 * k + 2) * (2 * k + 3))
        return c2, c3
    if z > 0:
        s = math.sqrt(z)
        return (1 - math.cos(s)) / z, (s - math.sin(s)) / (s * z)
    s = math.sqrt(-z)
    return (math.cosh(s) - 1) / -z, (math.sinh(s) - s) / (s * -z)


def orbit_plane(q, e, dt):
    """Position (x to perihelion, y ahead) dt days after perihelion, by the
    universal variable chi, which serves every eccentricity alike. Time grows
    with chi, so the root is bracketed and found by bisection, polished by
    Newton steps."""
    alpha = (1 - e) / q  # 1/a
    sqrt_mu = math.sqrt(MU)

    def time_and_radius(chi):
        z = alpha * chi * chi
        c2, c3 = stumpff(z)
        # At perihelion the radial velocity is 0, so its term drops out.
        t = (q * chi * (1 - z * c3) + chi ** 3 * c3) / sqrt_mu
        r = chi * chi * c2 + q * (1 - z * c2)
        return t, r

    lo, hi = -1.0, 1.0
    while time_and_radius(lo)[0] > dt:
        lo *= 2
    while time_and_radius(hi)[0] < dt:
        hi *= 2
    for _ in range(200):
        mid = (lo + hi) / 2
        if time_and_radius(mid)[0] < dt:
            lo = mid
        else:
            hi = mid
        if hi - lo < 1e-9 * max(1.0, abs(mid)):
            break
    chi = (lo + hi) / 2
    for _ in range(5):
        t, r = time_and_radius(chi)
        chi -= (t - dt) * sqrt_mu / r
    z = alpha * chi * chi
    c2, c3 = stumpff(z)
    f = 1 - chi * chi / q * c2
    g = dt - chi ** 3 / sqrt_mu * c3
    v0 = math.sqrt(MU * (1 + e) / q)
    return np.array([f * q, g * v0, 0.0])


def heliocentric(comet, jd):
    _, t_peri_jd, q, e, pqw = comet
    return pqw @ orbit_plane(q, e, jd - t_peri_jd)


def comet_of(name, year, month, day, q, e, argument, node, inclination):
    """The comet as heliocentric() takes it."""
    djm0, djm = erfa.cal2jd(year, month, int(day))
    return (name, djm0 + djm + (day - int(day)), q, e, orientation(node, inclination, argument))


def delta_t(jd):
    """TT - UT in seconds at jd (UT): the polynomials of Espenak & Meeus
    (Five Millennium Canon of Solar Eclipses, 2006) from 1900 on, the year
    counted in Julian years from 2000.0."""
    y = 2000 + (jd - 2451545.0) / 365.25
    pieces = [  # (the year it ends, the year it counts from, coefficients from the constant term up)
        (1920, 1900, [-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197]),
        (1941, 1920, [21.20, 0.84493, -0.076100, 0.0020936]),
        (1961, 1950, [29.07, 0.407, -1 / 233, 1 / 2547]),
        (1986, 1975, [45.45, 1.067, -1 / 260, -1 / 718]),
        (2005, 2000, [63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599]),
        (2050, 2000, [62.92, 0.32217, 0.005589]),
    ]
    for end, start, coefficients in pieces:
        if 1900 <= y < end:
            return sum(c * (y - start) ** k for k, c in enumerate(coefficients))
    if 2050 <= y < 2150:
        return -20 + 32 * ((y - 1820) / 100) ** 2 - 0.5628 * (2150 - y)
    raise ValueError(f"no Delta T here for the year {y}")


def terrestrial(jd):
    """The instant jd (UT) in TT."""
    return jd + delta_t(jd) / 86400


def astrometric(comet, jd):
    """The comet seen from the Earth's centre at jd (UT; ICRS): the direction
    at the time the light left it, its distance then, and its distance from
    the Sun at jd itself."""
    tt = terrestrial(jd)
    earth = np.array(erfa.epv00(tt, 0.0)[0][0])  # heliocentric, ICRS
    tau = 0.0
    for _ in range(10):
        geocentric = ECLIPTIC_2000.T @ heliocentric(comet, tt - tau) - earth
        tau = np.linalg.norm(geocentric) / C_AU_PER_DAY
    return geocentric, np.linalg.norm(geocentric), np.linalg.norm(heliocentric(comet, tt))


def ra_dec(vector):
    """Right ascension and declination in degrees of a vector."""
    ra = math.degrees(math.atan2(vector[1], vector[0])) % 360
    return ra, math.degrees(math.asin(vector[2] / np.linalg.norm(vector)))


def main():
    print("# Written by make_reference.py from the elements given there; do not edit by hand.")
    print("# name,equinox,year,month,day,q,e,arg_perihelion,ascending_node,inclination,"
          "mjd,ra_degrees,dec_degrees,earth_distance,sun_distance")
    cases = []
    for name, year, month, day, q, e, argument, node, inclination, offsets in COMETS:
        comet = comet_of(name, year, month, day, q, e, argument, node, inclination)
        elements = (2000.0, year, month, day, q, e, argument, node, inclination)
        cases.append((name, elements, comet, offsets))
        if name == "1P/Halley":
            pqw_1950 = ECLIPTIC_1950 @ ECLIPTIC_2000.T @ comet[4]
            node50, inclination50, argument50 = angles_of(pqw_1950)
            elements50 = (1950.0, year, month, day, q, e, argument50, node50, inclination50)
            cases.append((HALLEY_1950, elements50, comet, offsets))
    for name, elements, comet, offsets in cases:
        for offset in offsets:
            jd = comet[1] + offset
            jd = math.floor(jd * 8 + 0.5) / 8  # dates at whole eighths of a day
            geocentric, delta, r = astrometric(comet, jd)
            ra, dec = ra_dec(geocentric)
            equinox, year, month, day, q, e, argument, node, inclination = elements
            print(f"{name},{equinox:.1f},{year},{month},{day:.4f},{q:.6f},{e:.6f},{argument:.6f},{node:.6f},"
                  f"{inclination:.6f},{jd - MJD0:.5f},{ra:.9f},{dec:.9f},{delta:.10f},{r:.10f}")


# Berlin: 52.52 deg north, 13.4 deg east (longitudes are west-positive, as in
# the program), UT = local time - 1.
SITE = (52.52, -13.4, -1.0)
# name, designation, perihelion year, month, day, q, e, arg. perihelion, node, inclination, M0, N
TSUCHINSHAN_ATLAS = ("Tsuchinshan-ATLAS", "C/2023 A3", 2024, 9, 27.8434, 0.391289, 1.000183, 308.5896, 21.6836,
                     139.0978, 6.5, 3.2)
# The runs of orbivex-ephemeris: the dates of each, and the time of day (UT).
EPHEMERIS_RUNS = [
    ([(2024, 9, 20 + 5 * k) if k < 3 else (2024, 10, 5 * k - 10) for k in range(8)], 0.0),
    ([(2024, 10, 1 + 7 * k) for k in range(3)], 21.5),
]
# The night of orbivex-tonight, and its comets, each with the magnitude it is
# to have at the evening limit (its M0 is chosen for it), or None for a
# record without magnitude parameters (M0 and N both 0). The altitudes at
# the two limits are those of the comets' places that night; the last two
# orbits are made up to stand high at both limits and just below 10 deg at
# the morning limit.
NIGHT = (2024, 10, 20)
TONIGHT = [
    # name, designation, orbit (year, month, day, q, e, arg, node, incl), N, magnitude at the evening limit
    ("Tsuchinshan-ATLAS", "C/2023 A3", (2024, 9, 27.8434, 0.391289, 1.000183, 308.5896, 21.6836, 139.0978), 3.2, 5.0),
    ("Encke", "2P", (2027, 2, 10.2278, 0.338594, 0.847326, 187.2879, 334.0196, 11.3479), 4.0, 11.8),
    ("Halley", "1P", (2061, 7, 31.5235, 0.570807, 0.968038, 112.1409, 59.2402, 162.1944), 2.0, 9.0),
    ("Tempel", "10P", (2026, 8, 2.1040, 1.417739, 0.537442, 195.4604, 117.7968, 12.0271), 4.0, 12.3),
    ("Schwassmann-Wachmann", "73P", (2027, 12, 23.1349, 0.915713, 0.700819, 214.6072, 52.3008, 6.2189), 6.0, 7.0),
    ("ATLAS", "C/2024 J3", (2026, 11, 25.4268, 3.865524, 0.999946, 74.0905, 285.9594, 75.6391), 4.0, 6.0),
    ("Circumpolar", "X/2024 T1", (2025, 3, 1.5, 2.5, 0.6, 60.0, 40.0, 80.0), 4.0, 10.5),
    ("Low in the morning", "X/2024 T2", (2025, 3, 1.5, 2.5, 0.6, 60.0, 160.0, 40.0), 4.0, 8.0),
    ("Lemmon", "C/2025 A6", (2025, 11, 8.5202, 0.529814, 0.995608, 132.9562, 108.0997, 143.6634), 0.0, None),
]


def altitude(vector, jd, site):
    """Geometric altitude (degrees) of an ICRS direction seen from the site at jd."""
    latitude, longitude, _ = site
    ra, dec = ra_dec(erfa.pnm06a(jd, 0.0) @ vector)
    hour_angle = math.radians(math.degrees(erfa.gst06a(jd, 0.0, jd, 0.0)) - longitude - ra)
    phi, delta = math.radians(latitude), math.radians(dec)
    return math.degrees(math.asin(math.sin(phi) * math.sin(delta) +
                                  math.cos(phi) * math.cos(delta) * math.cos(hour_angle)))


def geocentric_sun(jd):
    return -np.array(erfa.epv00(jd, 0.0)[0][0])


def sun_crossing(start, end, site, rising, depth=18.0):
    """The first instant (JD) between start and end at which the Sun rises or
    sinks through depth deg below the horizon; None when it does not."""
    def above(jd):
        return altitude(geocentric_sun(jd), jd, site) + depth
    step = 1 / 144
    t = start
    while t < end:
        if (above(t) < 0 <= above(t + step)) if rising else (above(t) >= 0 > above(t + step)):
            low, high = t, t + step
            for _ in range(40):
                middle = (low + high) / 2
                if (above(middle) < 0) == (above(low) < 0):
                    low = middle
                else:
                    high = middle
            return (low + high) / 2
        t += step
    return None


def twilight_limit(local_day, site, rising, depth=18.0):
    """The instant (JD) in the local day that begins at local_day (JD of its
    midnight in UT) at which the Sun rises or sinks through -depth deg."""
    limit = sun_crossing(local_day, local_day + 1, site, rising, depth)
    if limit is None:
        raise ValueError("no twilight limit")
    return limit


def angle_between(a, b):
    return math.degrees(math.atan2(np.linalg.norm(np.cross(a, b)), np.dot(a, b)))


def magnitude_terms(n, delta, r):
    return 5 * math.log10(delta) + 2.5 * n * math.log10(r)


def command_row(kind, date, name, designation, orbit, m0, n, jd):
    """One line of the reference of the commands: the comet at jd."""
    year, month, day, q, e, argument, node, inclination = orbit
    comet = comet_of(name, year, month, day, q, e, argument, node, inclination)
    geocentric, delta, r = astrometric(comet, jd)
    ra, dec = ra_dec(geocentric)
    elongation = angle_between(geocentric_sun(terrestrial(jd)), geocentric)
    magnitude = m0 + magnitude_terms(n, delta, r)
    latitude, longitude, ut_correction = SITE
    print(f"{kind},{date[0]:04d}-{date[1]:02d}-{date[2]:02d},{name},{designation},2000.0,{year},{month},{day:.4f},"
          f"{q:.6f},{e:.6f},{argument:.4f},{node:.4f},{inclination:.4f},{m0:.2f},{n:.2f},"
          f"{latitude:.2f},{longitude:.2f},{ut_correction:.2f},{jd - MJD0:.6f},{ra:.9f},{dec:.9f},"
          f"{delta:.10f},{r:.10f},{elongation:.6f},{altitude(geocentric, jd, SITE):.4f},{magnitude:.4f}")


def commands():
    print("# Written by make_reference.py --commands from the elements given there; do not edit by hand.")
    print("# kind,date,name,designation,equinox,year,month,day,q,e,arg_perihelion,ascending_node,inclination,m0,n,"
          "latitude,longitude,ut_correction,mjd,ra_degrees,dec_degrees,earth_distance,sun_distance,"
          "elongation_degrees,altitude_degrees,magnitude")
    name, designation, *orbit, m0, n = TSUCHINSHAN_ATLAS
    for dates, hour in EPHEMERIS_RUNS:
        for date in dates:
            djm0, djm = erfa.cal2jd(*date)
            command_row("ephemeris", date, name, designation, orbit, m0, n, djm0 + djm + hour / 24)
    djm0, djm = erfa.cal2jd(*NIGHT)
    local_midnight = djm0 + djm + SITE[2] / 24
    evening = twilight_limit(local_midnight, SITE, rising=False)
    morning = twilight_limit(local_midnight + 1, SITE, rising=True)
    for name, designation, orbit, n, wanted in TONIGHT:
        m0 = 0.0
        if wanted is not None:
            comet = comet_of(name, *orbit)
            _, delta, r = astrometric(comet, evening)
            m0 = round(wanted - magnitude_terms(n, delta, r), 2)
        for kind, jd in (("evening", evening), ("morning", morning)):
            command_row(kind, NIGHT, name, designation, orbit, m0, n, jd)


# The night of orbivex-tonight's search: 50 deg north, 10 deg east, UT.
NIGHT_SITE = (50.0, -10.0, 0.0)
SEARCH_NIGHT = (2027, 3, 30)
MIN_ALTITUDE = 10.0
# name, designation, hour angle at mid-night (hours), declination: a comet
# below the least altitude at both limits but high at midnight, one that
# never reaches it, one at its highest at the evening limit that sets in the
# night, and one that rises in the night to its highest at the morning limit.
SEARCH_COMETS = [
    ("High at midnight", "X/2027 A1", 0.0, -15.0),
    ("Never high", "X/2027 A2", 0.0, -35.0),
    ("Setting", "X/2027 A3", 6.5, 10.0),
    ("Rising", "X/2027 A4", -6.5, 10.0),
]


def program_altitude(vector, jd, site):
    """The altitude as the program takes it: the 2000.0 direction and mean sidereal time."""
    latitude, longitude, _ = site
    ra, dec = ra_dec(vector)
    hour_angle = math.radians(math.degrees(erfa.gmst82(jd, 0.0)) - longitude - ra)
    phi, delta = math.radians(latitude), math.radians(dec)
    return math.degrees(math.asin(math.sin(phi) * math.sin(delta) +
                                  math.cos(phi) * math.cos(delta) * math.cos(hour_angle)))


def search_comet(jd, hour_angle, dec, site):
    """Elements of a comet at perihelion at jd, 3 AU from the Earth in the direction of the hour angle and
    declination given, on an orbit of e = 0.5 inclined 30 deg to the plane of the Earth and that direction."""
    latitude, longitude, _ = site
    ra = math.degrees(erfa.gmst82(jd, 0.0)) - longitude - hour_angle * 15
    direction = np.array([math.cos(math.radians(dec)) * math.cos(math.radians(ra)),
                          math.cos(math.radians(dec)) * math.sin(math.radians(ra)), math.sin(math.radians(dec))])
    earth = np.array(erfa.epv00(jd, 0.0)[0][0])
    helio = ECLIPTIC_2000 @ (earth + 3.0 * direction)
    q = np.linalg.norm(helio)
    p = helio / q
    w = np.cross(p, np.array([0.0, 0.0, 1.0]))
    w /= np.linalg.norm(w)
    w = math.cos(math.radians(30)) * np.cross(w, p) + math.sin(math.radians(30)) * w
    w -= np.dot(w, p) * p
    w /= np.linalg.norm(w)
    pqw = np.column_stack([p, np.cross(w, p), w])
    node, inclination, argument = angles_of(pqw)
    year, month, day, fraction = erfa.jd2cal(jd, 0.0)
    return year, month, day + fraction, q, 0.5, argument, node, inclination


def followed_through_night(evening, morning, altitude_at):
    """The comet's highest point between evening and morning (JD), its
    altitude, and the times around it that it passes MIN_ALTITUDE (the ends
    of the night where it does not): minute by minute, then by golden
    section and halving."""
    minutes = int(math.ceil((morning - evening) * 1440))
    times = [evening + k / 1440 for k in range(minutes)] + [morning]
    altitudes = [altitude_at(t) for t in times]
    best = max(range(len(times)), key=lambda k: altitudes[k])
    low, high = times[max(best - 1, 0)], times[min(best + 1, len(times) - 1)]
    for _ in range(40):  # golden section on the best minute's neighbours
        a, b = low + 0.382 * (high - low), low + 0.618 * (high - low)
        if altitude_at(a) < altitude_at(b):
            low = a
        else:
            high = b
    best_time = (low + high) / 2
    best_altitude = altitude_at(best_time)
    listed = best_altitude >= MIN_ALTITUDE

    def crossing(below, above):
        for _ in range(40):
            middle_time = (below + above) / 2
            if altitude_at(middle_time) >= MIN_ALTITUDE:
                above = middle_time
            else:
                below = middle_time
        return (below + above) / 2

    rise, fall = evening, morning
    k = best
    while k >= 0 and altitudes[k] >= MIN_ALTITUDE:
        k -= 1
    if k >= 0:
        rise = crossing(times[k], times[k + 1])
    k = best
    while k < len(times) and altitudes[k] >= MIN_ALTITUDE:
        k += 1
    if k < len(times):
        fall = crossing(times[k], times[k - 1])
    return listed, best_time, best_altitude, rise, fall


def night_rows(site, night, depth, model, comets):
    """The lines of one night of orbivex-tonight's search: the night, then
    each comet with what the search must find. A comet is given by its
    elements, or made up (search_comet) by its hour angle at mid-night and
    its declination; its altitudes are the program's model ("program") or
    true ("true")."""
    djm0, djm = erfa.cal2jd(*night)
    local_midnight = djm0 + djm + site[2] / 24
    evening = twilight_limit(local_midnight, site, rising=False, depth=depth)
    morning = twilight_limit(local_midnight + 1, site, rising=True, depth=depth)
    middle = (evening + morning) / 2
    print(f"night,{site[0]:.2f},{site[1]:.2f},{site[2]:.2f},{MIN_ALTITUDE:.1f},"
          f"{evening - MJD0:.6f},{morning - MJD0:.6f},{night[0]:04d}-{night[1]:02d}-{night[2]:02d},{depth:g},{model}")
    for name, designation, *given in comets:
        if len(given) == 2:
            year, month, day, q, e, argument, node, inclination = search_comet(middle, *given, site)
        else:
            year, month, day, q, e, argument, node, inclination = given
        comet = comet_of(name, year, month, day, q, e, argument, node, inclination)
        model_altitude = program_altitude if model == "program" else altitude

        def altitude_at(jd):
            return model_altitude(astrometric(comet, jd)[0], jd, site)

        listed, best_time, best_altitude, rise, fall = followed_through_night(evening, morning, altitude_at)
        print(f"{name},{designation},{year},{month},{day:.6f},{q:.6f},{e:.6f},{argument:.6f},{node:.6f},"
              f"{inclination:.6f},{int(listed)},{best_time - MJD0:.6f},{best_altitude:.4f},"
              f"{rise - MJD0:.6f},{fall - MJD0:.6f}")


# Cape Town: 33.9 deg south, 18.4 deg east, UT = local time - 2, in its
# long winter night. The comets as those of the north, the declinations
# turned for the southern sky.
SOUTH_SITE = (-33.9, -18.4, -2.0)
SOUTH_NIGHT = (2024, 6, 21)
SOUTH_COMETS = [
    ("High at midnight", "X/2024 S1", 0.0, 25.0),
    ("Never high", "X/2024 S2", 0.0, 50.0),
    ("Setting", "X/2024 S3", 6.5, -10.0),
    ("Rising", "X/2024 S4", -6.5, -10.0),
]
# C/2020 F3 (NEOWISE) from 52 deg north, 13.4 deg east on Greenwich time,
# in the night of 2020-07-15, which has no astronomical darkness there:
# through its nautical darkness, from its line of the MPC's list of
# 2024-09-07 (elements of 2000.0).
NEOWISE_SITE = (52.0, -13.4, 0.0)
NEOWISE_NIGHT = (2020, 7, 15)
NEOWISE = [("NEOWISE", "C/2020 F3", 2020, 7, 4.4061, 0.294606, 0.999241, 37.3860, 61.0972, 129.1538)]


def night_search():
    print("# Written by make_reference.py --night from the comets given there; do not edit by hand.")
    print("# night,latitude,longitude,ut_correction,min_altitude,evening_mjd,morning_mjd,date,twilight_degrees,"
          "altitudes")
    print("# name,designation,year,month,day,q,e,arg_perihelion,ascending_node,inclination,"
          "listed,best_mjd,best_altitude,from_mjd,until_mjd")
    night_rows(NIGHT_SITE, SEARCH_NIGHT, 18.0, "program", SEARCH_COMETS)
    night_rows(SOUTH_SITE, SOUTH_NIGHT, 18.0, "program", SOUTH_COMETS)
    night_rows(NEOWISE_SITE, NEOWISE_NIGHT, 12.0, "true", NEOWISE)


# Southern sites (longitudes west-positive): Cape Town on UT + 2, Sydney on
# UT + 10, Dunedin on UT + 12, and 70 deg south, 12 deg east on UT.
SOUTHERN_SITES = [(-33.9, -18.4, -2.0), (-33.9, -151.2, -10.0), (-45.0, -170.5, -12.0), (-70.0, -12.0, 0.0)]
# The dates whose civil days are searched at every site, each with the day
# after it: midwinter and midsummer of the south (the polar night and the
# midnight Sun at -70) and an equinox.
LIMIT_DATES = [(2024, 6, 21), (2024, 12, 21), (2025, 3, 20)]
DEPTHS = [18.0, 12.0, 6.0, 0.0]
# The instants (UT) at which C/2023 A3 and the Moon are seen from each site.
SKY_INSTANTS = [(2024, 10, 12, 0.0), (2024, 10, 12, 17.5), (2024, 10, 20, 9.25), (2024, 11, 3, 21.0)]


def southern_sky():
    print("# Written by make_reference.py --south from the sites given there; do not edit by hand.")
    print("# limits,latitude,longitude,ut_correction,date,twilight_degrees,rise_mjd,set_mjd "
          "(the Sun's crossings in the local civil day; empty when there is none)")
    for site in SOUTHERN_SITES:
        for date in LIMIT_DATES:
            djm0, djm = erfa.cal2jd(*date)
            for day in (0, 1):
                local_midnight = djm0 + djm + day + site[2] / 24
                year, month, day_of_month, _ = erfa.jd2cal(local_midnight - site[2] / 24 + 0.5, 0.0)
                for depth in DEPTHS:
                    crossings = [sun_crossing(local_midnight, local_midnight + 1, site, rising, depth)
                                 for rising in (True, False)]
                    texts = ["" if c is None else f"{c - MJD0:.6f}" for c in crossings]
                    print(f"limits,{site[0]:.2f},{site[1]:.2f},{site[2]:.2f},"
                          f"{year:04d}-{month:02d}-{day_of_month:02d},{depth:g},{texts[0]},{texts[1]}")
    print("# sky,latitude,longitude,ut_correction,mjd,comet_altitude_degrees,moon_altitude_degrees "
          "(C/2023 A3 of make_reference.py --commands)")
    name, designation, *orbit, m0, n = TSUCHINSHAN_ATLAS
    comet = comet_of(name, *orbit)
    for site in SOUTHERN_SITES:
        for year, month, day, hour in SKY_INSTANTS:
            djm0, djm = erfa.cal2jd(year, month, day)
            jd = djm0 + djm + hour / 24
            moon = np.array(erfa.moon98(jd, 0.0)[0])
            print(f"sky,{site[0]:.2f},{site[1]:.2f},{site[2]:.2f},{jd - MJD0:.6f},"
                  f"{altitude(astrometric(comet, jd)[0], jd, site):.4f},{altitude(moon, jd, site):.4f}")


if __name__ == "__main__":
    if sys.argv[1:] == ["--commands"]:
        commands()
    elif sys.argv[1:] == ["--night"]:
        night_search()
    elif sys.argv[1:] == ["--south"]:
        southern_sky()
    else:
        main()
