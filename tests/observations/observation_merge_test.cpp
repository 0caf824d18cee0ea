// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "observations/observations_test.h"
#include "platform/file_lock.h"
#include "platform/test_doubles.h"

namespace {

// An estimate of Hale-Bopp on a day of March 1997 at a time of day.
ObservationRecord Estimate(int day, double thousandths, std::string_view remark = "") {
  ObservationRecord o = HaleBoppObservation();
  o.obs_year = 1997;
  o.obs_month = 3;
  o.obs_day = static_cast<std::int16_t>(day);
  o.day_thousandths = thousandths;
  o.remarks[0] = remark;
  return o;
}

std::vector<std::string> Remarks(const std::vector<ObservationRecord>& records) {
  std::vector<std::string> remarks;
  for (const ObservationRecord& o : records) remarks.push_back(o.remarks[0].str());
  return remarks;
}

TEST(IsSameObservation, DesignationDateObserverMethodAndBrightness) {
  const ObservationRecord seen = Estimate(29, 823);
  ObservationRecord same = seen;
  same.comet_name = "Comet Hale-Bopp";
  same.provisional_designation = "c/1995o1";
  same.observer_code = "lov01";
  same.magnitude_method = "s";
  same.brightness = "  -0.8";
  same.day_thousandths = 820;  // the same hundredth of the day
  same.aperture = "20.0";
  same.remarks = {"another remark"};
  EXPECT_TRUE(IsSameObservation(seen, same));

  const auto changed = [&seen](auto change) {
    ObservationRecord other = seen;
    change(other);
    return other;
  };
  const ObservationRecord others[] = {
      changed([](ObservationRecord& o) { o.provisional_designation = "C/1995 O2"; }),
      changed([](ObservationRecord& o) { o.day_thousandths = 826; }),
      changed([](ObservationRecord& o) { o.obs_day = 28; }),
      changed([](ObservationRecord& o) { o.obs_year = 1996; }),
      changed([](ObservationRecord& o) { o.observer_code = "BOR  "; }),
      changed([](ObservationRecord& o) { o.magnitude_method = "B"; }),
      changed([](ObservationRecord& o) { o.brightness = "-0.8: "; }),
      changed([](ObservationRecord& o) { o.brightness = "-0.9  "; }),
  };
  for (const ObservationRecord& other : others)
    EXPECT_FALSE(IsSameObservation(seen, other))
        << other.provisional_designation.str() << " " << other.obs_year << "-" << other.obs_day << "."
        << other.day_thousandths << " " << other.observer_code.str() << other.magnitude_method.str()
        << other.brightness.str();
}

TEST(MergeObservations, EachInItsPlaceByDateAndNoneTwice) {
  const std::vector<ObservationRecord> file = {Estimate(25, 500, "file 25"), Estimate(20, 100, "file 20"),
                                               Estimate(20, 100, "file 20 again"), Estimate(10, 0, "file 10")};
  ObservationRecord again = file[1];
  again.remarks[0] = "arriving 20, there already";
  ObservationRecord later_that_day = Estimate(20, 100, "arriving 20, same time");
  later_that_day.magnitude_method = "B";
  const std::vector<ObservationRecord> arriving = {
      Estimate(28, 0, "arriving 28"),
      Estimate(5, 10, "arriving 5"),
      again,
      Estimate(22, 999, "arriving 22"),
      later_that_day,
      Estimate(28, 0, "arriving 28 twice"),
      Estimate(25, 520, "arriving 25"),
      Estimate(15, 0, "arriving 15"),
  };
  const MergedObservations merged = MergeObservations(file, arriving);
  EXPECT_EQ(merged.added, 6u);
  EXPECT_EQ(merged.already, 2u);
  EXPECT_EQ(Remarks(merged.records), (std::vector<std::string>{"arriving 28", "arriving 25", "file 25", "arriving 22",
                                                               "file 20", "file 20 again", "arriving 20, same time",
                                                               "arriving 15", "file 10", "arriving 5"}));

  // A file that is out of order stays in its order; a new observation goes
  // before the first record observed before it.
  const MergedObservations moved =
      MergeObservations({Estimate(10, 0, "10"), Estimate(25, 0, "25")}, {Estimate(20, 0, "20"), Estimate(5, 0, "5")});
  EXPECT_EQ(Remarks(moved.records), (std::vector<std::string>{"20", "10", "25", "5"}));
}

class ImportObservationsTest : public ObservationsTest {
 protected:
  // The import as orbivex-icq makes it, under the file's lock (none can be
  // had for a folder at the name).
  static ObservationImport Imported(const std::string& path, const std::vector<ObservationRecord>& arriving) {
    FileLock lock;
    lock.Take(path, 0);
    return ImportObservations(path, arriving);
  }
  std::string Bytes(const std::string& file) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(PathOf(file));
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(ImportObservationsTest, ANewFileIsCreatedAndAnOldOneKeepsItsPartialRecord) {
  const ObservationImport created = Imported(PathOf("New.dat"), {Estimate(10, 0, "10"), Estimate(20, 0, "20")});
  EXPECT_EQ(created.outcome, ObservationImport::Outcome::kWritten);
  EXPECT_FALSE(created.existed);
  EXPECT_EQ(Remarks(StoredRecords("New.dat")), (std::vector<std::string>{"20", "10"}));

  WriteRecords({Estimate(25, 0, "25"), Estimate(15, 0, "15")}, "Vds.dat");
  {
    std::ofstream damaged(PathOf("Vds.dat"), std::ios::app | std::ios::binary);
    damaged << "partial";
  }
  const ObservationImport merged = Imported(PathOf("VDS.DAT"), {Estimate(20, 0, "20"), Estimate(25, 0)});
  EXPECT_EQ(merged.outcome, ObservationImport::Outcome::kWritten);
  EXPECT_TRUE(merged.existed);
  EXPECT_EQ(merged.added, 1u);
  EXPECT_EQ(merged.already, 1u);
  EXPECT_EQ(merged.records, 3u);
  EXPECT_EQ(Remarks(StoredRecords("Vds.dat")), (std::vector<std::string>{"25", "20", "15"}));
  EXPECT_TRUE(Bytes("Vds.dat").ends_with("partial"));
  EXPECT_EQ(Bytes("Vds.dat").size(), 3 * kObservationRecordSize + 7);
  EXPECT_FALSE(std::filesystem::exists(PathOf("VDS.DAT")));
}

TEST_F(ImportObservationsTest, NothingIsWrittenWithoutANewObservationPastTheLimitOrWhenAWriteFails) {
  WriteRecords({Estimate(25, 0, "25")}, "Vds.dat");
  const std::string before = Bytes("Vds.dat");
  const auto stays = [&](const ObservationImport& result, ObservationImport::Outcome outcome) {
    EXPECT_EQ(result.outcome, outcome);
    EXPECT_EQ(Bytes("Vds.dat"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  };
  stays(Imported(PathOf("Vds.dat"), {Estimate(25, 0)}), ObservationImport::Outcome::kNothingNew);
  {
    FailingWrites failing(0);
    stays(Imported(PathOf("Vds.dat"), {Estimate(20, 0)}), ObservationImport::Outcome::kCannotWrite);
  }
  // A file one short of the limit takes one more observation, not two.
  {
    std::ofstream full(PathOf("Vds.dat"), std::ios::binary | std::ios::trunc);
    const ObservationRecordBytes record = EncodeObservationRecord(Estimate(1, 0));
    for (std::int32_t n = 0; n < kMaxObservationRecords - 1; ++n)
      full.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }
  const std::string full = Bytes("Vds.dat");
  const ObservationImport too_many = Imported(PathOf("Vds.dat"), {Estimate(20, 0), Estimate(21, 0)});
  EXPECT_EQ(too_many.outcome, ObservationImport::Outcome::kTooMany);
  EXPECT_EQ(too_many.records, static_cast<std::size_t>(kMaxObservationRecords) + 1);
  EXPECT_EQ(Bytes("Vds.dat"), full);
  EXPECT_EQ(Imported(PathOf("Vds.dat"), {Estimate(20, 0)}).outcome, ObservationImport::Outcome::kWritten);
  EXPECT_EQ(StoredRecords("Vds.dat").size(), static_cast<std::size_t>(kMaxObservationRecords));

  std::filesystem::create_directory(PathOf("Dir.dat"));
  EXPECT_EQ(Imported(PathOf("Dir.dat"), {Estimate(20, 0)}).outcome, ObservationImport::Outcome::kCannotRead);
}

}  // namespace
