#!/usr/bin/python3
"""Reference positions for the accuracy test of the ephemeris computation.

Run by hand, never by the build:  /usr/bin/python3 make_reference.py > reference_positions.csv
Needs Debian's python3-erfa (and numpy); the test itself reads only the CSV.

For each comet and date: the astrometric geocentric right ascension and
declination (ICRS, which the mean equator and equinox of 2000.0 matches to a
few hundredths of an arcsecond), the distance from the Earth at the time the
light left the comet, and the heliocentric distance at the date itself. The
comet moves on a pure two-body orbit about the Sun from the same elements;
the Earth comes from ERFA's epv00 (heliocentric); the light time is
iterated to convergence. Dates are taken as TT, since the program makes no
distinction between time scales.
"""

import math

import erfa
import numpy as np

K = 0.01720209895  # Gaussian gravitational constant
MU = K * K  # AU^3 / day^2
C_AU_PER_DAY = 173.144632674
MJD0 = 2400000.5
J1950 = 2433282.5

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


def main():
    ecliptic_2000 = erfa.ecm06(2451545.0, 0.0)  # ICRS to the ecliptic of 2000.0
    ecliptic_1950 = erfa.ecm06(J1950, 0.0)
    print("# Written by make_reference.py from the elements given there; do not edit by hand.")
    print("# name,equinox,year,month,day,q,e,arg_perihelion,ascending_node,inclination,"
          "mjd,ra_degrees,dec_degrees,earth_distance,sun_distance")
    cases = []
    for name, year, month, day, q, e, argument, node, inclination, offsets in COMETS:
        djm0, djm = erfa.cal2jd(year, month, int(day))
        t_peri_jd = djm0 + djm + (day - int(day))
        pqw = orientation(node, inclination, argument)
        elements = (2000.0, year, month, day, q, e, argument, node, inclination)
        cases.append((name, elements, (name, t_peri_jd, q, e, pqw), offsets))
        if name == "1P/Halley":
            pqw_1950 = ecliptic_1950 @ ecliptic_2000.T @ pqw
            node50, inclination50, argument50 = angles_of(pqw_1950)
            elements50 = (1950.0, year, month, day, q, e, argument50, node50, inclination50)
            cases.append((HALLEY_1950, elements50, (name, t_peri_jd, q, e, pqw), offsets))
    for name, elements, comet, offsets in cases:
        for offset in offsets:
            jd = comet[1] + offset
            jd = math.floor(jd * 8 + 0.5) / 8  # dates at whole eighths of a day
            earth = np.array(erfa.epv00(jd, 0.0)[0][0])  # heliocentric, ICRS
            tau = 0.0
            for _ in range(10):
                geocentric = ecliptic_2000.T @ heliocentric(comet, jd - tau) - earth
                tau = np.linalg.norm(geocentric) / C_AU_PER_DAY
            delta = np.linalg.norm(geocentric)
            ra = math.degrees(math.atan2(geocentric[1], geocentric[0])) % 360
            dec = math.degrees(math.asin(geocentric[2] / delta))
            r = np.linalg.norm(heliocentric(comet, jd))
            equinox, year, month, day, q, e, argument, node, inclination = elements
            print(f"{name},{equinox:.1f},{year},{month},{day:.4f},{q:.6f},{e:.6f},{argument:.6f},{node:.6f},"
                  f"{inclination:.6f},{jd - MJD0:.5f},{ra:.9f},{dec:.9f},{delta:.10f},{r:.10f}")


if __name__ == "__main__":
    main()
