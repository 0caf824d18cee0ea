// Pictures in SVG 1.1 that any web browser shows: the light curve, the
// finder chart. A picture is built in memory, one element or tag a line, and
// written to its file in one step: beside its name, and put in its place only
// when complete, as every file of the user is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One attribute of an element; its value is escaped when it is written.
struct SvgAttribute {
  std::string_view name;
  std::string value;
};
using SvgAttributes = std::vector<SvgAttribute>;

// Text that is well-formed XML already: elements, and character data with
// its special characters escaped. Pieces are joined with +.
struct SvgMarkup {
  std::string xml;
};
SvgMarkup operator+(SvgMarkup a, const SvgMarkup& b);

// A number of the picture, a coordinate or a length, to a tenth: "430.0".
std::string SvgNumber(double v);
// The five characters that XML reserves written as entities ("&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;"); UTF-8 otherwise as it stands.
std::string XmlEscaped(std::string_view utf8);

// Character data: the text of a <text> or <title>.
SvgMarkup SvgText(std::string_view utf8);
// <name a="v" .../>.
SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes);
// <name a="v" ...>content</name>.
SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes, const SvgMarkup& content);
// <title>text</title>: as the first child of the document, its name; as the
// child of a shape, what a browser shows when the pointer rests on it.
SvgMarkup SvgTitle(std::string_view utf8);

// How writing the picture to its file went. The old file, when there was
// one, is as it was unless it was written.
enum class SvgFileOutcome {
  kWritten,
  kCannotReplace,  // the name cannot be written beside and replaced
  kWriteFailed,    // the disk failed, or is full
};

class SvgWriter {
 public:
  // The XML declaration and the start tag of the document's <svg>, with
  // the namespace and the version of SVG before `attributes`.
  explicit SvgWriter(const SvgAttributes& attributes);

  // One line of the picture.
  void Add(const SvgMarkup& line);
  // The start tag of an element whose children follow on lines of their
  // own, such as a group <g>; Close writes its end tag.
  void Open(std::string_view name, const SvgAttributes& attributes);
  void Close();

  // The whole picture, every element still open closed; lines end in CR LF
  // as in every text file the program writes.
  std::string Document() const;
  // The picture to `path`, written beside it and put in its place in one
  // step, in one transfer.
  SvgFileOutcome WriteTo(std::string_view path) const;

 private:
  std::string text_;
  std::vector<std::string> open_;  // the names of the elements open, the outermost first
};
