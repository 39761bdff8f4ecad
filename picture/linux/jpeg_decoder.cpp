#include "picture/jpeg_decoder.h"

// jpeglib.h needs the standard types declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/limits.h"
#include "platform/file_bytes.h"

namespace dorvane::picture {
namespace {

// The decoder's errors, returned to Decode's setjmp; and the warnings that mean pixels were made
// up (data that ends early or breaks off), which refuse the picture as errors do.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool made_up = false;
  char message[JMSG_LENGTH_MAX] = {};
};

ErrorTrap& TrapOf(j_common_ptr info) {
  // The manager is the trap's first member.
  return *reinterpret_cast<ErrorTrap*>(info->err);
}

[[noreturn]] void OnError(j_common_ptr info) {
  ErrorTrap& trap = TrapOf(info);
  info->err->format_message(info, trap.message);
  std::longjmp(trap.jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) {
    ErrorTrap& trap = TrapOf(info);
    if (!trap.made_up) info->err->format_message(info, trap.message);
    trap.made_up = true;
  }
}

// Converts a CMYK row, stored inverted as Adobe's encoders do, to 0x00RRGGBB.
void CmykRow(const JSAMPLE* cmyk, JDIMENSION width, uint32_t* out) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
    const uint32_t k = cmyk[3];
    out[x] = (cmyk[0] * k / 255) << 16 | (cmyk[1] * k / 255) << 8 | cmyk[2] * k / 255;
  }
}

// The file's bytes handed to the decoder a part at a time, the parts it has read let go of.
struct ChunkSource {
  jpeg_source_mgr manager;
  const uint8_t* data;
  std::size_t size;
  std::size_t handed = 0;  // bytes handed to the decoder so far
};

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

ChunkSource& SourceOf(j_decompress_ptr info) {
  return *reinterpret_cast<ChunkSource*>(info->src);
}

void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
  ChunkSource& source = SourceOf(info);
  // The decoder asks for more only once it has used every byte handed to it.
  platform::ForgetFileBytes(source.data, 0, source.handed);
  if (source.handed >= source.size) {
    // Past the end: an end marker, as libjpeg's own sources do, after the warning that refuses it.
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndMarker;
    info->src->bytes_in_buffer = 2;
    return TRUE;
  }
  const std::size_t part = std::min(kChunkBytes, source.size - source.handed);
  info->src->next_input_byte = source.data + source.handed;
  info->src->bytes_in_buffer = part;
  source.handed += part;
  return TRUE;
}

void SkipSource(j_decompress_ptr info, long count) {
  while (count > 0) {
    if (info->src->bytes_in_buffer == 0) FillSource(info);
    const std::size_t step =
        std::min<std::size_t>(static_cast<std::size_t>(count), info->src->bytes_in_buffer);
    info->src->next_input_byte += step;
    info->src->bytes_in_buffer -= step;
    count -= static_cast<long>(step);
  }
}

void EndSource(j_decompress_ptr) {}

// What Decode works on, set up by its caller, so that the function that calls setjmp holds no
// object with a destructor that a longjmp would skip.
struct Job {
  const uint8_t* data;
  std::size_t size;
  const PhotoPlan* plan;
  uint32_t* pixels;                // decoded_width x decoded_height
  std::vector<JSAMPLE>* cmyk_row;  // for a CMYK picture
  const char* failure = nullptr;   // the program's own reason, where the decoder gave none
};

// Decodes into job.pixels; false when the decoder failed, the reason in the trap or the job.
bool Decode(Job& job, ErrorTrap& trap) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.emit_message = OnMessage;
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // The decoder's own memory, held to the budget of a decoded photo.
  info.mem->max_memory_to_use = kMaxDecodedPhotoBytes;
  ChunkSource source{};
  source.manager.init_source = StartSource;
  source.manager.fill_input_buffer = FillSource;
  source.manager.skip_input_data = SkipSource;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = EndSource;
  source.data = job.data;
  source.size = job.size;
  info.src = &source.manager;
  jpeg_read_header(&info, TRUE);
  info.scale_num = static_cast<unsigned int>(job.plan->eighths);
  info.scale_denom = 8;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // 0x00RRGGBB in memory is blue, green, red and an unused byte.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_calc_output_dimensions(&info);
  if (info.output_width != static_cast<JDIMENSION>(job.plan->decoded_width) ||
      info.output_height != static_cast<JDIMENSION>(job.plan->decoded_height) ||
      info.image_width != static_cast<JDIMENSION>(job.plan->width) ||
      info.image_height != static_cast<JDIMENSION>(job.plan->height)) {
    job.failure = "the picture's frames disagree about its size";
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  const JDIMENSION width = info.output_width;
  if (cmyk) job.cmyk_row->resize(std::size_t{width} * 4);
  while (info.output_scanline < info.output_height) {
    uint32_t* row = job.pixels + std::size_t{info.output_scanline} * width;
    JSAMPROW target = cmyk ? job.cmyk_row->data() : reinterpret_cast<JSAMPROW>(row);
    if (jpeg_read_scanlines(&info, &target, 1) != 1 || trap.made_up) {
      if (!trap.made_up) job.failure = "the decoder stopped before the picture's end";
      jpeg_destroy_decompress(&info);
      return false;
    }
    if (cmyk) CmykRow(target, width, row);
  }
  // The rest of the file (what follows the last row) is not needed.
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

Result<DecodedPicture> DecodeJpeg(const uint8_t* data, std::size_t size, const PhotoPlan& plan) {
  DecodedPicture picture;
  picture.width = plan.decoded_width;
  picture.height = plan.decoded_height;
  // Left unset: every pixel is written by the decoder, or the picture is refused.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  std::vector<JSAMPLE> cmyk_row;
  Job job{data, size, &plan, picture.pixels.data(), &cmyk_row};
  ErrorTrap trap;
  if (!Decode(job, trap)) {
    const std::string reason = job.failure != nullptr ? job.failure : trap.message;
    return Failure{
        "decode the JPEG",
        (trap.made_up ? "the picture is damaged or cut short: " : "the picture is damaged: ") +
            reason,
        FailureKind::kInvalidData};
  }
  // The decoder leaves the unused byte at 0xFF.
  for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  return picture;
}

Result<DecodedPhoto> DecodeJpegPhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                     int32_t at_least_height) {
  if (const Result<void> checked = CheckPhotoFile(data, size); !checked) return checked.failure();
  const std::optional<PhotoClaim> claim = ClaimedPhotoSize(
      data, size, [data](std::size_t upto) { platform::ForgetFileBytes(data, 0, upto); });
  platform::ForgetFileBytes(data, 0, size);
  if (!claim || claim->kind != PhotoKind::kJpeg)
    return PhotoRefusal("the picture's header is damaged");
  const Result<PhotoPlan> plan =
      PlanPhotoDecode(*claim, at_least_width, at_least_height, JpegScales::kEighths);
  if (!plan) return plan.failure();
  Result<DecodedPicture> picture = DecodeJpeg(data, size, *plan);
  if (!picture) return PhotoRefusal(picture.failure().reason);
  return DecodedPhoto{PhotoHeader{plan->width, plan->height}, std::move(*picture)};
}

}  // namespace dorvane::picture
