// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/deep_sky_catalogue.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "astro/constants.h"
#include "platform/dos.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"

namespace {

// No designation or morphological type comes near this; a longer string
// means the file is not what it claims to be.
constexpr std::uint32_t kLongestString = 4096;
// A length word of this value stands for no string, with no bytes after it. StringLength turns it
// into 0 before its range test, which would otherwise refuse it.
constexpr std::uint32_t kNoString = 0xFFFFFFFF;

// The inflated bytes of a gzip file, taken a few at a time: the file is
// read and inflated piece by piece, so the 22 MB of the catalogue are never
// held at once.
class GzipStream {
 public:
  // With records of one byte, the counts of Size and ReadBlock are bytes. When this throws, the
  // destructor does not run, so inflateEnd is not called on a stream that was not set up.
  explicit GzipStream(const std::string& path) : path_(path), file_(1) {
    if (!file_.Open(path)) {
      // The second argument of CatalogueError tells a missing file from one that is there but
      // cannot be read.
      const bool there = FileNameExists(path);
      throw CatalogueError((there ? "cannot read " : "there is no ") + path, !there);
    }
    left_in_file_ = file_.Size();
    // 16 + MAX_WBITS: a gzip wrapper, not a bare zlib stream.
    if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) throw CatalogueError("cannot inflate " + path, false);
  }
  ~GzipStream() { inflateEnd(&z_); }
  // A copy would share zlib's inner state, and inflateEnd would free it twice.
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // No byte is left: the data ended where it should.
  bool AtEnd() { return position_ == available_ && !Refill(); }

  // A value may straddle two fillings of out_: of 8 bytes wanted with 3 left, the first turn
  // copies 3 and the second, after Refill, the other 5.
  void Read(std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      if (position_ == available_ && !Refill()) throw Damaged("it ends in the middle of an object");
      const std::size_t n = std::min(count, available_ - position_);
      std::copy_n(&out_[position_], n, bytes);
      position_ += n;
      bytes += n;
      count -= n;
    }
  }

  // The skipped bytes must still be inflated, as a gzip stream has no way to jump ahead.
  void Skip(std::size_t count) {
    while (count > 0) {
      if (position_ == available_ && !Refill()) throw Damaged("it ends in the middle of an object");
      const std::size_t n = std::min(count, available_ - position_);
      position_ += n;
      count -= n;
    }
  }

  CatalogueError Damaged(const std::string& why) const { return CatalogueError(path_ + " is damaged: " + why, false); }

 private:
  // More inflated bytes; false at the end of the compressed data.
  bool Refill() {
    // The callers come here once position_ has reached available_, so no unread byte is lost.
    position_ = available_ = 0;
    // One call of inflate may take input and yield nothing, as when it has seen little more than
    // the gzip header; hence the loop until there are bytes or the stream ends.
    while (available_ == 0 && !ended_) {
      if (z_.avail_in == 0) {
        // The file is used up although zlib has not reported the end of the stream: it was cut
        // short.
        if (left_in_file_ == 0) throw Damaged("the compressed data end too early");
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(left_in_file_, in_.size()));
        file_.ReadBlock(in_.data(), n);
        left_in_file_ -= n;
        z_.next_in = in_.data();
        z_.avail_in = static_cast<uInt>(n);
      }
      z_.next_out = out_.data();
      z_.avail_out = static_cast<uInt>(out_.size());
      const int result = inflate(&z_, Z_NO_FLUSH);
      // zlib reports this after checking the length and checksum in the gzip trailer. The same
      // call may also have delivered the last bytes, so they are still counted below.
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result != Z_OK) {
        throw Damaged(z_.msg != nullptr ? std::string("the compressed data are broken (") + z_.msg + ")"
                                        : std::string("the compressed data are broken"));
      }
      available_ = out_.size() - z_.avail_out;
    }
    return available_ > 0;
  }

  std::string path_;
  RecordFile file_;
  // Compressed bytes not yet read from the file; those waiting in in_ are counted by z_.avail_in.
  std::int64_t left_in_file_ = 0;
  z_stream z_{};
  bool ended_ = false;
  // z_.next_in points into this buffer between calls, so it is refilled only when z_.avail_in is
  // 0.
  std::array<std::uint8_t, 1 << 16> in_{};
  std::array<std::uint8_t, 1 << 18> out_{};
  // The unread inflated bytes are out_[position_] up to, but not including, out_[available_].
  std::size_t position_ = 0, available_ = 0;
};

