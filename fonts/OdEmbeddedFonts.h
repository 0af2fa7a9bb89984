// Fonts held in memory: the TrueType and OpenType faces a drawing carries inside itself (the
// fonts a DWF package embeds). A font registered here is named by a path of its own, which a
// text style gives as its font file; the font services and FreeType read the face from the
// bytes (never from a file) for as long as a handle to it lives. The path lies under "/proc",
// where no file of that name can be made, so that no drawing's file can pass for one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/kernel/OdString.h"

struct OdEmbeddedFontRecord;
using OdEmbeddedFontHandle = std::shared_ptr<const OdEmbeddedFontRecord>;

// Registers a face's bytes (its offset table or collection header first); the handle keeps them
// known by their path. Faces FreeType opened from them keep the bytes on their own.
OdEmbeddedFontHandle odRegisterEmbeddedFont(std::vector<std::uint8_t> bytes);
// The path that names the font.
const std::string& odEmbeddedFontPath(const OdEmbeddedFontHandle& font);
// The bytes of the registered font a path names; null for any other path.
std::shared_ptr<const std::vector<std::uint8_t>> odEmbeddedFontBytes(const std::string& path);
bool odIsEmbeddedFontPath(const OdString& path);
