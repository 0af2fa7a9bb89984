// The libraries that draw a Windows or enhanced metafile, opened by name in the picture helper
// alone (PictureHelper.h) when its first metafile comes: libwmf and libemf2svg turn the metafile
// into SVG, which librsvg draws on the system's shared Cairo. None of them is built to read a
// stranger's bytes, and together they bring GLib, Pango and some thirty libraries that the
// program never needs for a drawing without such an object.
#pragma once

#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <cstddef>
#include <string>

namespace kx::gfx::detail {

struct WmfApi {
  decltype(&::wmf_api_create) apiCreate;
  decltype(&::wmf_api_destroy) apiDestroy;
  decltype(&::wmf_mem_open) memOpen;
  decltype(&::wmf_scan) scan;
  decltype(&::wmf_display_size) displaySize;
  decltype(&::wmf_play) play;
  decltype(&::wmf_stream_create) streamCreate;
  decltype(&::wmf_stream_destroy) streamDestroy;
  decltype(&::wmf_svg_function) svgDevice;
};

struct Emf2SvgApi {
  decltype(&::emf2svg) convert;
};

struct RsvgApi {
  decltype(&::rsvg_handle_new_from_data) handleNewFromData;
  decltype(&::rsvg_handle_set_dpi) setDpi;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels;
  decltype(&::rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions;
  decltype(&::rsvg_handle_render_document) renderDocument;
  decltype(&::g_object_unref) objectUnref;
  decltype(&::g_error_free) errorFree;
};

// Each opened once per process on first use; null when it cannot be (why in `failure`).
const WmfApi* wmfLibrary(std::string& failure);
const Emf2SvgApi* emf2svgLibrary(std::string& failure);
const RsvgApi* rsvgLibrary(std::string& failure);

}  // namespace kx::gfx::detail
