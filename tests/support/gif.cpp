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
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    gif_image img;
    img.width = s.ImageDesc.Width;
    img.height = s.ImageDesc.Height;
    img.pixels.assign(s.RasterBits, s.RasterBits + img.width * img.height);
    const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
    img.palette.assign(768, 0);
    for (int c = 0; map && c < map->ColorCount && c < 256; ++c) {
      img.palette[3 * c] = map->Colors[c].Red;
      img.palette[3 * c + 1] = map->Colors[c].Green;
      img.palette[3 * c + 2] = map->Colors[c].Blue;
    }
    for (int e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount >= 4)
        img.delay = b.Bytes[1] | (b.Bytes[2] << 8);
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
        file.loops = true;
    }
    file.images.push_back(std::move(img));
  }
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
