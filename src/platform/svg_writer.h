// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in SVG 1.1 that any web browser shows: the light curve, the
// finder chart. A picture is built in memory, one element or tag a line, and
// written to its file in one step: beside its name, and put in its place only
// when complete, as every file of the user is.
#pragma once

#include <cstddef>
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
void AppendSvgNumber(std::string& text, double v);
// The five characters that XML reserves written as entities ("&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;"); UTF-8 otherwise as it stands.
std::string XmlEscaped(std::string_view utf8);
void AppendXmlEscaped(std::string& text, std::string_view utf8);

// An element written straight into a text, one attribute after the other,
// without a container for them: as a picture of many thousand marks is
// written. It is complete once ended, empty or with its content.
class SvgElementWriter {
 public:
  // "<name" at the end of `text`; `line_end` follows the element.
  SvgElementWriter(std::string& text, std::string_view name, std::string_view line_end = {});

  // name="value", the value escaped.
  SvgElementWriter& Attribute(std::string_view name, std::string_view value);
  // name="430.0", as SvgNumber writes it.
  SvgElementWriter& Number(std::string_view name, double value);
  SvgElementWriter& Attributes(const SvgAttributes& attributes);
  // Written into the value of the attribute `name` by `value(text)`, which
  // appends to the text what needs no escaping: numbers, letters, commas.
  template <typename Value>
  SvgElementWriter& Built(std::string_view name, Value value) {
    StartValue(name);
    value(text_);
    text_ += '"';
    return *this;
  }

  // "/>".
  void End();
  // ">content</name>", the content well-formed XML already.
  void End(std::string_view content);

 private:
  void StartValue(std::string_view name);

  std::string& text_;
  std::string_view name_;
  std::string_view line_end_;
};

// Character data: the text of a <text> or <title>.
SvgMarkup SvgText(std::string_view utf8);
// <name a="v" .../>.
SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes);
// <name a="v" ...>content</name>.
SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes, const SvgMarkup& content);
// <title>text</title>: as the first child of the document, its name; as the
// child of a shape, what a browser shows when the pointer rests on it.
SvgMarkup SvgTitle(std::string_view utf8);
void AppendSvgTitle(std::string& text, std::string_view utf8);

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

  // Room for a picture of about `bytes`, so that a large one is not moved
  // again and again as it grows.
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }

  // One line of the picture.
  void Add(const SvgMarkup& line);
  // One element on a line of its own, written straight into the picture.
  SvgElementWriter Element(std::string_view name);
  // The start tag of an element whose children follow on lines of their
  // own, such as a group <g>; Close writes its end tag.
  void Open(std::string_view name, const SvgAttributes& attributes);
  void Close();

  // The whole picture, every element still open closed; lines end in CR LF
  // as in every text file the program writes.
  std::string Document() const;
  // Every element still open closed, and the picture to `path`, written
  // beside it and put in its place in one step, in one transfer.
  SvgFileOutcome WriteTo(std::string_view path);

 private:
  std::string text_;
  std::vector<std::string> open_;  // the names of the elements open, the outermost first
};
