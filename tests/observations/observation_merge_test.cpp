// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
std::vector<std::string> Remarks(const std::vector<const ObservationRecord*>& records) {
  std::vector<std::string> remarks;
  for (const ObservationRecord* o : records) remarks.push_back(o->remarks[0].str());
  return remarks;
}

// The observation's time and method, as a caller's rule of sameness.
std::string TimeAndMethod(const ObservationRecord& o) {
  return std::to_string(o.obs_day) + "." + std::to_string(o.day_thousandths) + o.magnitude_method.str();
}

ArrivingObservations Arriving(const std::vector<ObservationRecord>& observations) {
  ArrivingObservations arriving;
  for (const ObservationRecord& o : observations) arriving.Add(o, TimeAndMethod(o));
  return arriving;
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
  const ArrivingObservations taken = Arriving(arriving);
  EXPECT_EQ(taken.records().size(), 7u);
  EXPECT_EQ(taken.repeated(), 1u);
  const MergedObservations merged = MergeObservations(file, taken, TimeAndMethod);
  EXPECT_EQ(merged.added, 6u);
  EXPECT_EQ(merged.already, 2u);
  EXPECT_EQ(Remarks(merged.records), (std::vector<std::string>{"arriving 28", "arriving 25", "file 25", "arriving 22",
                                                               "file 20", "file 20 again", "arriving 20, same time",
                                                               "arriving 15", "file 10", "arriving 5"}));

  // A file that is out of order stays in its order; a new observation goes
  // before the first record observed before it.
  const std::vector<ObservationRecord> unordered = {Estimate(10, 0, "10"), Estimate(25, 0, "25")};
  const ArrivingObservations between = Arriving({Estimate(20, 0, "20"), Estimate(5, 0, "5")});
  const MergedObservations moved = MergeObservations(unordered, between, TimeAndMethod);
  EXPECT_EQ(Remarks(moved.records), (std::vector<std::string>{"20", "10", "25", "5"}));
}

// Each of many identities found, however many have come, with room made
// for them first or not.
TEST(ArrivingObservations, FindsEachIdentityAmongMany) {
  for (const std::size_t room : {0u, 10u}) {
    ArrivingObservations arriving;
    if (room > 0) arriving.Reserve(room, 8);
    for (int n = 0; n < 3000; ++n) {
      EXPECT_TRUE(arriving.Add(Estimate(1 + n % 28, n % 1000, std::to_string(n)), "id " + std::to_string(n)));
      if (n % 7 == 0) {
        EXPECT_FALSE(arriving.Add(Estimate(1, 0), "id " + std::to_string(n / 2)));
      }
    }
    EXPECT_EQ(arriving.records().size(), 3000u);
    EXPECT_EQ(arriving.repeated(), 429u);
    for (int n = 0; n < 3000; n += 37) {
      const std::optional<std::size_t> place = arriving.Find("id " + std::to_string(n));
      ASSERT_TRUE(place) << n;
      EXPECT_EQ(arriving.records()[*place].remarks[0], std::to_string(n));
    }
    EXPECT_FALSE(arriving.Find("id 3000"));
    EXPECT_FALSE(arriving.Find(""));
  }
  EXPECT_FALSE(ArrivingObservations().Find("id 0"));
}

class ImportObservationsTest : public ObservationsTest {
 protected:
  // The import as orbivex-icq makes it, under the file's lock (none can be
  // had for a folder at the name).
  static ObservationImport Imported(const std::string& path, const std::vector<ObservationRecord>& arriving) {
    FileLock lock;
    lock.Take(path, 0);
    return ImportObservations(path, Arriving(arriving), TimeAndMethod);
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
