// SPDX-License-Identifier: GPL-3.0-or-later
// The light curve's picture read back: the marks of a panel with the group
// that paints them, where each stands and how many estimates it stands for.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/xml_reader.h"

struct DrawnMark {
  const XmlElement* mark;
  const XmlElement* paint;  // the group of its class, fill and stroke
  std::string tip;
  double x, y;  // its centre
};

// A picture read back; nothing after a failure that says why.
inline std::unique_ptr<XmlElement> ParsedSvg(const std::string& picture) {
  XmlReader reader(picture);
  std::unique_ptr<XmlElement> svg = reader.Document();
  EXPECT_NE(svg, nullptr) << reader.error;
  return svg;
}

// The centre of a circle, a square, a diamond "Mx,y-4.5 ..." or a limit's
// triangle "Mx-5,y-3 ..." (a path in a group of class "limit").
inline void FindCentre(DrawnMark& m) {
  const XmlElement& e = *m.mark;
  if (e.name == "circle") {
    m.x = std::stod(e.Attribute("cx"));
    m.y = std::stod(e.Attribute("cy"));
  } else if (e.name == "rect") {
    m.x = std::stod(e.Attribute("x")) + 3.2;
    m.y = std::stod(e.Attribute("y")) + 3.2;
  } else {
    ASSERT_EQ(std::sscanf(e.Attribute("d").c_str(), "M%lf,%lf", &m.x, &m.y), 2) << e.Attribute("d");
    const bool limit = m.paint->Attribute("class") == "limit";
    m.x += limit ? 5 : 0;
    m.y += limit ? 3 : 4.5;
  }
}

// The group of class `of_class`, or the document itself after a failure.
inline const XmlElement& GroupOfClass(const XmlElement& svg, std::string_view of_class) {
  for (const XmlElement* g : svg.All("g"))
    if (g->Attribute("class") == of_class) return *g;
  ADD_FAILURE() << "no group " << of_class;
  return svg;
}

// The marks of a panel: those of its group "observations" or
// "reduced-observations", each a shape with a tip in a group that paints it.
inline std::vector<DrawnMark> MarksOf(const XmlElement& svg, std::string_view panel) {
  std::vector<DrawnMark> marks;
  for (const auto& paint : GroupOfClass(svg, panel).children) {
    EXPECT_EQ(paint->name, "g");
    for (const auto& mark : paint->children) {
      if (mark->children.empty()) continue;  // the bars
      EXPECT_EQ(mark->Attribute("fill"), "");
      EXPECT_EQ(mark->Attribute("stroke"), "");
      DrawnMark m{mark.get(), paint.get(), mark->children.at(0)->text, 0, 0};
      FindCentre(m);
      marks.push_back(m);
    }
  }
  return marks;
}

// The shape and colour of each observer's marks in the panel "observations", limits
// (triangles for all) aside.
inline std::map<std::string, std::pair<std::string, std::string>> ObserverMarksOf(const XmlElement& svg) {
  std::map<std::string, std::pair<std::string, std::string>> marks;
  for (const DrawnMark& m : MarksOf(svg, "observations")) {
    if (m.paint->Attribute("class") == "limit") continue;
    const std::size_t open = m.tip.find('('), close = m.tip.find(',', open);
    const std::pair<std::string, std::string> mark{m.mark->name, m.paint->Attribute("stroke")};
    const auto [at, added] = marks.try_emplace(m.tip.substr(open + 1, close - open - 1), mark);
    EXPECT_EQ(at->second, mark) << m.tip;
  }
  return marks;
}
