// ManySheetsFixture: a DWF 6 package of any number of ePlot sheets, each a descriptor (its paper
// and its "Layout Name", "Sheet1", "Sheet2", ...) and a page of one line. The sheet-count tests
// and the package benchmark import it.
#pragma once

#include <string>
#include <vector>
#include "ZipFixture.h"

inline std::vector<std::uint8_t> manySheetsPackage(int sheets) {
  // A W2D page of one 16-bit line from (0, 0) to (100, 50): opcode 0x0C and two relative points.
  std::string page = "(W2D V06.00)";
  page += '\x0C';
  for (const int v : {0, 0, 100, 50}) {
    page.push_back(static_cast<char>(v & 0xFF));
    page.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  page += "(EndOfDWF)";
  std::string manifest =
      "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\" version=\"6.0\"><dwf:Sections>";
  ZipFixture zip;
  for (int i = 1; i <= sheets; ++i) {
    const std::string folder = "s" + std::to_string(i);
    manifest += "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"" + folder +
                "\" title=\"Sheet " + std::to_string(i) +
                "\"><dwf:Toc><dwf:Resource role=\"2d streaming graphics\" "
                "mime=\"application/x-w2d\" href=\"" +
                folder +
                "\\page.w2d\"/><dwf:Resource role=\"descriptor\" mime=\"text/xml\" href=\"" +
                folder + "\\descriptor.xml\"/></dwf:Toc></dwf:Section>";
    zip.add(folder + "\\descriptor.xml",
            "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"420\" "
            "height=\"297\" color=\"255 255 255\"/><ePlot:Properties><ePlot:Property "
            "name=\"Layout Name\" value=\"Sheet" +
                std::to_string(i) +
                "\" category=\"AutoCAD Drawing\"/></ePlot:Properties></ePlot:Page>");
    zip.add(folder + "\\page.w2d", page);
  }
  manifest += "</dwf:Sections></dwf:Manifest>";
  zip.add("manifest.xml", manifest, true);
  return zip.bytes();
}