// The catalogue's serialised values, big-endian.
class CatalogueReader {
 public:
  explicit CatalogueReader(GzipStream& stream) : in_(stream) {}

  // The bytes are widened before the shift, since a first byte of 0x80 or more would not fit a
  // signed int. 00 00 10 00 gives 4096.
  std::uint32_t Word() {
    std::array<std::uint8_t, 4> b;
    in_.Read(b.data(), b.size());
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  }
  double Real() {
    std::array<std::uint8_t, 8> b;
    in_.Read(b.data(), b.size());
    std::uint64_t bits = 0;
    for (const std::uint8_t byte : b) bits = bits << 8 | byte;
    return std::bit_cast<double>(bits);
  }
  void SkipReals(std::size_t count) { in_.Skip(8 * count); }
  // The UTF-16 bytes of a string, refused when they cannot be one.
  std::uint32_t StringLength() {
    const std::uint32_t length = Word();
    if (length == kNoString) return 0;
    // Tested before String allocates, so a damaged length cannot ask for gigabytes. The length
    // counts bytes, two to a UTF-16 unit, and so must be even.
    if (length > kLongestString || length % 2 != 0)
      throw in_.Damaged("a string of " + Plural(length, "byte", "bytes") + " cannot be UTF-16 text of the catalogue");
    return length;
  }
  void SkipString() { in_.Skip(StringLength()); }
  // The string in UTF-8.
  std::string String() {
    std::vector<std::uint8_t> bytes(StringLength());
    in_.Read(bytes.data(), bytes.size());
    return Utf8FromUtf16(bytes);
  }

 private:
  // Writes one code point as one to four bytes of UTF-8: 0xE9 becomes C3 A9.
  static void Append(std::string& text, std::uint32_t c) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | c >> 18);
      text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // A lone surrogate becomes the replacement character.
  static std::string Utf8FromUtf16(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      std::uint32_t c = static_cast<std::uint32_t>(bytes[i]) << 8 | bytes[i + 1];
      // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. If no low one follows, the next unit is decoded by itself.
      if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
        const std::uint32_t low = static_cast<std::uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
      // A joined pair is at least 0x10000 by now, so what is caught here is a half without its
      // partner.
      if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
      Append(text, c);
    }
    return text;
  }

  GzipStream& in_;
};

// The catalogue numbers of an object, in the order of the file, and how
// each is written as a designation.
constexpr std::array<std::string_view, 14> kNumberedCatalogues = {
    "NGC ", "IC ", "M ", "C ", "B ", "Sh 2-", "vdB ", "RCW ", "LDN ", "LBN ", "Cr ", "Mel ", "PGC ", "UGC "};
// These strings follow the Ced, Arp and VV fields in a record. Both the order and the number of
// prefixes matter: the branch that passes over an object counts its fields by the size of this
// array and the next.
constexpr std::array<std::string_view, 7> kNamedCatalogues = {"PK ", "PN G", "SNR G", "ACO ", "HCG ", "ESO ", "vdBH "};
constexpr std::array<std::string_view, 5> kLastNumberedCatalogues = {"DWB ", "Tr ", "St ", "Ru ", "vdB-Ha "};

}  // namespace

