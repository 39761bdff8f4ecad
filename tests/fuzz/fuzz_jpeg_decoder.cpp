// libjpeg-turbo's scaled decoding, as the program drives it, under arbitrary files: a JPEG the
// header reading and the plan accept either decodes to exactly the planned size, every pixel
// without its top byte, or is refused with a reason; no read outside the file, no leak on the
// decoder's jumps out of a damaged picture.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "picture/jpeg_decoder.h"
#include "picture/photo_plan.h"
#include "tests/fuzz/property_check.h"

namespace {

using namespace dorvane;
using namespace dorvane::picture;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The first 2 bytes choose the least size asked for, in 16ths of the picture's; the rest is the
  // file, in a buffer of its own size so that the address sanitizer sees any read past it.
  if (size < 2) return 0;
  const int32_t share = 1 + data[0] % 16;
  const bool whole_view = data[1] % 2 == 0;
  const std::vector<uint8_t> file(data + 2, data + size);
  if (!CheckPhotoFile(file.data(), file.size())) return 0;
  const std::optional<PhotoClaim> claim = ClaimedPhotoSize(file.data(), file.size());
  if (!claim || claim->kind != PhotoKind::kJpeg) return 0;
  // Small pictures only: the decoder's time grows with the pixels, not the bytes.
  if (claim->width * claim->height > 1 << 20) return 0;
  const auto at_least = [&](int64_t length) {
    return whole_view ? static_cast<int32_t>(length) : static_cast<int32_t>(length * share / 16);
  };
  const Result<PhotoPlan> plan = PlanPhotoDecode(*claim, at_least(claim->width),
                                                 at_least(claim->height), JpegScales::kEighths);
  if (!plan) return 0;
  Check(plan->eighths >= 1 && plan->eighths <= 8, "a scale of 1/8 to 8/8");
  const Result<DecodedPicture> picture = DecodeJpeg(file.data(), file.size(), *plan);
  if (!picture) {
    Check(!picture.failure().reason.empty(), "a refusal has a reason");
    return 0;
  }
  Check(picture->width == plan->decoded_width && picture->height == plan->decoded_height &&
            picture->pixels.size() == static_cast<std::size_t>(picture->width) * picture->height,
        "the planned size");
  for (const uint32_t pixel : picture->pixels) Check((pixel >> 24) == 0, "no top byte");
  return 0;
}
