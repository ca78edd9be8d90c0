/*
 * Reads a GIF through giflib and replays it, so that tests can compare whole screens rather than
 * stored rectangles. One index buffer and one colour buffer run through the images in file order:
 * an image is laid over them, they are copied into its record, and its disposal then prepares them
 * for the next image. The result counts as good only once ok is set at the end; a file that fails
 * to open or decode comes back with no images.
 */
#include "support/gif.h"

#include <gif_lib.h>

#include <cstring>

gif_file read_gif(const std::string& path) {
  gif_file file;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return file;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return file;
  }
  file.width = gif->SWidth;
  file.height = gif->SHeight;
  // The screen as the images leave it, in indices and in colours.
  const size_t area = static_cast<size_t>(file.width) * file.height;
  // Indices alone are not enough: images may bring their own palettes, so an index kept from an
  // earlier image can mean another colour later. The colours record what was really shown.
  std::vector<uint8_t> indices(area, 0), rgb(area * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    gif_image img;
    img.left = s.ImageDesc.Left;
    img.top = s.ImageDesc.Top;
    img.stored_width = s.ImageDesc.Width;
    img.stored_height = s.ImageDesc.Height;
    const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
    // Entries beyond the end of a short colour map stay black.
    img.palette.assign(768, 0);
    for (int c = 0; map && c < map->ColorCount && c < 256; ++c) {
      img.palette[3 * c] = map->Colors[c].Red;
      img.palette[3 * c + 1] = map->Colors[c].Green;
      img.palette[3 * c + 2] = map->Colors[c].Blue;
    }
    for (int e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount >= 4) {
        // The delay is stored low byte first: 44, 1 is 44 + 256 = 300 hundredths. Disposal sits in
        // bits 2 to 4 of the flags, and the transparent index counts only when bit 0 is set.
        img.delay = b.Bytes[1] | (b.Bytes[2] << 8);
        img.disposal = (b.Bytes[0] >> 2) & 7;
        if (b.Bytes[0] & 1) img.transparent = b.Bytes[3];
      }
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
        file.loops = true;
    }
    // Disposal 3 needs the screen as it was before this image, so it is saved ahead of the
    // drawing.
    const std::vector<uint8_t> before = indices, before_rgb = rgb;
    for (int y = 0; y < img.stored_height; ++y)
      for (int x = 0; x < img.stored_width; ++x) {
        const int sx = img.left + x, sy = img.top + y;
        const int v = s.RasterBits[static_cast<size_t>(y) * img.stored_width + x];
        // Without a transparent index the field is -1, which no stored index equals, so nothing is
        // skipped for it.
        if (sx >= file.width || sy >= file.height || v == img.transparent) continue;
        const size_t at = static_cast<size_t>(sy) * file.width + sx;
        indices[at] = static_cast<uint8_t>(v);
        std::memcpy(&rgb[3 * at], &img.palette[3 * v], 3);
      }
    // A pixel left by the images before keeps its colour; where its index
    // now has another, it takes the first index of that colour.
    for (size_t at = 0; at < area; ++at) {
      const uint8_t* c = &img.palette[3 * indices[at]];
      if (std::memcmp(c, &rgb[3 * at], 3) == 0) continue;
      // When the palette lacks the colour, the old index stays and only rgb tells what is shown.
      for (int v = 0; v < 256; ++v)
        if (std::memcmp(&img.palette[3 * v], &rgb[3 * at], 3) == 0) {
          indices[at] = static_cast<uint8_t>(v);
          break;
        }
    }
    img.width = file.width;
    img.height = file.height;
    // The copies have to be taken before the disposal below, which changes the buffers for the
    // next image only.
    img.pixels = indices;
    img.rgb = rgb;
    if (img.disposal == 2 || img.disposal == 3) {
      // Back to the background (taken as index 0, black) or to what was before.
      for (int y = img.top; y < img.top + img.stored_height && y < file.height; ++y)
        for (int x = img.left; x < img.left + img.stored_width && x < file.width; ++x) {
          const size_t at = static_cast<size_t>(y) * file.width + x;
          indices[at] = img.disposal == 2 ? 0 : before[at];
          for (int c = 0; c < 3; ++c)
            rgb[3 * at + c] = img.disposal == 2 ? 0 : before_rgb[3 * at + c];
        }
    }
    file.images.push_back(std::move(img));
  }
  // Extension blocks that follow the last image are kept on the file itself, so the loop mark is
  // looked for here as well.
  for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = gif->ExtensionBlocks[e];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
      file.loops = true;
  }
  file.ok = true;
  DGifCloseFile(gif, &error);
  return file;
}

std::vector<uint8_t> shown_rgb(const uint8_t* pixels, size_t n, const uint8_t* palette) {
  std::vector<uint8_t> rgb(3 * n);
  for (size_t i = 0; i < n; ++i) std::memcpy(&rgb[3 * i], &palette[3 * pixels[i]], 3);
  return rgb;
}

std::vector<uint8_t> shown_rgb(const std::vector<uint8_t>& pixels, const uint8_t* palette) {
  return shown_rgb(pixels.data(), pixels.size(), palette);
}
