// SPDX-License-Identifier: GPL-3.0-or-later
// The light curve as a picture in two panels. Above, the observations
// against time, bright at the top, with perihelion marked, the law of the
// elements as a broad pale band beneath them and the fitted law (or the laws
// before and after perihelion) as thin lines over them, so that a law that
// matches the stored one still shows both and a fit stays in sight among
// thousands of estimates. Below, the reduced magnitude m - 5 log delta
// against log r, where every law is a straight line, so that whether a law
// fits shows at a glance; split, the estimates of either side of perihelion
// take the colour of its law. The observers with the most estimates of the
// comet have marks of their own, and each mark tells its estimates' dates,
// brightness and observers when the pointer rests on it.
#pragma once

#include "analysis/light_curve_analysis.h"
#include "astro/text_sink.h"
#include "elements/comet_record.h"
#include "ephemeris/state.h"
#include "platform/svg_writer.h"

// The picture of `analysis` (at least one point, and a law fitted to some
// part) of `comet`, whose orbit gives the curves; the solvers' rare
// warnings go to `message`.
SvgWriter LightCurvePicture(const CometRecord& comet, const LightCurveAnalysis& analysis, const OrbitSetup& orbit,
                            TextSink message);
