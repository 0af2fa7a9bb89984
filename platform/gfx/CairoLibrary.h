// The 2D drawing library (Cairo). The picture's Cairo is linked in from the static archives,
// with pixman and nothing else: the shared library brought pixman and a dozen window-system
// libraries with it, about 2.5 ms of mapping and binding for every drawing with a fill. The
// shared library is still opened by name, once, where the Cairo must be the one another
// library draws with (the PDF page helper's renderer).
#pragma once

#include <cairo.h>

namespace kx::gfx {

// The functions the converter calls, each named as in the library without its "cairo_".
// clang-format off
#define KX_CAIRO_FUNCTIONS(X)                                                                   \
  X(create) X(destroy) X(status) X(status_to_string) X(save) X(restore) X(paint) X(fill)        \
  X(stroke) X(clip) X(reset_clip) X(new_path) X(move_to) X(line_to) X(close_path) X(rectangle) \
  X(scale) X(set_source) X(set_source_rgb) X(set_source_rgba) X(set_operator) X(set_antialias)  \
  X(set_fill_rule) X(set_line_width) X(set_line_cap) X(image_surface_create)                   \
  X(image_surface_create_for_data) X(image_surface_get_data) X(image_surface_get_stride)       \
  X(surface_status) X(surface_flush) X(surface_mark_dirty) X(surface_destroy)                  \
  X(pattern_create_for_surface) X(pattern_destroy) X(pattern_set_matrix) X(pattern_set_filter) \
  X(pattern_set_extend) X(matrix_init) X(matrix_init_scale) X(matrix_translate)                \
  X(matrix_invert)
// clang-format on

struct CairoApi {
#define KX_CAIRO_MEMBER(name) decltype(&::cairo_##name) name = nullptr;
  KX_CAIRO_FUNCTIONS(KX_CAIRO_MEMBER)
#undef KX_CAIRO_MEMBER
};

// The picture's Cairo, linked in.
const CairoApi& cairoLibrary();

// The system's shared Cairo, opened once per process on first use; throws GfxError ("cannot
// load the 2D drawing library (...)") when it cannot be.
const CairoApi& sharedCairoLibrary();

}  // namespace kx::gfx
