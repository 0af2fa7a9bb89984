/*
 * Translates the file name of a well-known Windows font into its typeface and style, using a fixed
 * table and never opening a file. The lookup strips the folder, lowers the case and searches the
 * table for the exact name. A name outside the table gives an empty result, which says nothing
 * about whether such a font exists.
 */
#include "fonts/OdWindowsFontFiles.h"
#include <algorithm>
#include <string_view>
#include "platform/kernel/OdRowText.h"

namespace {

// One row per file, so a typeface appears once for each style it has here. The longest entries are
// 12 characters for a file and 20 for a typeface; check both capacities before adding a longer
// name.
struct KnownFile {
  OdRowText<13> file;  // lower case
  OdRowText<21> typeface;
  bool bold, italic;
};

// The files of the faces drawings name most, as the system's own font list names them. Only
// faces with a name of their own are listed; each file's style comes with it.
constexpr KnownFile kKnownFiles[] = {
    {u"arial.ttf", u"Arial", false, false},
    {u"arialbd.ttf", u"Arial", true, false},
    {u"ariali.ttf", u"Arial", false, true},
    {u"arialbi.ttf", u"Arial", true, true},
    {u"arialn.ttf", u"Arial Narrow", false, false},
    {u"arialnb.ttf", u"Arial Narrow", true, false},
    {u"arialni.ttf", u"Arial Narrow", false, true},
    {u"arialnbi.ttf", u"Arial Narrow", true, true},
    {u"ariblk.ttf", u"Arial Black", false, false},
    {u"times.ttf", u"Times New Roman", false, false},
    {u"timesbd.ttf", u"Times New Roman", true, false},
    {u"timesi.ttf", u"Times New Roman", false, true},
    {u"timesbi.ttf", u"Times New Roman", true, true},
    {u"cour.ttf", u"Courier New", false, false},
    {u"courbd.ttf", u"Courier New", true, false},
    {u"couri.ttf", u"Courier New", false, true},
    {u"courbi.ttf", u"Courier New", true, true},
    {u"calibri.ttf", u"Calibri", false, false},
    {u"calibrib.ttf", u"Calibri", true, false},
    {u"calibrii.ttf", u"Calibri", false, true},
    {u"calibriz.ttf", u"Calibri", true, true},
    {u"cambria.ttc", u"Cambria", false, false},
    {u"cambriab.ttf", u"Cambria", true, false},
    {u"cambriai.ttf", u"Cambria", false, true},
    {u"cambriaz.ttf", u"Cambria", true, true},
    {u"georgia.ttf", u"Georgia", false, false},
    {u"georgiab.ttf", u"Georgia", true, false},
    {u"georgiai.ttf", u"Georgia", false, true},
    {u"georgiaz.ttf", u"Georgia", true, true},
    {u"verdana.ttf", u"Verdana", false, false},
    {u"verdanab.ttf", u"Verdana", true, false},
    {u"verdanai.ttf", u"Verdana", false, true},
    {u"verdanaz.ttf", u"Verdana", true, true},
    {u"tahoma.ttf", u"Tahoma", false, false},
    {u"tahomabd.ttf", u"Tahoma", true, false},
    {u"trebuc.ttf", u"Trebuchet MS", false, false},
    {u"trebucbd.ttf", u"Trebuchet MS", true, false},
    {u"trebucit.ttf", u"Trebuchet MS", false, true},
    {u"trebucbi.ttf", u"Trebuchet MS", true, true},
    {u"consola.ttf", u"Consolas", false, false},
    {u"consolab.ttf", u"Consolas", true, false},
    {u"consolai.ttf", u"Consolas", false, true},
    {u"consolaz.ttf", u"Consolas", true, true},
    {u"segoeui.ttf", u"Segoe UI", false, false},
    {u"segoeuib.ttf", u"Segoe UI", true, false},
    {u"segoeuii.ttf", u"Segoe UI", false, true},
    {u"segoeuiz.ttf", u"Segoe UI", true, true},
    {u"comic.ttf", u"Comic Sans MS", false, false},
    {u"comicbd.ttf", u"Comic Sans MS", true, false},
    {u"impact.ttf", u"Impact", false, false},
    {u"lucon.ttf", u"Lucida Console", false, false},
    {u"l_10646.ttf", u"Lucida Sans Unicode", false, false},
    {u"micross.ttf", u"Microsoft Sans Serif", false, false},
    {u"symbol.ttf", u"Symbol", false, false},
    {u"simsun.ttc", u"SimSun", false, false},
    {u"simhei.ttf", u"SimHei", false, false},
    {u"simkai.ttf", u"KaiTi", false, false},
    {u"simfang.ttf", u"FangSong", false, false},
    {u"msyh.ttc", u"Microsoft YaHei", false, false},
    {u"msyhbd.ttc", u"Microsoft YaHei", true, false},
    {u"mingliu.ttc", u"MingLiU", false, false},
    {u"msgothic.ttc", u"MS Gothic", false, false},
    {u"msmincho.ttc", u"MS Mincho", false, false},
    {u"meiryo.ttc", u"Meiryo", false, false},
    {u"gulim.ttc", u"Gulim", false, false},
    {u"batang.ttc", u"Batang", false, false},
    {u"malgun.ttf", u"Malgun Gothic", false, false},
};

}  // namespace

// A path ending in \ARIALBD.TTF becomes "arialbd.ttf" and gives Arial, bold, not italic. The
// extension is part of the comparison, so "arialbd" alone finds nothing.
std::optional<OdWindowsFontFace> odWindowsFontFileFace(const OdString& fileName) {
  // Ends up just past the last separator of either kind, so paths in both styles work; without a
  // separator the whole name is used. A path that ends in a separator leaves an empty name, which
  // no row has.
  int start = 0;
  for (int i = 0; i < fileName.getLength(); ++i)
    if (fileName[i] == u'/' || fileName[i] == u'\\') start = i + 1;
  OdString file = fileName.mid(start);
  // The rows are stored in lower case and compared exactly, so this must happen before the view is
  // taken. The view borrows the buffer of file, which has to stay unchanged during the search.
  file.makeLower();
  const std::u16string_view name(file.c_str(), size_t(file.getLength()));
  // A linear search that stops at the first equal name, so the order of the rows does not matter
  // as long as each file is listed once.
  const auto known = std::find_if(std::begin(kKnownFiles), std::end(kKnownFiles),
                                  [&](const KnownFile& k) { return k.file.view() == name; });
  if (known == std::end(kKnownFiles)) return std::nullopt;
  // The typeface is built from the row's text and its stored length, and the style flags are
  // passed on as the row has them.
  return OdWindowsFontFace{OdString(known->typeface.c_str(), int(known->typeface.length)),
                           known->bold, known->italic};
}
