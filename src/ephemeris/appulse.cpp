// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/appulse.h"

#include <optional>
#include <string>
#include <string_view>

#include "astro/moon.h"
#include "elements/state.h"
#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "ephemeris/stepper.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/replacement_file.h"
#include "platform/text_file.h"
#include "platform/text_replacement.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

constexpr int kCutNoteRow = 11;
constexpr int kMessageRow = 13;
constexpr int kEndRow = 15;
constexpr int kAgeNoteRow = 3;

std::string EncounterPath() { return DataDirectory + "Encount.txt"; }

// The note on the elements' age stays on the screen for the rest of the search.
void DrawSearchScreen(bool objects_cut, std::string_view age_note) {
  OpenPanel(1, 1, 80, 25, Colours.BlackBackground);
  TextColor(Colours.MenuItemText);
  WriteAt(1, 5, " ORBIVEX seek appulses   [ESC] = Stop");
  if (objects_cut) WriteAt(1, kCutNoteRow, "Only the first 250 objects of the file are searched");
  WriteAt(1, kAgeNoteRow, age_note);
}

void ShowCounters(int dates, int appulses) {
  WriteAt(1, 7, FormatInt(dates, 3) + " days calculated");
  WriteAt(1, 9, FormatInt(appulses, 3) + " appulses found ");
}

// The solvers' and the Moon's warnings, each over the one before.
void WriteSearchMessage(std::string_view text) {
  GotoXY(1, kMessageRow);
  ClrEol();
  Write(text);
}

}  // namespace

int SearchAppulses(const OrbitSetup& orbit, const EphemerisRequest& request, const ObservingSite& site,
                   std::span<const DeepSkyObject> objects, double limit, TextSink line_out, TextSink age_out,
                   const std::function<void(const Appulse&)>& found, const std::function<bool(int dates)>& date_done) {
  EphemerisStepper stepper = StartEphemeris(orbit, request, site, TwilightLimits{});
  for (int dates = 1; dates <= kAppulseSteps; ++dates) {
    const EphemerisPoint point = ComputePoint(stepper, line_out);
    const CometPosition& comet = point.position;
    if (!comet.integrated)
      if (const std::optional<std::string> note = NoteOnce(stepper.age, MjdFromCenturies(stepper.t))) age_out(*note);
    const CalendarDate& date = point.date;
    bool first_of_date = true;
    double altitude = 0;
    for (const DeepSkyObject& object : objects) {
      const double distance = DistanceFromObject(comet.ra, comet.dec, object);
      if (distance > limit) continue;
      // The Moon and the comet's altitude belong to the date, not to the
      // object: they are worked out at the date's first appulse. Nothing of
      // the Moon is listed; its theory is asked only for its warning about
      // dates before 1583.
      if (first_of_date) {
        MoonCircumstances(date.day, date.month, date.year, date.hour, site, line_out);
        altitude = HorizonAltitude(date.day, date.month, date.year, request.request_time, comet.ra, comet.dec, site);
        first_of_date = false;
      }
      found({&object, date, distance, comet, altitude});
    }
    stepper.t = NextEpoch(request, stepper.k, stepper.t);
    ++stepper.k;
    if (!date_done(dates)) return dates;
  }
  return kAppulseSteps;
}

bool EncounterList::Start(const std::string& path) {
  if (!CanReplaceFile(path, Replace::kWhateverIsThere)) return false;
  path_ = path;
  text_.clear();
  AddLine(kEncounterHeader);
  AddLine(kEncounterSecondLine);
  return true;
}

void EncounterList::AddLine(std::string_view line) {
  text_ += line;
  text_ += "\r\n";
}

void EncounterList::Add(const Appulse& appulse, std::string_view comet_name, std::string_view designation) {
  AddLine(AppulseLine(*appulse.object, appulse.date, appulse.distance, SplitPosition(appulse.comet.ra),
                      SplitPosition(appulse.comet.dec), appulse.altitude, comet_name, designation));
}

bool EncounterList::Commit() {
  return WriteUnderLock(
      path_,
      [&] {
        TextReplacement file;
        if (!file.Start(path_, TextStart::kEmpty, Replace::kWhateverIsThere)) return false;
        file.Write(text_);
        return file.Commit();
      },
      Replace::kWhateverIsThere);
}

void FindAppulses() {
  ScreenDirty = true;
  ShowCursor();
  OpenPanel(1, 7, 80, 25, Colours.WorkAreaBackground);
  TextColor(Colours.ValueText);
  TextFile objects_file;
  if (!objects_file.OpenRead(OutputDirectory + DeepSkyFileName.str() + ".txt")) {
    WriteAt(1, 1, "Object file not found");
    WriteLn();
    WaitForReturn(1, 15);
    return;
  }
  const DeepSkyList objects = ReadDeepSkyObjects(objects_file);
  objects_file.Close();

  if (!LoadCometForEphemeris()) return;
  // The table gets one row per date of the search.
  for (int row = 1; row <= kAppulseSteps; ++row) TableRow(row) = EphemerisRow{};
  EphemerisRequestDialog();
  EncounterList list;
  if (!list.Start(EncounterPath())) {
    ReportWriteFailure();
    return;
  }
  EphemerisReady = false;

  std::string age_note;
  DrawSearchScreen(objects.cut, age_note);
  int appulses = 0;
  const auto found = [&](const Appulse& appulse) {
    ++appulses;
    list.Add(appulse, CurrentComet.comet_name, CurrentComet.provisional_designation);
    // A full disk by the estimate is only reported, and the search goes on
    // on its own screen.
    if (!ReserveDiskSpace(kAppulseLineEstimate, 2)) DrawSearchScreen(objects.cut, age_note);
  };
  const auto date_done = [&](int dates) {
    ShowCounters(dates, appulses);
    ReadWaitingKey();
    return LastKey != kKeyEscape;
  };
  const auto age_out = [&](std::string_view note) {
    age_note = note;
    WriteAt(1, kAgeNoteRow, age_note);
  };
  SearchAppulses(CurrentOrbit, CurrentRequest, ConfiguredSite(), objects.objects, AppulseDistance, WriteSearchMessage,
                 age_out, found, date_done);

  // The final counters and the notices stay until the user has read them.
  if (appulses > 0 && !list.Commit()) return;
  if (appulses == 0) {
    // A list of nothing is no list: the one of the search before goes too.
    bool erased = false;
    if (FileNameExists(EncounterPath())) {
      const std::optional<FileLock> lock = LockForChange(EncounterPath(), Replace::kWhateverIsThere);
      erased = lock && EraseFile(EncounterPath());
    }
    WriteAt(1, kEndRow, erased ? "No appulse found: Encount.txt deleted" : "No appulse found");
  }
  WaitForReturn(1, kEndRow + 2);
}