// Records carry no length and the file gives no count, so every field must be consumed in order,
// wanted or not; one missed would shift all that follows.
DeepSkyCatalogue ReadDeepSkyFile(const std::string& path) {
  GzipStream stream(path);
  CatalogueReader in(stream);
  const std::string version = in.String();
  // Checked before any record is read, because the field order below holds for this version.
  if (version != kDeepSkyVersion)
    throw CatalogueError(path + " is a deep-sky catalogue of version \"" + version +
                             "\", which orbivex-chart does not read (it reads version " + std::string(kDeepSkyVersion) +
                             ", that of stellarium-data 0.22)",
                         false);
  in.SkipString();  // the edition

  DeepSkyCatalogue catalogue;
  // Asked between objects alone, so an end inside one is reported as damage by Read or Skip.
  while (!stream.AtEnd()) {
    in.Word();  // the catalogue's own number
    // Each declarator is evaluated in full before the next, which keeps the reads in file order;
    // as arguments of one function call they would have no fixed order.
    const double ra = in.Real(), dec = in.Real();
    const double b = in.Real(), v = in.Real();
    in.Word();  // the type
    in.SkipString();
    const double major = in.Real(), minor = in.Real();
    // Written unsigned, but a few objects have a small negative angle.
    const auto orientation = static_cast<std::int32_t>(in.Word());
    in.SkipReals(6);  // redshift, parallax, distance and their errors
    std::array<std::uint32_t, kNumberedCatalogues.size()> numbers;
    for (std::uint32_t& n : numbers) n = in.Word();
    const double ra_degrees = ra * kDegreesPerRadian, dec_degrees = dec * kDegreesPerRadian;
    const bool possible = PossibleDeepSkyPlace(ra_degrees, dec_degrees) && PossibleDeepSkyAxis(major) &&
                          PossibleDeepSkyAxis(minor) && PossibleDeepSkyMagnitude(b) && PossibleDeepSkyMagnitude(v);
    // Counted before the designations are looked at, so a record without a Messier, NGC or IC
    // number counts too if its values are impossible; a possible one without them is dropped
    // uncounted.
    if (!possible) ++catalogue.skipped;
    if (!possible || (numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 0)) {
      // Must consume the same fields as the reads at the end of the loop: a string, two words,
      // seven strings and five words.
      in.SkipString();  // Ced
      in.Word();
      in.Word();
      for (std::size_t k = 0; k < kNamedCatalogues.size(); ++k) in.SkipString();
      for (std::size_t k = 0; k < kLastNumberedCatalogues.size(); ++k) in.Word();
      continue;
    }
    // The double remainder brings any angle into 0 to 359: -30 gives 330, and 400 gives 40.
    DeepSkyEntry entry{
        ra_degrees, dec_degrees, std::nullopt, major, minor, static_cast<double>((orientation % 360 + 360) % 360), {}};
    if (v != kNoMagnitude)
      entry.magnitude = v;
    else if (b != kNoMagnitude)
      entry.magnitude = b;
    // A number of 0 means that the catalogue concerned does not list the object.
    const auto add = [&](std::string_view prefix, std::uint32_t n) {
      if (n != 0) entry.names.push_back(std::string(prefix) + std::to_string(n));
    };
    const auto add_named = [&](std::string_view prefix, const std::string& text) {
      if (!text.empty()) entry.names.push_back(std::string(prefix) + text);
    };
    // The file has NGC, IC, then Messier; Messier goes first here because the chart labels an
    // object with its first name.
    add("M ", numbers[2]);
    add("NGC ", numbers[0]);
    add("IC ", numbers[1]);
    for (std::size_t k = 3; k < numbers.size(); ++k) add(kNumberedCatalogues[k], numbers[k]);
    // The value is read as the argument, so the stream moves on even when the name is empty or the
    // number 0.
    add_named("Ced ", in.String());
    add("Arp ", in.Word());
    add("VV ", in.Word());
    for (const std::string_view prefix : kNamedCatalogues) add_named(prefix, in.String());
    for (const std::string_view prefix : kLastNumberedCatalogues) add(prefix, in.Word());
    // There is at least one name, as one of the first three numbers is not 0, and at most 14 + 3 +
    // 7 + 5 = 29, within the 32 that the extract accepts.
    catalogue.entries.push_back(std::move(entry));
  }
  return catalogue;
}

std::string DeepSkyFilePath(std::string_view folder) { return std::string(folder) + "/nebulae/default/catalog.dat"; }
