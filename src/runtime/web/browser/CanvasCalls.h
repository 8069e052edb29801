#pragma once

#include <cstdint>

// Canvas 2D drawing for CanvasRasterBackend, implemented in js/library_dressup.js. Each raster
// is drawn on an offscreen canvas of its own size, which the page keeps (and shows) under an id;
// its pixels are read over only where the program composites them itself. The doubles handed over are
// records of records/records.json (both sides read them by its field names): `matrix` a Matrix,
// `fill` and `stroke` a Paint (CanvasPaint), `stroke_style` a StrokeStyle, and so on.
extern "C" {
// Starts a transparent raster of width x height pixels.
void dressup_raster_begin(int width, int height);
// Ends the raster: the page keeps its canvas under the id answered.
double dressup_raster_keep();
// Reads a kept raster's straight RGBA pixels into `rgba` (width * height * 4 bytes).
void dressup_raster_read(double id, uint8_t* rgba);
// Per row of rows [first, first + rows) of a kept raster, the longest run of fully opaque pixels
// as two ints [first, end) into `runs` (rows * 2 of them).
void dressup_raster_opaque_runs(double id, int first, int rows, int* runs);
// The page lets a kept raster's canvas (and its texture) go.
void dressup_raster_release(double id);
// Paints a raster into the kept raster `into`: a kept one by id, or width x height straight RGBA
// pixels. values: the matrix from the source's pixels to the target's (six numbers), the clip in
// the target's pixels (x0, y0, x1, y1), smoothing (0 or 1).
void dressup_raster_paint_kept(double into, double id, const double* values, double alpha);
void dressup_raster_paint(double into, const uint8_t* rgba, int width, int height, const double* values, double alpha);
// A picture composited on the page: begun from width x height straight RGBA pixels, rasters laid
// over it at whole pixels with an alpha (kept ones by id, others from straight RGBA pixels), and
// read back into `rgba` at its end.
void dressup_picture_begin(const uint8_t* rgba, int width, int height);
void dressup_picture_draw_kept(double id, int x, int y, double alpha);
void dressup_picture_draw(const uint8_t* rgba, int width, int height, int x, int y, double alpha);
void dressup_picture_end(uint8_t* rgba);
// Or begun as width x height pixels of the opaque colour 0xRRGGBB, and kept at its end like a
// raster, under the id answered (read over only if ever asked for).
void dressup_picture_begin_filled(int width, int height, int rgb);
double dressup_picture_keep();

void dressup_canvas_item(const double* matrix, const uint8_t* verbs, int verb_count, const double* points,
                         int even_odd, const double* fill, const double* stroke, const double* stroke_style,
                         double opacity);
// How far a run of vector art's text advances the pen, laid out as dressup_canvas_text_item lays it
// out; values: a TextRun (its font's fields are read).
double dressup_canvas_text_advance(const char* text, const char* family, const double* values);
// A run of text of vector art, filled and stroked as dressup_canvas_item does a path; values: a TextRun.
void dressup_canvas_text_item(const double* matrix, const char* text, const char* family, const double* values,
                              const double* fill, const double* stroke, const double* stroke_style, double opacity);
// An image of vector art: width x height straight RGBA pixels placed as `where` (an ImagePlace)
// says, with the opacity given.
void dressup_canvas_image(const double* matrix, const uint8_t* rgba, int width, int height, const double* where,
                          double opacity);
// A pattern's tile of width x height pixels: drawn on like a raster until its end, which keeps it
// (faded by `alpha`) in a slot of its own and answers the slot, for paints to repeat until the
// tiles are released.
void dressup_canvas_tile_begin(int width, int height);
int dressup_canvas_tile_end(double alpha);
void dressup_canvas_tiles_release();
// Starts a transparent layer the size of the raster; what follows is drawn on it until the
// matching end, which lays it onto what lies below with the opacity given.
void dressup_canvas_layer_begin();
void dressup_canvas_layer_end(double opacity);
// The current layer's size in pixels (size[0], size[1]); its straight RGBA pixels read into
// `rgba`, or replaced by those of `rgba` (width * height * 4 bytes), for a filter to run on.
void dressup_canvas_layer_size(int* size);
void dressup_canvas_layer_read(uint8_t* rgba);
void dressup_canvas_layer_write(const uint8_t* rgba);
// Ends a layer begun for a clip's coverage: the layer below keeps its pixels only where it covers.
void dressup_canvas_layer_end_as_mask();
// Ends a layer begun for a mask's content: the layer below keeps its pixels as much as the mask's
// are light (luminance times alpha).
void dressup_canvas_layer_end_as_luminance_mask();
// style: a TextStyle.
void dressup_canvas_text(const double* matrix, const char* text, const char* family, const double* style);
// The size of the text's box in its own coordinates (box_size[0], box_size[1]), laid out as
// dressup_canvas_text lays it out.
void dressup_canvas_text_box(const char* text, const char* family, const double* style, double* box_size);
}
