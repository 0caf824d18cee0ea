// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/element_export.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "astro/calendar.h"
#include "astro/frames.h"
#include "astro/kepler.h"
#include "platform/pascal_text.h"

namespace {

std::string F(double x, int width, int decimals) { return FormatReal(x, width, decimals); }
std::string I(std::int64_t n, int width) { return FormatInt(n, width); }

std::string_view Head(std::string_view text, std::size_t count) { return text.substr(0, count); }

// The blank in front of a one-digit number becomes "0".
std::string ZeroFilled(std::string text) {
  if (!text.empty() && text.front() == ' ') text.front() = '0';
  return text;
}

// The angle of (x, y) in degrees, 0 <= angle < 360, as the exact inverse of
// SinDeg and CosDeg: the orientation was built with the program's degree
// factor, which puts 360 deg a little short of a full turn, so the angle is
// taken from the full turn in radians and divided by that factor. An orbit
// that is not precessed thus keeps its angles to the last digits.
double AngleOf(double y, double x) {
  double radians = std::atan2(y, x);
  if (radians < 0) radians += 2 * std::numbers::pi;
  const double angle = radians / kDegreeFactor;
  return angle >= 360 ? angle - 360 : angle;
}

Vector3 Column(const Matrix3& m, int j) { return {m[0][j], m[1][j], m[2][j]}; }

}  // namespace

std::string DanceLine(const CometRecord& comet) {
  std::string day = F(comet.perihelion_day, 4, 1);
  day.erase(day.find('.'), 1);
  return PadRight(Head(comet.comet_name, 9), 11) + F(comet.perihelion_distance, 8, 6) + " " +
         F(comet.eccentricity, 8, 6) + " " + F(comet.inclination, 8, 4) + " " + F(comet.ascending_node, 8, 4) + " " +
         F(comet.arg_perihelion, 8, 4) + " " + I(comet.perihelion_year, 4) + "." +
         ZeroFilled(I(comet.perihelion_month, 2)) + ZeroFilled(day) + " " + comet.comet_name.str();
}

std::string GuideLine(const CometRecord& comet) {
  // The name field is cut to its 43 columns, so that a long name and
  // designation cannot push the numbers out of the columns GUIDE reads.
  const std::string name =
      std::string(TrimmedRight(comet.comet_name)) + " (" + comet.provisional_designation.str() + ")";
  const OrbitAngles angles = AnglesForEquinox2000(comet);
  return PadRight(Head(name, 43), 43) + F(comet.perihelion_day, 8, 5) + " " + I(comet.perihelion_month, 2) + " " +
         I(comet.perihelion_year, 4) + " " + "  0.0000000" + "   " + F(comet.perihelion_distance, 9, 7) + "   " +
         F(comet.eccentricity, 9, 7) + " " + F(angles.inclination, 11, 7) + " " + F(angles.arg_perihelion, 11, 7) +
         " " + F(angles.ascending_node, 11, 7) + " 2000.0  " + F(comet.magnitude_m0, 4, 1) + "  " +
         F(comet.magnitude_n, 5, 2);
}

std::array<std::string, 2> EcuLines(const CometRecord& comet) {
  // Built by appending: g++ 12 at -O3 takes a text put in front of a
  // temporary for an overlapping copy.
  std::string name = " ";
  name += Head(comet.comet_name, 15);
  name += " ";
  name += Head(comet.provisional_designation, 10);
  std::string elements = " E  C  ";
  elements += F(comet.equinox, 4, 0) + "  " + I(comet.perihelion_year, 4) + "  " + I(comet.perihelion_month, 2) + " " +
              F(comet.perihelion_day, 6, 3) + "  " + F(comet.perihelion_distance, 5, 3) + "  " +
              F(comet.eccentricity, 6, 4) + " " + F(comet.arg_perihelion, 7, 3) + "  " + F(comet.ascending_node, 7, 3) +
              "  " + F(comet.inclination, 7, 3) + " " + F(comet.magnitude_n, 3, 1) + "  " + F(comet.magnitude_m0, 4, 1);
  return {name, elements};
}

std::string SkymapLine(const CometRecord& comet) {
  return comet.comet_name.str() + "  " + comet.provisional_designation.str() + " " + I(comet.perihelion_year, 4) + " " +
         I(comet.perihelion_month, 2) + " " + F(comet.perihelion_day, 6, 3) + " " + F(comet.perihelion_distance, 8, 6) +
         " " + F(comet.eccentricity, 8, 6) + " " + F(comet.arg_perihelion, 7, 3) + " " + F(comet.ascending_node, 7, 3) +
         " " + F(comet.inclination, 7, 3) + " " + F(comet.magnitude_m0, 4, 1) + " " + F(comet.magnitude_n, 4, 1);
}

OrbitAngles PrecessOrbitAngles(const OrbitAngles& angles, double t1, double t2) {
  const Matrix3 precession = PrecessionMatrix(t1, t2);
  const Matrix3 pqr = GaussianVectors(angles.ascending_node, angles.inclination, angles.arg_perihelion);
  const Vector3 p = ApplyMatrix(precession, Column(pqr, 0));
  const Vector3 r = ApplyMatrix(precession, Column(pqr, 2));
  // The pole R is (sin i sin node, -sin i cos node, cos i). The argument is
  // measured in the orbit's plane from the node N to the perihelion P, with
  // R x N the direction 90 deg beyond the node in the sense of motion.
  OrbitAngles out{};
  out.inclination = AngleOf(std::sqrt(r.x * r.x + r.y * r.y), r.z);
  out.ascending_node = AngleOf(r.x, -r.y);
  const double cn = CosDeg(out.ascending_node);
  const double sn = SinDeg(out.ascending_node);
  const Vector3 node{cn, sn, 0};
  const Vector3 beyond_node{-r.z * sn, r.z * cn, r.x * sn - r.y * cn};
  out.arg_perihelion = AngleOf(Dot(p, beyond_node), Dot(p, node));
  return out;
}

OrbitAngles AnglesForEquinox2000(const CometRecord& comet) {
  const OrbitAngles stored{comet.inclination, comet.arg_perihelion, comet.ascending_node};
  if (comet.equinox == 2000) return stored;
  return PrecessOrbitAngles(stored, CenturiesFromEquinox(comet.equinox), 0);
}
