#pragma once

#include <cstdint>

// What the page does for the browser backend besides drawing, implemented in
// js/library_dressup.js. Results that come later are handed back through the dressup_on_*
// functions the backend exports.
extern "C" {
// One console line, printed whole (the C library's stdout goes to the console a character at a time).
void dressup_page_console_line(const char* line);
// Whether the program runs in a page (not under node).
bool dressup_page_present();
// Device pixels per stage unit for the stage letterboxed in the window (the page fits the
// canvas to the window and follows resizes, rotation and the pixel ratio).
double dressup_page_pixel_scale(double stage_width, double stage_height);
// Puts a changed region of the frame (straight RGBA) on the canvas, which takes the frame's size.
void dressup_page_put(const uint8_t* rgba, int x, int y, int width, int height, int frame_width, int frame_height);
// How the page draws (page/compositor.js): 1 on the GPU, 2 on the game's 2D canvas until its GPU
// context is made (the first frame), the frame going to it as a draw list instead of pixels either
// way; 0 from the pixels put. It may change (a lost context): the next frame asks again.
int dressup_page_gpu();
// Hands the page a frame's draw list (runtime/web/PageDrawList.h): `count` numbers at `words`.
void dressup_page_composite(const double* words, int count);
void dressup_page_set_cursor(int hand, int visible);
// The first console lines of a fatal error, shown over the game.
void dressup_page_show_fatal(const char* text);
// The page's title.
void dressup_page_set_title(const char* title);
// The colour (0xRRGGBB) of the page around the letterboxed canvas: the stage's own, so the bars
// of a portrait tablet or a phone belong to the game.
void dressup_page_set_background(int rgb);
// Starts the game's sound output: the page opens its audio context on the first tap or key and
// then pulls mixed frames through dressup_on_audio.
void dressup_page_start_audio(int rate, int channels);

// window.open; answers false when the pop-up was blocked.
bool dressup_page_open_url(const char* url);
// A form post through fetch; the outcome comes to dressup_on_http(request, ok, text).
void dressup_page_post_form(double request, const char* url, const char* body);
// Offers the bytes as a download (or, where the browser cannot download, shows the picture
// full size to keep or share); answers false when neither was possible.
bool dressup_page_save(const uint8_t* bytes, int length, const char* file_name, const char* mime);
// Whether the page encodes pictures itself, off the frame (page/picture-encoder.js).
int dressup_page_encodes_pictures();
// Copies the picture (premultiplied opaque 0xAARRGGBB words), encodes it as JPEG of that quality
// in a worker and offers it as dressup_page_save does; the end comes later through
// dressup_on_picture_saved(id, ok, the name saved or why not), with the id given here.
void dressup_page_save_picture(int id, const uint8_t* pixels, int width, int height, int quality, const char* file_name);
// The same for a picture the page composited and keeps (dressup_picture_keep): the page takes
// its canvas from the kept ones, so the id names nothing afterwards.
void dressup_page_save_kept_picture(int id, double kept, int quality, const char* file_name);
// Prints an image (packed RGB) alone on the page through the browser's print dialog.
bool dressup_page_print(const uint8_t* rgb, int width, int height);
// localStorage. Strings come back in memory from malloc, for the caller to free; a refusal of
// the storage sets `error` (also from malloc) instead.
char* dressup_page_storage_get(const char* key, char** error);
void dressup_page_storage_set(const char* key, const char* value, char** error);
// The real download progress of the content, for the preloader: the packed library and art,
// then the files still arriving. Later counts come through dressup_on_content_bytes.
double dressup_page_content_bytes_loaded();
double dressup_page_content_bytes_total();
// The content files (full paths, one a line) the page is still fetching while the program
// starts; each one's arrival comes through dressup_on_content_arrived, or, when it could not be
// fetched, dressup_on_content_missing. From malloc, for the caller to free.
char* dressup_page_arriving_files();
// The page's address as the browser knows it (http://host/path?query), the game's own address.
// From malloc, for the caller to free.
char* dressup_page_address();
}

extern "C" {
// After every stage frame: how many have run, and whether the canvas was drawn anew.
void dressup_page_frame(double frames, int drew);
}
