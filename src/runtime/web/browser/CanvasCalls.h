#pragma once

#include <cstdint>

// The page's Canvas 2D drawing, implemented in js/library_dressup.js. Matrices are six doubles
// (a, b, c, d, tx, ty) in stage units; the page applies the canvas's own pixel scale. Paints
// are encoded by CanvasPaint. Drawing goes to the innermost target: the page's canvas, a
// bitmap, or a layer or mask begun inside them.
extern "C" {
// Starts a frame on the page's canvas, cleared to the stage colour; answers false when there is no page.
bool dressup_canvas_begin_frame(double stage_width, double stage_height, uint32_t rgb);
void dressup_canvas_end_frame();
// Draws into a bitmap of straight RGBA pixels, then reads them back into the same memory.
void dressup_canvas_begin_bitmap(int width, int height, uint8_t* rgba);
void dressup_canvas_end_bitmap(uint8_t* rgba);

void dressup_canvas_item(const double* matrix, const uint8_t* verbs, int verb_count, const double* points,
                         int even_odd, const double* fill, const double* stroke, const double* stroke_style,
                         double opacity);
// style: size, bold, italic, r, g, b, a, letter spacing, leading, align (0 left, 1 centre, 2 right),
// multiline, word wrap, box width, box height.
void dressup_canvas_text(const double* matrix, const char* text, const char* family, const double* style);
void dressup_canvas_bitmap(const double* matrix, const uint8_t* rgba, int width, int height, int smoothing);

// A node with filters or a mask is drawn into a layer of its own, then composited.
void dressup_canvas_push_layer();
// What is drawn until pop_layer is the mask: it keeps only the layer's pixels under it.
void dressup_canvas_begin_mask();
// glows: per glow rgb, alpha, blur x, blur y, strength, inner, knockout (7 doubles).
void dressup_canvas_pop_layer(const double* glows, int glow_count, int masked);
}
