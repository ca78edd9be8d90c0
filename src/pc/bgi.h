#pragma once
#include <cstdint>

// A small BGI-style graphics layer over the display's indexed picture, with
// the operations and meanings the programs rely on. Coordinates: (0, 0) is
// the top-left pixel; colours are palette indices 0..255. Drawing outside
// the picture is clipped.

constexpr int DETECT = 0;

// Graphics results (graphresult); the texts come from grapherrormsg.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;   // no display could be opened
constexpr int grInvalidMode = -10;  // the detect callback chose no known mode

// Registers the display as a user driver whose detect callback picks the
// mode: 2 640x480, 3 800x600, 4 1024x768, 6 1280x960. Returns the driver
// number (unused by the programs).
int installuserdriver(const char* name, int (*detect)());

// With *driver == DETECT: asks the registered callback for the mode and
// opens the display at that size with the VGA default palette. The path
// is accepted and ignored: the "driver file" is the display itself.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();  // result of the last initgraph, then grOk again
const char* grapherrormsg(int code);
void closegraph();

int getmaxx();  // width - 1
int getmaxy();  // height - 1

void setcolor(int colour);                   // outlines and text
void setfillstyle(int pattern, int colour);  // pattern 1: solid
// Fills the polygon of n points (x0, y0, x1, y1, ...) in the fill colour
// and draws its closed outline in the current colour.
void fillpoly(int n, const int* points);

void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);

// A rectangle of the picture as an image: a 4-byte header (width - 1 and
// height - 1, 16 bits each, little-endian) followed by the pixels.
void getimage(int left, int top, int right, int bottom, void* image);
void putimage(int left, int top, const void* image, int op);  // op 0: copy

void settextstyle(int font, int direction, int size);  // font 0: 8x8
void settextjustify(int horizontal, int vertical);     // 0 left, 2 right; 0 bottom
void outtextxy(int x, int y, const char* text);
