// PDF files written byte by byte for the tests of PDF pages: a page of nested form XObjects,
// whose cost grows as the fourth power of its depth (each form draws the next four times), and a
// plain page of one filled square.
#pragma once

#include <string>
#include <vector>

namespace kxtest {

// A one-page PDF of the objects' bodies (object 1 the catalog), with its cross-reference table.
inline std::string pdfOfObjects(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t table = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

inline std::string pdfStream(const std::string& dictionary, const std::string& content) {
  return "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" +
         content + "\nendstream";
}

// A 2 x 2 inch page (144 points) of one form, each form of `depth` drawing the next four times
// in the four quarters of its box, the last a filled blue square: 4^depth squares.
inline std::string nestedFormsPdf(int depth) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 144] /Contents 4 0 R "
      "/Resources << /XObject << /F 5 0 R >> >> >>",
      pdfStream("", "/F Do"),
  };
  const std::string box = "/Type /XObject /Subtype /Form /BBox [0 0 144 144]";
  for (int level = 0; level < depth; ++level) {
    const std::string next = std::to_string(6 + level) + " 0 R";
    objects.push_back(pdfStream(box + " /Resources << /XObject << /F " + next + " >> >>",
                                "q 0.5 0 0 0.5 0 0 cm /F Do Q q 0.5 0 0 0.5 72 0 cm /F Do Q "
                                "q 0.5 0 0 0.5 0 72 cm /F Do Q q 0.5 0 0 0.5 72 72 cm /F Do Q"));
  }
  objects.push_back(pdfStream(box, "0 0 1 rg 8 8 128 128 re f"));
  return pdfOfObjects(objects);
}

}  // namespace kxtest
