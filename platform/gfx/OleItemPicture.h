#pragma once

// What an embedded object's compound document shows: the picture its server left in it, and
// the texts that name it. A Paintbrush object keeps its BMP file in "\1Ole10Native"; most
// objects keep a presentation ("\2OlePres000"...) as a bitmap or a metafile; a static object
// keeps its metafile in "CONTENTS". Of a metafile the bitmap it carries is the picture (pasted
// pictures are metafiles of one bitmap); a document whose metafiles carry no bitmap (those of
// spreadsheets, text documents and charts are lines, fills and text) gives its first metafile
// drawn whole, in a picture helper (MetafilePicture.h).

#include <optional>
#include <string>
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/Image.h"

namespace kx::gfx {

// The picture of the document, or nothing when it holds neither a bitmap the program can read
// nor a metafile. Throws GfxError when a stream that should hold one is damaged, or its metafile
// could not be drawn (the reason in the error).
std::optional<Image> oleItemPicture(const CompoundDocument& document);
// The largest bitmap of a Windows metafile (with or without its placeable header), or nothing.
std::optional<Image> windowsMetafileBitmap(std::span<const std::uint8_t> metafile);
// The largest bitmap of an enhanced metafile, or nothing.
std::optional<Image> enhancedMetafileBitmap(std::span<const std::uint8_t> metafile);
// The object's user type ("Paintbrush Picture", ...) from "\1CompObj"; empty when none.
std::string oleItemUserType(const CompoundDocument& document);
// 1 linked, 2 embedded, 3 static (a document with a picture of its own and no object).
int oleItemKind(const CompoundDocument& document);

}  // namespace kx::gfx
