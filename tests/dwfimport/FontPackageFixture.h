// FontPackageFixture: a DWF 6 package of one sheet ("Plan") whose page draws a line and writes
// "AB" in the font "Kestrix Block", with the fonts given embedded as font resources of that
// logfont name (tests/support/TrueTypeFixture.h makes faces for them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "W2dFixture.h"
#include "ZipFixture.h"

// A package of one sheet whose page writes "AB" in the font "Kestrix Block" and, when given,
// embeds that font as a font resource named so in its descriptor (the face's own family is
// "Kestrix Block Face").
inline std::vector<std::uint8_t> packageWithEmbeddedFonts(
    const std::vector<std::vector<std::uint8_t>>& fonts) {
  std::string toc =
      "<dwf:Resource role=\"2d streaming graphics\" mime=\"application/x-w2d\" "
      "href=\"s1\\page.w2d\"/><dwf:Resource role=\"descriptor\" mime=\"text/xml\" "
      "href=\"s1\\descriptor.xml\"/>";
  std::string descriptor =
      "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"297\" "
      "height=\"210\" color=\"255 255 255\"/><ePlot:Properties><ePlot:Property "
      "name=\"Layout Name\" value=\"Plan\"/></ePlot:Properties><ePlot:Resources>";
  ZipFixture zip;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const std::string href = "s1\\font" + std::to_string(i) + ".ef_";
    toc +=
        "<dwf:Resource role=\"font\" mime=\"application/x-font-embedded\" href=\"" + href + "\"/>";
    descriptor += "<ePlot:FontResource role=\"font\" href=\"" + href +
                  "\" logfontName=\"Kestrix Block\" canonicalName=\"Kestrix Block\"/>";
    zip.add(href, std::string(fonts[i].begin(), fonts[i].end()), true);
  }
  descriptor += "</ePlot:Resources></ePlot:Page>";
  zip.add("manifest.xml",
          "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\" version=\"6.0\"><dwf:Sections>"
          "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"s1\" title=\"Plan\"><dwf:Toc>" +
              toc + "</dwf:Toc></dwf:Section></dwf:Sections></dwf:Manifest>",
          true);
  zip.add("s1\\descriptor.xml", descriptor);
  zip.add("s1\\page.w2d", W2dFixture()
                              .raw("L 0,0 2000,1000 (Font 'Kestrix Block' (Height 300))"
                                   "(Text 100,100 'AB')")
                              .end()
                              .text());
  return zip.bytes();
}
