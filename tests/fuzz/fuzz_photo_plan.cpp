// The photo header reading under arbitrary input: it never reads outside the data, counts no JPEG
// scan that has no marker in the data, and a plan it leads to stays within the decoder's limits
// (pixels, the decoder's copy and its state together; the scans) and at least as large as asked
// where the picture is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "picture/limits.h"
#include "picture/photo_plan.h"
#include "tests/fuzz/property_check.h"

namespace {

using namespace dorvane;
using namespace dorvane::picture;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The first 8 bytes choose the least size asked for; the rest is the file, in a buffer of its
  // own size so that the address sanitizer sees any read past it.
  int32_t at_least[2] = {0, 0};
  if (size >= 8) {
    std::memcpy(at_least, data, 8);
    data += 8;
    size -= 8;
  }
  const std::vector<uint8_t> file(data, data + size);
  const Result<void> checked = CheckPhotoFile(file.data(), file.size());
  std::size_t last_passed = 0;
  const std::optional<PhotoClaim> claim =
      ClaimedPhotoSize(file.data(), file.size(), [&](std::size_t upto) {
        Check(upto >= last_passed && upto <= file.size(), "the way told goes on within the file");
        last_passed = upto;
      });
  if (!claim) return 0;
  Check(static_cast<bool>(checked), "a file that claims a size starts as a picture");
  if (!claim->whole) {
    Check(!PlanPhotoDecode(*claim, at_least[0], at_least[1]), "a file cut short is refused");
    return 0;
  }
  // libjpeg-turbo's eighths: the scaled size rounded up, at least as large as asked.
  if (const Result<PhotoPlan> eighths =
          PlanPhotoDecode(*claim, at_least[0], at_least[1], JpegScales::kEighths)) {
    Check(eighths->eighths >= 1 && eighths->eighths <= 8, "a scale of 1/8 to 8/8");
    Check(eighths->decoded_width >= 1 && eighths->decoded_width <= eighths->width &&
              eighths->decoded_height >= 1 && eighths->decoded_height <= eighths->height,
          "the decoded size is within the picture");
    if (eighths->eighths < 8) {
      Check(claim->jpeg && eighths->decoded_width >= at_least[0] &&
                eighths->decoded_height >= at_least[1],
            "only a JPEG is scaled, and to at least the size asked for");
    }
  }
  Check(claim->width > 0 && claim->height > 0, "a claim has a size");
  Check(claim->state_bytes >= 0 && claim->copy_bytes_per_pixel >= 0 && claim->scans >= 0,
        "what decoding holds is counted, never negative");
  int64_t scan_markers = 0;
  for (std::size_t i = 0; i + 1 < file.size(); ++i) {
    scan_markers += file[i] == 0xFF && file[i + 1] == 0xDA;
  }
  Check(claim->scans <= scan_markers, "every scan counted has its marker in the data");
  Check(claim->kind == PhotoKind::kJpeg || (claim->scans == 0 && claim->state_bytes == 0),
        "only a JPEG has scans and coefficients");
  if (claim->kind == PhotoKind::kPng && file.size() >= 26 && file[24] == 16) {
    Check(claim->copy_bytes_per_pixel == 8, "a 16-bit PNG counts its decoder's 8-byte pixels");
  }
  const Result<PhotoPlan> plan = PlanPhotoDecode(*claim, at_least[0], at_least[1]);
  if (!plan) {
    Check(!plan.failure().reason.empty(), "a refusal has a reason");
    return 0;
  }
  Check(plan->width == claim->width && plan->height == claim->height, "the own size is kept");
  Check(int64_t{plan->width} * plan->height <= kMaxPicturePixels,
        "the picture is within the limit");
  Check(int64_t{plan->decoded_width} * plan->decoded_height * (4 + claim->copy_bytes_per_pixel) +
                claim->state_bytes <=
            kMaxDecodedPhotoBytes,
        "the pixels, the decoder's copy and its state are within the limit");
  Check(claim->scans <= kMaxJpegScans, "the scans are within the limit");
  Check(plan->decoded_width >= 1 && plan->decoded_width <= plan->width &&
            plan->decoded_height >= 1 && plan->decoded_height <= plan->height,
        "the decoded size is within the picture");
  if (plan->decoded_width < plan->width || plan->decoded_height < plan->height) {
    Check(claim->jpeg, "only a JPEG is scaled");
    Check(plan->decoded_width >= at_least[0] && plan->decoded_height >= at_least[1],
          "a scaled picture is at least as large as asked");
  }
  return 0;
}
