// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of XML that takes only well-formed text, for the tests of the
// SVG pictures: the light curve, the finder chart.
#pragma once

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the element's own character data, entities replaced
  std::vector<std::unique_ptr<XmlElement>> children;

  std::vector<const XmlElement*> All(std::string_view element) const {
    std::vector<const XmlElement*> found;
    if (name == element) found.push_back(this);
    for (const auto& child : children)
      for (const XmlElement* e : child->All(element)) found.push_back(e);
    return found;
  }
  std::string Attribute(const std::string& key) const {
    const auto at = attributes.find(key);
    return at == attributes.end() ? std::string() : at->second;
  }
};

class XmlReader {
 public:
  explicit XmlReader(std::string text) : s_(std::move(text)) {}

  // The document's one element; nothing when the text is not well-formed.
  std::unique_ptr<XmlElement> Document() {
    if (s_.starts_with("<?xml")) {
      const std::size_t end = s_.find("?>");
      if (end == std::string::npos) return Fail("an XML declaration without its end");
      i_ = end + 2;
    }
    SkipBlanks();
    std::unique_ptr<XmlElement> root = Element();
    SkipBlanks();
    if (root && i_ != s_.size()) return Fail("something after the root element");
    return root;
  }
  std::string error;

 private:
  bool Failed(const std::string& why) {
    if (error.empty()) error = why + " at " + std::to_string(i_);
    return false;
  }
  std::unique_ptr<XmlElement> Fail(const std::string& why) {
    Failed(why);
    return nullptr;
  }
  void SkipBlanks() {
    while (i_ < s_.size() && std::string_view(" \t\r\n").find(s_[i_]) != std::string_view::npos) ++i_;
  }
  std::string Name() {
    const std::size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' || s_[i_] == ':')) ++i_;
    return s_.substr(start, i_ - start);
  }
  // Character data up to `end`, with its five entities replaced; a bare
  // "<" or "&" is an error.
  bool Characters(std::string_view end, std::string& out) {
    while (i_ < s_.size() && end.find(s_[i_]) == std::string_view::npos) {
      if (s_[i_] == '<') return Failed("a bare <");
      if (s_[i_] != '&') {
        out += s_[i_++];
        continue;
      }
      bool known = false;
      for (const auto& [entity, c] :
           {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}})
        if (s_.compare(i_, std::string_view(entity).size(), entity) == 0) {
          out += c;
          i_ += std::string_view(entity).size();
          known = true;
          break;
        }
      if (!known) return Failed("a bare & or an unknown entity");
    }
    return true;
  }
  std::unique_ptr<XmlElement> Element() {
    if (i_ >= s_.size() || s_[i_] != '<') return Fail("no element");
    ++i_;
    auto element = std::make_unique<XmlElement>();
    element->name = Name();
    if (element->name.empty()) return Fail("an element without a name");
    for (;;) {
      SkipBlanks();
      if (s_.compare(i_, 2, "/>") == 0) {
        i_ += 2;
        return element;
      }
      if (i_ < s_.size() && s_[i_] == '>') break;
      const std::string key = Name();
      if (key.empty() || s_.compare(i_, 2, "=\"") != 0) return Fail("an attribute without a quoted value");
      i_ += 2;
      std::string value;
      if (!Characters("\"", value) || i_ >= s_.size()) return Fail("an attribute value without its end");
      ++i_;
      if (!element->attributes.emplace(key, value).second) return Fail("an attribute twice");
    }
    ++i_;
    for (;;) {
      if (!Characters("<", element->text) || i_ >= s_.size()) return Fail("an element without its end");
      if (s_.compare(i_, 2, "</") == 0) {
        i_ += 2;
        if (Name() != element->name || i_ >= s_.size() || s_[i_] != '>') return Fail("a wrong end tag");
        ++i_;
        return element;
      }
      std::unique_ptr<XmlElement> child = Element();
      if (!child) return nullptr;
      element->children.push_back(std::move(child));
    }
  }
  std::string s_;
  std::size_t i_ = 0;
};
