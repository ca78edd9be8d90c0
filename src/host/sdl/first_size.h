#pragma once

// A window's first size for a picture width pixels wide, shown at 4:3: the
// largest whole multiple of it that fits in about 80 % of the desktop's
// usable area (usable_w x usable_h), at least the picture's own size, yet
// never beyond the area itself. Without an area (0 x 0) the picture
// doubled while under 640 pixels wide.
void first_size(int width, int usable_w, int usable_h, int* w, int* h);
