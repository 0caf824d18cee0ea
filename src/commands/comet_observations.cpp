// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/comet_observations.h"

#include "commands/data_files.h"
#include "observations/observation_record.h"
#include "platform/record_file.h"
#include "screen/configuration.h"

// Opens the observations file in force and streams its decoded records into LightCurvePoints,
// which gets a function that runs through them in place of a list. That function holds the file by
// reference, so the file has to stay open until LightCurvePoints returns.
std::optional<std::vector<LightCurvePoint>> ReadCometPoints(const CommandSyntax& syntax, const OrbitSetup& orbit,
                                                            const ObservationChoice& choice,
                                                            const LeftOutNote& left_out, std::ostream& err) {
  RecordFile file(kObservationRecordSize);
  if (!OpenCommandFile(syntax, file, ObservationsFilePath("", ObservationsFileName), "observations file", err))
    return std::nullopt;
  // Taken as they are read, block by block.
  const auto records = [&](const ObservationTaker& take) {
    // The record's number is dropped here, as the taker wants the observation alone.
    ForEveryRecord(file, DecodeObservationRecord, [&](std::size_t, const ObservationRecord& o) { take(o); });
  };
  return LightCurvePoints(records, static_cast<std::size_t>(file.Size()), choice, orbit,
                          ComputationMessages(syntax, err), left_out);
}
