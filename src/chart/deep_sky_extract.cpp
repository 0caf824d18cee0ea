// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/deep_sky_extract.h"

#include <sys/stat.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "astro/constants.h"
#include "chart/tangent_plane.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/scratch_files.h"
#include "platform/text_replacement.h"

namespace {

// "ORBIVEX deep-sky extract", then the version of its layout.
constexpr std::array<std::uint8_t, 8> kMagic = {'O', 'V', 'X', 'D', 'S', 'K', 'Y', '\n'};
constexpr std::uint32_t kLayoutVersion = 1;
constexpr std::string_view kExtractName = "deep-sky-objects.extract";
// The most names an object can have: a designation from each catalogue.
constexpr std::uint8_t kMostNames = 32;

// What tells the catalogue file as it is now from any other version of it.
struct SourceStamp {
  std::string path;
  std::uint64_t size, device, inode;
  std::int64_t seconds, nanoseconds;
};

std::optional<SourceStamp> StampOf(const std::string& path) {
  const std::string name = ResolveFileName(path);
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return SourceStamp{name,
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// The extract's values, little-endian.
class ExtractWriter {
 public:
  void Byte(std::uint8_t b) { bytes.push_back(static_cast<char>(b)); }
  void Unsigned(std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) Byte(static_cast<std::uint8_t>(value >> (8 * k)));
  }
  void Real(double x) { Unsigned(std::bit_cast<std::uint64_t>(x), 8); }
  void Text(std::string_view text) {
    Unsigned(text.size(), 2);
    bytes += text;
  }
  std::string bytes;
};

// Reads what ExtractWriter wrote; once anything is missing, `ok` is false
// and every value reads as zero.
class ExtractReader {
 public:
  ExtractReader(const std::uint8_t* begin, const std::uint8_t* end) : at_(begin), end_(end) {}
  bool ok = true;
  bool AtEnd() const { return at_ == end_; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint64_t Unsigned(int size) {
    if (!Have(static_cast<std::size_t>(size))) return 0;
    std::uint64_t value = 0;
    for (int k = 0; k < size; ++k) value |= static_cast<std::uint64_t>(*at_++) << (8 * k);
    return value;
  }
  double Real() { return std::bit_cast<double>(Unsigned(8)); }
  std::string_view Text() {
    const auto length = static_cast<std::size_t>(Unsigned(2));
    if (!Have(length)) return {};
    const std::string_view text(reinterpret_cast<const char*>(at_), length);
    at_ += length;
    return text;
  }

 private:
  bool Have(std::size_t count) {
    if (ok && static_cast<std::size_t>(end_ - at_) >= count) return true;
    ok = false;
    return false;
  }
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

void WriteStamp(ExtractWriter& out, const SourceStamp& stamp) {
  out.Text(stamp.path);
  out.Unsigned(stamp.size, 8);
  out.Unsigned(stamp.device, 8);
  out.Unsigned(stamp.inode, 8);
  out.Unsigned(static_cast<std::uint64_t>(stamp.seconds), 8);
  out.Unsigned(static_cast<std::uint64_t>(stamp.nanoseconds), 8);
}

bool SameStamp(ExtractReader& in, const SourceStamp& stamp) {
  const bool same_path = in.Text() == stamp.path;
  const bool same_file = in.Unsigned(8) == stamp.size && in.Unsigned(8) == stamp.device &&
                         in.Unsigned(8) == stamp.inode && in.Unsigned(8) == static_cast<std::uint64_t>(stamp.seconds) &&
                         in.Unsigned(8) == static_cast<std::uint64_t>(stamp.nanoseconds);
  return in.ok && same_path && same_file;
}

std::string ExtractBytes(const DeepSkyCatalogue& catalogue, const SourceStamp& stamp) {
  ExtractWriter out;
  out.bytes.assign(kMagic.begin(), kMagic.end());
  out.Unsigned(kLayoutVersion, 4);
  WriteStamp(out, stamp);
  out.Unsigned(catalogue.skipped, 8);
  out.Unsigned(catalogue.entries.size(), 4);
  for (const DeepSkyEntry& entry : catalogue.entries) {
    for (const double x : {entry.ra, entry.dec, entry.magnitude.value_or(kNoMagnitude), entry.major_axis,
                           entry.minor_axis, entry.orientation})
      out.Real(x);
    out.Byte(static_cast<std::uint8_t>(entry.names.size()));
    for (const std::string& name : entry.names) out.Text(name);
  }
  return out.bytes;
}

// The objects of the extract within `cap`; nothing when the bytes are not
// an extract of the catalogue file as `stamp` gives it, or not a whole one.
std::optional<DeepSkyCatalogue> ObjectsOfExtract(std::string_view bytes, const SourceStamp& stamp, const SkyCap& cap) {
  if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
  const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
  ExtractReader in(begin + kMagic.size(), begin + bytes.size());
  if (in.Unsigned(4) != kLayoutVersion || !SameStamp(in, stamp)) return std::nullopt;
  DeepSkyCatalogue catalogue;
  catalogue.skipped = static_cast<std::size_t>(in.Unsigned(8));
  const std::uint64_t count = in.Unsigned(4);
  const double least_cosine = std::cos(Radians(cap.radius));
  // Most objects lie outside the band of declinations the cap spans.
  const double centre_dec = RaDecOf(cap.centre).dec;
  for (std::uint64_t k = 0; k < count && in.ok; ++k) {
    const double ra = in.Real(), dec = in.Real(), magnitude = in.Real();
    const double major = in.Real(), minor = in.Real(), orientation = in.Real();
    const std::uint8_t names = in.Byte();
    if (!PossibleDeepSkyPlace(ra, dec) || !PossibleDeepSkyMagnitude(magnitude) || !PossibleDeepSkyAxis(major) ||
        !PossibleDeepSkyAxis(minor) || !PossibleDeepSkyValue(orientation, 0, 360) || names == 0 || names > kMostNames)
      return std::nullopt;
    if (std::abs(dec - centre_dec) > cap.radius || Dot(SkyDirection(ra, dec), cap.centre) < least_cosine) {
      for (std::uint8_t n = 0; n < names; ++n) in.Text();
      continue;
    }
    DeepSkyEntry entry{ra, dec, std::nullopt, major, minor, orientation, {}};
    if (magnitude != kNoMagnitude) entry.magnitude = magnitude;
    for (std::uint8_t n = 0; n < names; ++n) entry.names.emplace_back(in.Text());
    catalogue.entries.push_back(std::move(entry));
  }
  if (!in.ok || !in.AtEnd()) return std::nullopt;
  return catalogue;
}

// The folder and those above it that are missing, made for the user alone
// as the XDG rule asks.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    if (::mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The extract is a shortcut only: where it cannot be written, the next run
// takes the longer way again.
void WriteExtract(const std::string& cache_folder, const std::string& bytes) {
  if (!MakeFolders(cache_folder)) return;
  RemoveStaleScratchFiles(cache_folder + "/");
  // A chart that finds another run making the extract leaves it to that one.
  const std::string path = DeepSkyExtractPath(cache_folder);
  FileLock lock;
  if (lock.Take(path, 0, Replace::kWhateverIsThere) != LockOutcome::kTaken) return;
  TextReplacement extract;
  if (!extract.Start(path, TextStart::kEmpty, Replace::kWhateverIsThere)) return;
  extract.Write(bytes);
  extract.Commit();
}

}  // namespace

DeepSkyCatalogue ReadDeepSkyObjects(const std::string& catalogue_path, const SkyCap& cap,
                                    const std::string& cache_folder) {
  const std::optional<SourceStamp> stamp = StampOf(catalogue_path);
  if (stamp && !cache_folder.empty())
    if (const std::optional<std::string> bytes = ReadWholeFile(DeepSkyExtractPath(cache_folder)))
      if (std::optional<DeepSkyCatalogue> objects = ObjectsOfExtract(*bytes, *stamp, cap)) return std::move(*objects);
  // The objects of a fresh extract are taken the same way as those of a kept one.
  const DeepSkyCatalogue catalogue = ReadDeepSkyFile(catalogue_path);
  const std::string bytes = ExtractBytes(catalogue, stamp.value_or(SourceStamp{}));
  if (stamp && !cache_folder.empty()) WriteExtract(cache_folder, bytes);
  const std::optional<DeepSkyCatalogue> objects = ObjectsOfExtract(bytes, stamp.value_or(SourceStamp{}), cap);
  if (!objects) throw CatalogueError(catalogue_path + " is damaged: its objects cannot be kept", false);
  return *objects;
}

std::string ChartCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/orbivex";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/orbivex";
  return {};
}

std::string DeepSkyExtractPath(const std::string& cache_folder) {
  return cache_folder + "/" + std::string(kExtractName);
}
