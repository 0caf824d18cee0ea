// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/svg_writer.h"

#include "platform/pascal_text.h"
#include "platform/text_replacement.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

SvgMarkup operator+(SvgMarkup a, const SvgMarkup& b) {
  a.xml += b.xml;
  return a;
}

std::string SvgNumber(double v) { return FormatReal(v, 0, 1); }

void AppendSvgNumber(std::string& text, double v) { AppendReal(text, v, 0, 1); }

std::string XmlEscaped(std::string_view utf8) {
  std::string text;
  AppendXmlEscaped(text, utf8);
  return text;
}

void AppendXmlEscaped(std::string& text, std::string_view utf8) {
  // Runs without a reserved character go in whole.
  const auto reserved = [](char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; };
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t special = at;
    while (special < utf8.size() && !reserved(utf8[special])) ++special;
    text.append(utf8.substr(at, special - at));
    if (special == utf8.size()) break;
    switch (utf8[special]) {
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
      default:
        text += "&apos;";
    }
    at = special + 1;
  }
}

SvgElementWriter::SvgElementWriter(std::string& text, std::string_view name, std::string_view line_end)
    : text_(text), name_(name), line_end_(line_end) {
  text_ += '<';
  text_ += name;
}

void SvgElementWriter::StartValue(std::string_view name) {
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
}

SvgElementWriter& SvgElementWriter::Attribute(std::string_view name, std::string_view value) {
  StartValue(name);
  AppendXmlEscaped(text_, value);
  text_ += '"';
  return *this;
}

SvgElementWriter& SvgElementWriter::Number(std::string_view name, double value) {
  return Built(name, [&](std::string& text) { AppendSvgNumber(text, value); });
}

SvgElementWriter& SvgElementWriter::Attributes(const SvgAttributes& attributes) {
  for (const SvgAttribute& attribute : attributes) Attribute(attribute.name, attribute.value);
  return *this;
}

void SvgElementWriter::End() {
  text_ += "/>";
  text_ += line_end_;
}

void SvgElementWriter::End(std::string_view content) {
  text_ += '>';
  text_ += content;
  text_ += "</";
  text_ += name_;
  text_ += '>';
  text_ += line_end_;
}

SvgMarkup SvgText(std::string_view utf8) { return {XmlEscaped(utf8)}; }

SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes) {
  SvgMarkup element;
  SvgElementWriter(element.xml, name).Attributes(attributes).End();
  return element;
}

SvgMarkup SvgElement(std::string_view name, const SvgAttributes& attributes, const SvgMarkup& content) {
  SvgMarkup element;
  SvgElementWriter(element.xml, name).Attributes(attributes).End(content.xml);
  return element;
}

SvgMarkup SvgTitle(std::string_view utf8) {
  SvgMarkup title;
  AppendSvgTitle(title.xml, utf8);
  return title;
}

void AppendSvgTitle(std::string& text, std::string_view utf8) {
  text += "<title>";
  AppendXmlEscaped(text, utf8);
  text += "</title>";
}

SvgWriter::SvgWriter(const SvgAttributes& attributes) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  text_ += kLineEnd;
  // The document's own attributes follow the two that every picture has.
  SvgElementWriter svg(text_, "svg");
  svg.Attribute("xmlns", "http://www.w3.org/2000/svg").Attribute("version", "1.1").Attributes(attributes);
  text_ += ">";
  text_ += kLineEnd;
  open_.emplace_back("svg");
}

void SvgWriter::Add(const SvgMarkup& line) {
  text_ += line.xml;
  text_ += kLineEnd;
}

SvgElementWriter SvgWriter::Element(std::string_view name) { return SvgElementWriter(text_, name, kLineEnd); }

void SvgWriter::Open(std::string_view name, const SvgAttributes& attributes) {
  SvgElementWriter(text_, name).Attributes(attributes);
  text_ += ">";
  text_ += kLineEnd;
  open_.emplace_back(name);
}

void SvgWriter::Close() {
  if (open_.empty()) return;
  text_ += "</";
  text_ += open_.back();
  text_ += ">";
  text_ += kLineEnd;
  open_.pop_back();
}

std::string SvgWriter::Document() const {
  SvgWriter closed = *this;
  while (!closed.open_.empty()) closed.Close();
  return closed.text_;
}

SvgFileOutcome SvgWriter::WriteTo(std::string_view path) {
  while (!open_.empty()) Close();
  TextReplacement file;
  if (!file.Start(path, TextStart::kEmpty)) return SvgFileOutcome::kCannotReplace;
  file.Write(text_);
  return file.Commit() ? SvgFileOutcome::kWritten : SvgFileOutcome::kWriteFailed;
}
