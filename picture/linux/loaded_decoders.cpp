// The system's decoders as the program has them: in the module "qt-pictures", loaded with the first
// picture that the program does not read itself, so that a run that meets none never loads Qt.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/system_decoder.h"
#include "picture/system_decoder_module.h"
#include "platform/linux/program_module.h"

namespace dorvane::picture {
namespace {

Result<const SystemDecoderModule*> Decoders() {
  return platform::ProgramModuleTable<SystemDecoderModule>("qt-pictures",
                                                           "dorvane_picture_decoder_module");
}

// Without the module the program reads what it reads itself, and says why it reads no more.
Failure Missing(const Failure& failure) {
  return Failure{
      {}, "no decoder for this kind of picture: " + failure.Describe(), FailureKind::kUnsupported};
}

}  // namespace

Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind) {
  const Result<const SystemDecoderModule*> module = Decoders();
  if (!module) return Missing(module.failure());
  return (*module)->decode_picture(data, size, kind);
}

std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size) {
  const Result<const SystemDecoderModule*> module = Decoders();
  if (!module) return std::nullopt;
  return (*module)->read_photo_header(data, size);
}

Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                 int32_t at_least_height) {
  const Result<const SystemDecoderModule*> module = Decoders();
  if (!module) return Missing(module.failure());
  return (*module)->decode_photo(data, size, at_least_width, at_least_height);
}

}  // namespace dorvane::picture
