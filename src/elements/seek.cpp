#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/state.h"
#include "screen/configuration.h"
#include "screen/record_search.h"
#include "screen/state.h"

namespace {

// The comet is read into CurrentComet, which afterwards holds the last
// record searched.
bool TakeComet(std::span<std::uint8_t> record, const SearchTexts& search) {
  CometRecordBytes bytes;
  std::copy(record.begin(), record.end(), bytes.begin());
  CurrentComet = DecodeCometRecord(bytes);
  const SearchMatch match = MatchSearch(CurrentComet.comet_name, CurrentComet.provisional_designation, search);
  if (!match.hit) return false;
  CurrentComet.comet_name = match.name;
  CurrentComet.provisional_designation = match.number;
  bytes = EncodeCometRecord(CurrentComet);
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return true;
}

}  // namespace

void SeekComets() {
  const std::optional<std::string> activated =
      RunRecordSearch({"S E E K    C O M E T S ", kCometRecordSize, kCometSearchEstimate, TakeComet},
                      ElementsFilePath(DataDirectory, ActiveFileName));
  if (activated) ElementsFileName = *activated;
}
