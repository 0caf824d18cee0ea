#include "platform/svg_writer.h"

#include "platform/pascal_text.h"
#include "platform/text_replacement.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appended piece by piece, which g++ 12 -O3 does not take for an
// overlapping copy as it does a chain of +.
void AppendAttributes(std::string& tag, const SvgAttributes& attributes) {
  for (const SvgAttribute& attribute : attributes) {
    tag += ' ';
    tag += attribute.name;
    tag += "=\"";
    tag += XmlEscaped(attribute.value);
    tag += '"';
  }
}

std::string StartTag(std::string_view name, const SvgAttributes& attributes) {
  std::string tag = "<";
  tag += name;
  AppendAttributes(tag, attributes);
  return tag;
}

}  // namespace

SvgMarkup operator+(SvgMarkup a, const SvgMarkup& b) {
  a.xml += b.xml;
  return a;
}

std::string SvgNumber(double v) { return FormatReal(v, 0, 1); }

std::string XmlEscaped(std::string_view utf8) {
  std::string text;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&apos;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

SvgMarkup SvgText(std::string_view utf8) { return {XmlEscaped(utf8)}; }

SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes) {
  return {StartTag(name, attributes) + "/>"};
}

SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes, const SvgMarkup& content) {
  std::string element = StartTag(name, attributes);
  element += '>';
  element += content.xml;
  element += "</";
  element += name;
  element += '>';
  return {element};
}

SvgMarkup SvgTitle(std::string_view utf8) { return SvgElement("title", {}, SvgText(utf8)); }

SvgWriter::SvgWriter(const SvgAttributes& attributes) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  text_ += kLineEnd;
  text_ += StartTag("svg", {{"xmlns", "http://www.w3.org/2000/svg"}, {"version", "1.1"}});
  // The document's own attributes follow the two that every picture has.
  AppendAttributes(text_, attributes);
  text_ += ">";
  text_ += kLineEnd;
  open_.emplace_back("svg");
}

void SvgWriter::Add(const SvgMarkup& line) {
  text_ += line.xml;
  text_ += kLineEnd;
}

void SvgWriter::Open(std::string_view name, const SvgAttributes& attributes) {
  Add({StartTag(name, attributes) + ">"});
  open_.emplace_back(name);
}

void SvgWriter::Close() {
  if (open_.empty()) return;
  Add({"</" + open_.back() + ">"});
  open_.pop_back();
}

std::string SvgWriter::Document() const {
  std::string document = text_;
  for (auto name = open_.rbegin(); name != open_.rend(); ++name) {
    document += "</" + *name + ">";
    document += kLineEnd;
  }
  return document;
}

SvgFileOutcome SvgWriter::WriteTo(std::string_view path) const {
  TextReplacement file;
  if (!file.Start(path, TextStart::kEmpty)) return SvgFileOutcome::kCannotReplace;
  file.Write(Document());
  return file.Commit() ? SvgFileOutcome::kWritten : SvgFileOutcome::kWriteFailed;
}
