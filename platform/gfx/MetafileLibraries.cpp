/*
 * Opens the metafile and SVG libraries at run time and hands out their functions as tables of
 * pointers. For each library a loader names it and resolves its symbols into the table's fields,
 * and an accessor runs that loader on its first call and keeps what it answered. Callers reach the
 * libraries through the accessors, which answer the table or null.
 */
#include "platform/gfx/MetafileLibraries.h"
#include "platform/startup/OdSystemLibrary.h"

namespace kx::gfx::detail {
namespace {

OdLoadedLibraryApi<WmfApi> loadWmf() {
  // The player's reading and scanning are in libwmflite, which the library needs. Its own
  // functions first: libuemf (which libemf2svg needs, and the tests link) has some of the same
  // names.
  return odLoadLibraryApi<WmfApi>(
      KX_WMF_LIBRARY, "the Windows metafile library",
      [](OdSystemLibrary& library, WmfApi& api) {
        // The compiler does not check the text against the field: a name paired with the wrong
        // field would be called with another function's signature.
        library.resolve("wmf_api_create", api.apiCreate);
        library.resolve("wmf_api_destroy", api.apiDestroy);
        library.resolve("wmf_mem_open", api.memOpen);
        library.resolve("wmf_scan", api.scan);
        library.resolve("wmf_display_size", api.displaySize);
        library.resolve("wmf_play", api.play);
        library.resolve("wmf_stream_create", api.streamCreate);
        library.resolve("wmf_stream_destroy", api.streamDestroy);
        library.resolve("wmf_svg_function", api.svgDevice);
      },
      true);
}

OdLoadedLibraryApi<Emf2SvgApi> loadEmf2Svg() {
  return odLoadLibraryApi<Emf2SvgApi>(
      KX_EMF2SVG_LIBRARY, "the enhanced metafile library",
      [](OdSystemLibrary& library, Emf2SvgApi& api) { library.resolve("emf2svg", api.convert); });
}

OdLoadedLibraryApi<RsvgApi> loadRsvg() {
  return odLoadLibraryApi<RsvgApi>(
      KX_RSVG_LIBRARY, "the SVG library", [](OdSystemLibrary& library, RsvgApi& api) {
        library.resolve("rsvg_handle_new_from_data", api.handleNewFromData);
        library.resolve("rsvg_handle_set_dpi", api.setDpi);
        library.resolve("rsvg_handle_get_intrinsic_size_in_pixels", api.intrinsicSizeInPixels);
        library.resolve("rsvg_handle_get_intrinsic_dimensions", api.intrinsicDimensions);
        library.resolve("rsvg_handle_render_document", api.renderDocument);
        // GLib's, found among the libraries librsvg needs.
        library.resolve("g_object_unref", api.objectUnref);
        library.resolve("g_error_free", api.errorFree);
      });
}

}  // namespace

const WmfApi* wmfLibrary(std::string& failure) {
  // A failed attempt is kept as well: later calls give the same reason and do not try again.
  // `failure` is overwritten on every call, whatever the outcome.
  static const OdLoadedLibraryApi<WmfApi> loaded = loadWmf();
  failure = loaded.failure;
  return loaded.usable();
}

const Emf2SvgApi* emf2svgLibrary(std::string& failure) {
  static const OdLoadedLibraryApi<Emf2SvgApi> loaded = loadEmf2Svg();
  failure = loaded.failure;
  return loaded.usable();
}

const RsvgApi* rsvgLibrary(std::string& failure) {
  static const OdLoadedLibraryApi<RsvgApi> loaded = loadRsvg();
  failure = loaded.failure;
  return loaded.usable();
}

}  // namespace kx::gfx::detail
