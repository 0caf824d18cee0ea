// The light curve as a picture: the observations against time, bright at
// the top, with the law of the elements dashed and the fitted law solid
// across the frame, and each observation telling its date and brightness
// when the pointer rests on it.
#pragma once

#include <vector>

#include "analysis/law_fit.h"
#include "analysis/light_curve.h"
#include "astro/text_sink.h"
#include "elements/comet_record.h"
#include "ephemeris/state.h"
#include "platform/svg_writer.h"

// The picture of `points` (at least one, oldest first) of `comet`, whose
// orbit gives the two curves; the solvers' rare warnings go to `message`.
SvgWriter LightCurvePicture(const CometRecord& comet, const std::vector<LightCurvePoint>& points, const LawFit& fit,
                            const OrbitSetup& orbit, TextSink message);
