// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string>

#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/state.h"
#include "screen/configuration.h"
#include "screen/record_search.h"
#include "screen/state.h"

void SeekComets() {
  const std::optional<std::string> activated =
      RunRecordSearch(NamedRecordSearch("S E E K    C O M E T S ", kCometSearchEstimate, CurrentComet,
                                        DecodeCometRecord, EncodeCometRecord),
                      ElementsFilePath(DataDirectory, ActiveFileName));
  if (activated) ElementsFileName = *activated;
}
