// The photo decoder's work without the rest of the program, for bench/photo_preview_bench.sh:
//   photo_driver FILE WIDTH HEIGHT     reads FILE and decodes it at the smallest size the decoder
//                                      can produce that is at least WIDTH x HEIGHT; prints the
//                                      size it came back at and its centre pixel; an icon,
//                                      bitmap or metafile (by its extension) is read as the
//                                      program reads one, and its size printed
// Built as jpeg_photo_driver (DORVANE_JPEG_ONLY) on Linux, it reads JPEGs alone, through the
// program's JPEG decoder (picture/jpeg_decoder.h) and what that links: no Qt, as in a program that
// only ever decodes JPEGs.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/errors.h"
#include "picture/system_decoder.h"
#include "platform/file_bytes.h"
#if defined(DORVANE_JPEG_ONLY)
#include "picture/jpeg_decoder.h"
#else
#include "picture/picture.h"
#endif

int main(int argc, char** argv) {
  using namespace dorvane;
  using namespace dorvane::platform;
  using namespace dorvane::picture;
  if (argc != 4) {
    std::fputs("usage: photo_driver FILE WIDTH HEIGHT\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
#if !defined(DORVANE_JPEG_ONLY)
  const std::string extension = path.substr(path.find_last_of('.') + 1);
  if (extension == "ico" || extension == "bmp" || extension == "emf" || extension == "wmf") {
    Picture picture;
    try {
      picture.LoadFromFile(path);
    } catch (const Error& error) {
      std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
      return 1;
    }
    std::printf("%dx%d\n", picture.Width(), picture.Height());
    return 0;
  }
#endif
  const Result<FileBytes> file = ReadFileBytes(argv[1]);
  if (!file) {
    std::fprintf(stderr, "%s\n", file.failure().Describe().c_str());
    return 1;
  }
#if defined(DORVANE_JPEG_ONLY)
  const Result<DecodedPhoto> photo =
      DecodeJpegPhoto(file->data.get(), file->size, std::atoi(argv[2]), std::atoi(argv[3]));
#else
  const Result<DecodedPhoto> photo =
      DecodePhoto(file->data.get(), file->size, std::atoi(argv[2]), std::atoi(argv[3]));
#endif
  if (!photo) {
    std::fprintf(stderr, "%s: %s\n", argv[1], photo.failure().reason.c_str());
    return 1;
  }
  const DecodedPicture* picture = &photo->picture;
  const std::size_t centre =
      static_cast<std::size_t>(picture->height / 2) * picture->width + picture->width / 2;
  std::printf("%dx%d %06X\n", picture->width, picture->height, picture->pixels[centre]);
  return 0;
}
