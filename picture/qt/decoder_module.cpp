// The entry of the module "qt-pictures": Qt's decoders behind the picture library's seam.
#include "picture/system_decoder.h"
#include "picture/system_decoder_module.h"

extern "C" const dorvane::picture::SystemDecoderModule* dorvane_picture_decoder_module() {
  namespace picture = dorvane::picture;
  static const picture::SystemDecoderModule module{
      &picture::DecodePicture, &picture::ReadPhotoHeader, &picture::DecodePhoto};
  return &module;
}
