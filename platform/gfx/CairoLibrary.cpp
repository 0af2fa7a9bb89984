#include "platform/gfx/CairoLibrary.h"
#include <cstdlib>
#include "platform/gfx/GfxError.h"
#include "platform/startup/OdSystemLibrary.h"

namespace kx::gfx {
namespace {

constexpr CairoApi linkedApi() {
  CairoApi api;
#define KX_CAIRO_LINK(name) api.name = &::cairo_##name;
  KX_CAIRO_FUNCTIONS(KX_CAIRO_LINK)
#undef KX_CAIRO_LINK
  return api;
}

constinit const CairoApi linked = linkedApi();

OdLoadedLibraryApi<CairoApi> loadSharedCairoLibrary() {
  return odLoadLibraryApi<CairoApi>(KX_CAIRO_LIBRARY, "the 2D drawing library",
                                    [](OdSystemLibrary& library, CairoApi& api) {
#define KX_CAIRO_RESOLVE(name) library.resolve("cairo_" #name, api.name);
                                      KX_CAIRO_FUNCTIONS(KX_CAIRO_RESOLVE)
#undef KX_CAIRO_RESOLVE
                                    });
}

}  // namespace

const CairoApi& cairoLibrary() { return linked; }

const CairoApi& sharedCairoLibrary() {
  static const OdLoadedLibraryApi<CairoApi> loaded = loadSharedCairoLibrary();
  if (const CairoApi* api = loaded.usable()) return *api;
  throw GfxError(loaded.failure);
}

}  // namespace kx::gfx

// The linked Cairo's text and font code calls FreeType and fontconfig. The converter never
// draws text or sets a font through Cairo (its glyphs reach the picture as paths), so that
// code is never run, and these stand in for the two libraries: linked, they would load at every
// start. They are hidden, so that the libraries' own functions, opened by the font services,
// stay theirs.
extern "C" {
#define KX_CAIRO_UNUSED_FONT_FUNCTION(name) \
  [[gnu::used, gnu::visibility("hidden"), noreturn]] void name() { std::abort(); }
// clang-format off
#define KX_CAIRO_FONT_FUNCTIONS(X)                                                              \
  X(FT_Bitmap_Convert) X(FT_Bitmap_Done) X(FT_Bitmap_New) X(FT_Done_Face) X(FT_Done_FreeType)   \
  X(FT_Done_MM_Var) X(FT_Get_First_Char) X(FT_Get_Glyph_Name) X(FT_Get_MM_Var)                  \
  X(FT_Get_Next_Char) X(FT_Get_Var_Blend_Coordinates) X(FT_Get_Var_Design_Coordinates)          \
  X(FT_Get_X11_Font_Format) X(FT_GlyphSlot_Embolden) X(FT_GlyphSlot_Oblique)                    \
  X(FT_Init_FreeType) X(FT_Library_SetLcdFilter) X(FT_Load_Glyph) X(FT_Load_Sfnt_Table)         \
  X(FT_New_Face) X(FT_Outline_Decompose) X(FT_Outline_Get_CBox) X(FT_Outline_Transform)         \
  X(FT_Outline_Translate) X(FT_Render_Glyph) X(FT_Set_Char_Size) X(FT_Set_Transform)            \
  X(FT_Set_Var_Design_Coordinates) X(FT_Vector_Transform) X(FcConfigGetCurrent)                 \
  X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcFreeTypeCharIndex)           \
  X(FcInitBringUptoDate) X(FcPatternAddBool) X(FcPatternAddDouble) X(FcPatternAddInteger)       \
  X(FcPatternAddString) X(FcPatternCreate) X(FcPatternDel) X(FcPatternDestroy)                  \
  X(FcPatternDuplicate) X(FcPatternGet) X(FcPatternGetBool) X(FcPatternGetFTFace)               \
  X(FcPatternGetInteger) X(FcPatternGetString)
// clang-format on
KX_CAIRO_FONT_FUNCTIONS(KX_CAIRO_UNUSED_FONT_FUNCTION)
#undef KX_CAIRO_UNUSED_FONT_FUNCTION
}
