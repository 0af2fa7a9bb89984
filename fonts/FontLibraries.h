// The libraries of TrueType text — FreeType (outlines), fontconfig (finding faces), HarfBuzz
// (shaping) and FriBidi (ordering mixed directions) — opened together when a drawing first needs
// a TrueType face or a system font folder, not at every start: linked into the program they
// were about a third of the start-up of a conversion of a drawing without such text.
#pragma once

#include <string>
#include "platform/startup/OdSystemLibrary.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

// Each function by its own name, grouped by the library that holds it.
// clang-format off
#define KX_FREETYPE_FUNCTIONS(X)                                                               \
  X(FT_Init_FreeType) X(FT_Open_Face) X(FT_Done_Face) X(FT_Get_Char_Index) X(FT_Get_First_Char) \
  X(FT_Get_Next_Char) X(FT_Get_Sfnt_Table) X(FT_Load_Sfnt_Table) X(FT_Load_Glyph)             \
  X(FT_Outline_Decompose) X(FT_Outline_EmboldenXY) X(FT_Outline_Get_CBox) X(FT_Outline_Transform)
#define KX_FONTCONFIG_FUNCTIONS(X)                                                            \
  X(FcCharSetCreate) X(FcCharSetAddChar) X(FcCharSetHasChar) X(FcCharSetDestroy)             \
  X(FcConfigGetFontDirs) X(FcConfigGetConfigFiles) X(FcConfigGetConfigDirs) X(FcGetVersion)  \
  X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcFontSort)                  \
  X(FcFontSetDestroy) X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternAddBool)             \
  X(FcPatternAddCharSet) X(FcPatternAddInteger) X(FcPatternAddString) X(FcPatternGetCharSet) \
  X(FcPatternGetInteger) X(FcPatternGetString) X(FcPatternGetWithBinding) X(FcStrListNext)   \
  X(FcStrListDone)
#define KX_HARFBUZZ_FUNCTIONS(X)                                                               \
  X(hb_ft_font_create_referenced) X(hb_font_destroy) X(hb_buffer_create) X(hb_buffer_destroy) \
  X(hb_buffer_clear_contents) X(hb_buffer_add_utf16) X(hb_buffer_set_direction)               \
  X(hb_buffer_guess_segment_properties) X(hb_buffer_get_glyph_infos) X(hb_shape)
#define KX_FRIBIDI_FUNCTIONS(X) \
  X(fribidi_get_bidi_types) X(fribidi_get_bracket_types) X(fribidi_get_par_embedding_levels_ex)
// clang-format on

struct OdTextLibrariesApi {
#define KX_TEXT_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
  KX_FREETYPE_FUNCTIONS(KX_TEXT_LIBRARY_MEMBER)
  KX_FONTCONFIG_FUNCTIONS(KX_TEXT_LIBRARY_MEMBER)
  KX_HARFBUZZ_FUNCTIONS(KX_TEXT_LIBRARY_MEMBER)
  KX_FRIBIDI_FUNCTIONS(KX_TEXT_LIBRARY_MEMBER)
#undef KX_TEXT_LIBRARY_MEMBER
};

// The file names the loader opens the four libraries by.
struct OdTextLibraryFiles {
  const char* freeType;
  const char* fontconfig;
  const char* harfBuzz;
  const char* friBidi;
};
// The names of the libraries this program was built with.
OdTextLibraryFiles odSystemTextLibraryFiles();

// Opens the libraries of `files`, which odTextLibraries() does once per process with the
// system's names; `failure` names the first that cannot serve, and why. `faceLookupOnly` opens
// FreeType and fontconfig alone and leaves the other functions null.
OdLoadedLibraryApi<OdTextLibrariesApi> odLoadTextLibraries(const OdTextLibraryFiles& files,
                                                           bool faceLookupOnly = false);

// The four libraries, opened once per process on first use; null when one of them cannot be
// (then no TrueType face is found and the text is drawn as for a font that is missing, and the
// drawing's log says why: odReportTextLibrariesMissing).
const OdTextLibrariesApi* odTextLibraries();
// FreeType and fontconfig alone, opened once per process on first use: enough to ask which file
// holds a typeface. HarfBuzz and FriBidi (with GLib and the rest they bring: a few milliseconds
// of loading) wait until a face is found, so a drawing whose styles name no system face (the
// standard style's "txt" is none) never opens them. Null when either cannot be opened.
const OdTextLibrariesApi* odFaceLookupLibraries();
// Why odTextLibraries() is null ("cannot load the TrueType library (...)"); empty when it is not.
const std::string& odTextLibrariesFailure();
// True once odTextLibraries() was asked for and was null; opens nothing.
bool odTextLibrariesFoundMissing();
// The libraries once odTextLibraries() was not null: every caller holds a face, a pattern or a
// buffer that could only have been made through them.
const OdTextLibrariesApi& odText();
