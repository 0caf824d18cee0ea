// orbivex-make-observations TEXT NAME: the observations of the text file
// TEXT (see observation_text.h) written as the observation file NAME.dat in
// the current directory, newest first. Nothing is written when a line is
// not an observation. Built for the demo folder; not installed.
#include <iostream>
#include <string>
#include <vector>

#include "observations/observation_record.h"
#include "observations/observation_text.h"
#include "platform/pascal_text.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orbivex-make-observations TEXT NAME\n";
    return 2;
  }
  TextFile text;
  if (!text.OpenRead(argv[1])) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::vector<ObservationRecord> observations;
  bool complete = true;
  std::string line;
  for (int number = 1; text.ReadLine(line); ++number) {
    const std::string_view bare = Trimmed(line);
    if (bare.empty() || bare.front() == '#') continue;
    const TextObservation read = ObservationFromText(line);
    if (read.observation) {
      observations.push_back(*read.observation);
    } else {
      std::cerr << argv[1] << ":" << number << ": " << read.error << "\n";
      complete = false;
    }
  }
  if (!complete) return 1;
  SortNewestFirst(observations);
  const std::string path = ObservationsFilePath("", argv[2]);
  try {
    ReplacementFile file(path, kObservationRecordSize);
    for (std::size_t n = 0; n < observations.size(); ++n)
      WriteObservationRecord(file.file(), static_cast<std::int32_t>(n), observations[n]);
    file.Commit();
  } catch (const RunTimeError& error) {
    std::cerr << error.path << ": cannot be written\n";
    return 1;
  }
  std::cout << observations.size() << " observations written to " << path << "\n";
  return 0;
}
