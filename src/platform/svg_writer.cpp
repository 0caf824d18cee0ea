#include "platform/svg_writer.h"

#include "platform/pascal_text.h"
#include "platform/text_replacement.h"

namespace {

// Built by appending, which g++ 12 -O3 does not take for an overlapping copy.
std::string StartTag(std::string_view name, const SvgAttributes& attributes) {
  std::string tag = "<";
  tag += name;
  for (const SvgAttribute& attribute : attributes) {
    tag += ' ';
    tag += attribute.name;
    tag += "=\"";
    tag += XmlEscaped(attribute.value);
    tag += '"';
  }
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
  SvgMarkup element{StartTag(name, attributes)};
  element.xml += "/>";
  return element;
}

SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes, const SvgMarkup& content) {
  SvgMarkup element{StartTag(name, attributes)};
  element.xml += '>';
  element.xml += content.xml;
  element.xml += "</";
  element.xml += name;
  element.xml += '>';
  return element;
}

SvgMarkup SvgTitle(std::string_view utf8) { return SvgElement("title", {}, SvgText(utf8)); }

SvgWriter::SvgWriter(const SvgAttributes& attributes) {
  SvgAttributes all = {{"xmlns", "http://www.w3.org/2000/svg"}, {"version", "1.1"}};
  all.insert(all.end(), attributes.begin(), attributes.end());
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text_ += StartTag("svg", all);
  text_ += ">\n";
  open_.emplace_back("svg");
}

void SvgWriter::Add(const SvgMarkup& line) {
  text_ += line.xml;
  text_ += '\n';
}

void SvgWriter::Open(std::string_view name, const SvgAttributes& attributes) {
  SvgMarkup tag{StartTag(name, attributes)};
  tag.xml += '>';
  Add(tag);
  open_.emplace_back(name);
}

void SvgWriter::Close() {
  if (open_.empty()) return;
  SvgMarkup tag{"</"};
  tag.xml += open_.back();
  tag.xml += '>';
  Add(tag);
  open_.pop_back();
}

std::string SvgWriter::Document() const {
  std::string document = text_;
  for (auto name = open_.rbegin(); name != open_.rend(); ++name) {
    document += "</";
    document += *name;
    document += ">\n";
  }
  return document;
}

SvgFileOutcome SvgWriter::WriteTo(std::string_view path) const {
  TextReplacement file;
  if (!file.Start(path, TextStart::kEmpty)) return SvgFileOutcome::kCannotReplace;
  file.Write(Document());
  return file.Commit() ? SvgFileOutcome::kWritten : SvgFileOutcome::kWriteFailed;
}
