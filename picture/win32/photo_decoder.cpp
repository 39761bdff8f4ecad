#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "picture/photo_plan.h"
#include "picture/system_decoder.h"
#include "platform/win32/win32_util.h"

namespace dorvane::picture {
namespace {

// IWICBitmapSourceTransform, which MinGW's wincodec.h leaves out: a frame that can scale while
// decoding offers it. Declared here with the documented layout under a name of its own.
struct SourceTransform : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                               WICPixelFormatGUID* format,
                                               WICBitmapTransformOptions transform, UINT stride,
                                               UINT buffer_size, BYTE* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                         BOOL* supported) = 0;
};
constexpr IID kSourceTransformId = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

// Enters the thread into COM for one call where the program has not done so already; every
// successful CoInitializeEx, S_FALSE included, is balanced.
class ComScope {
 public:
  ComScope() : entered_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (entered_) ::CoUninitialize();
  }

 private:
  bool entered_;
};

std::string HresultText(HRESULT result) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result));
  return hex;
}

// The first frame of the picture in `data`, and the decoder and stream it reads from.
struct Source {
  platform::win32::ComPtr<IWICImagingFactory> factory;
  platform::win32::ComPtr<IWICStream> stream;
  platform::win32::ComPtr<IWICBitmapDecoder> decoder;
  platform::win32::ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
};

// Opens `data`; fails when it is no picture the system reads.
Result<void> Open(const uint8_t* data, std::size_t size, Source& source) {
  if (size > MAXDWORD) return PhotoRefusal("the file is too large for the system's decoder");
  HRESULT result = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, source.factory.ReceiveVoid());
  if (FAILED(result)) {
    return PhotoRefusal(
        "the system's picture decoders are not available (" + HresultText(result) + ")",
        FailureKind::kUnavailable);
  }
  if (FAILED(source.factory->CreateStream(source.stream.Receive())) ||
      FAILED(
          source.stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) {
    return PhotoRefusal("out of memory for the picture", FailureKind::kOther);
  }
  result = source.factory->CreateDecoderFromStream(
      source.stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, source.decoder.Receive());
  if (result == WINCODEC_ERR_COMPONENTNOTFOUND) {
    return PhotoRefusal("no decoder on this system reads this kind of picture",
                        FailureKind::kUnsupported);
  }
  if (FAILED(result) || FAILED(source.decoder->GetFrame(0, source.frame.Receive())) ||
      FAILED(source.frame->GetSize(&source.width, &source.height)) || source.width == 0 ||
      source.height == 0) {
    // Some decoders decode the whole picture here, so the damage may be anywhere in it.
    return PhotoRefusal("the picture is damaged");
  }
  return {};
}

// Converts `bitmap` to 32-bit BGR, which in memory is 0xXXRRGGBB, into `pixels`.
bool CopyConverted(IWICImagingFactory& factory, IWICBitmapSource* bitmap, UINT width, UINT height,
                   uint32_t* pixels) {
  platform::win32::ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory.CreateFormatConverter(converter.Receive())) ||
      FAILED(converter->Initialize(bitmap, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  const UINT stride = width * 4;
  return SUCCEEDED(
      converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(pixels)));
}

// Decodes through the frame's own scaling at `width` x `height`, one of its closest sizes.
bool CopyTransformed(IWICImagingFactory& factory, SourceTransform& transform, UINT width,
                     UINT height, uint32_t* pixels) {
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  const HRESULT closest = transform.GetClosestPixelFormat(&format);
  if (FAILED(closest)) return false;
  if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) ||
      IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
    const UINT stride = width * 4;
    return SUCCEEDED(transform.CopyPixels(nullptr, width, height, &format,
                                          WICBitmapTransformRotate0, stride, stride * height,
                                          reinterpret_cast<BYTE*>(pixels)));
  }
  // Another layout (24-bit BGR, grey): decoded into a bitmap of its own, then converted.
  platform::win32::ComPtr<IWICBitmap> bitmap;
  if (FAILED(factory.CreateBitmap(width, height, format, WICBitmapCacheOnLoad, bitmap.Receive()))) {
    return false;
  }
  {
    platform::win32::ComPtr<IWICBitmapLock> lock;
    WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    UINT stride = 0;
    UINT buffer_size = 0;
    BYTE* buffer = nullptr;
    if (FAILED(bitmap->Lock(&all, WICBitmapLockWrite, lock.Receive())) ||
        FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&buffer_size, &buffer)) ||
        FAILED(transform.CopyPixels(nullptr, width, height, &format, WICBitmapTransformRotate0,
                                    stride, buffer_size, buffer))) {
      return false;
    }
  }
  return CopyConverted(factory, bitmap.Get(), width, height, pixels);
}

// Decodes at the plan's size through a scaler where the frame cannot scale itself: the decoder
// still decodes in full, but only the scaled pixels are kept.
bool CopyScaled(IWICImagingFactory& factory, IWICBitmapSource* frame, UINT width, UINT height,
                uint32_t* pixels) {
  platform::win32::ComPtr<IWICBitmapScaler> scaler;
  return SUCCEEDED(factory.CreateBitmapScaler(scaler.Receive())) &&
         SUCCEEDED(scaler->Initialize(frame, width, height, WICBitmapInterpolationModeFant)) &&
         CopyConverted(factory, scaler.Get(), width, height, pixels);
}

// Bytes a pixel of the frame's own decoded pixels; 8, the widest, when the system cannot tell.
int32_t FrameBytesPerPixel(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame) {
  WICPixelFormatGUID format{};
  platform::win32::ComPtr<IWICComponentInfo> info;
  platform::win32::ComPtr<IWICPixelFormatInfo> pixel_info;
  UINT bits = 0;
  if (FAILED(frame.GetPixelFormat(&format)) ||
      FAILED(factory.CreateComponentInfo(format, info.Receive())) ||
      FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, pixel_info.ReceiveVoid())) ||
      FAILED(pixel_info->GetBitsPerPixel(&bits)) || bits == 0) {
    return 8;
  }
  return static_cast<int32_t>((bits + 7) / 8);
}

bool IsJpeg(IWICBitmapDecoder& decoder) {
  GUID container{};
  return SUCCEEDED(decoder.GetContainerFormat(&container)) &&
         IsEqualGUID(container, GUID_ContainerFormatJpeg);
}

}  // namespace

std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size) {
  if (const std::optional<PhotoClaim> claim = ClaimedPhotoSize(data, size)) {
    if (claim->width > INT32_MAX || claim->height > INT32_MAX) return std::nullopt;
    return PhotoHeader{static_cast<int32_t>(claim->width), static_cast<int32_t>(claim->height)};
  }
  const ComScope com;
  Source source;
  if (!Open(data, size, source) || source.width > INT32_MAX || source.height > INT32_MAX) {
    return std::nullopt;
  }
  return PhotoHeader{static_cast<int32_t>(source.width), static_cast<int32_t>(source.height)};
}

Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                 int32_t at_least_height) {
  if (const Result<void> checked = CheckPhotoFile(data, size); !checked) return checked.failure();
  // Checked before the system's decoder opens the data: some take the whole picture's memory then.
  const std::optional<PhotoClaim> claimed = ClaimedPhotoSize(data, size);
  if (claimed) {
    if (Result<PhotoPlan> plan = PlanPhotoDecode(*claimed, at_least_width, at_least_height);
        !plan) {
      return plan.failure();
    }
  }
  const ComScope com;
  Source source;
  if (const Result<void> opened = Open(data, size, source); !opened) return opened.failure();
  // Planned again with what the system's decoder holds: a frame that cannot scale while decoding
  // (every one but a JPEG's, where the system offers it) keeps its own pixels at full size; one
  // that can may decode into a bitmap of its own layout at the scaled size.
  PhotoClaim claim = claimed ? *claimed : PhotoClaim{};
  claim.width = source.width;
  claim.height = source.height;
  claim.jpeg = IsJpeg(*source.decoder.Get());
  {
    const int32_t frame_bytes = FrameBytesPerPixel(*source.factory.Get(), *source.frame.Get());
    platform::win32::ComPtr<SourceTransform> transform;
    if (claim.jpeg &&
        SUCCEEDED(source.frame->QueryInterface(kSourceTransformId, transform.ReceiveVoid()))) {
      claim.copy_bytes_per_pixel = std::max(claim.copy_bytes_per_pixel, frame_bytes);
    } else {
      claim.state_bytes += int64_t{source.width} * source.height * frame_bytes;
    }
  }
  const Result<PhotoPlan> plan = PlanPhotoDecode(claim, at_least_width, at_least_height);
  if (!plan) return plan.failure();

  UINT width = static_cast<UINT>(plan->decoded_width);
  UINT height = static_cast<UINT>(plan->decoded_height);
  IWICImagingFactory& factory = *source.factory.Get();
  bool copied = false;
  DecodedPhoto photo;
  photo.header = PhotoHeader{plan->width, plan->height};
  DecodedPicture& picture = photo.picture;
  if (width == source.width && height == source.height) {
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    copied = CopyConverted(factory, source.frame.Get(), width, height, picture.pixels.data());
  } else {
    // The frame's own scaling where it has one: its closest size, at least the plan's.
    platform::win32::ComPtr<SourceTransform> transform;
    UINT closest_width = width;
    UINT closest_height = height;
    if (SUCCEEDED(source.frame->QueryInterface(kSourceTransformId, transform.ReceiveVoid())) &&
        SUCCEEDED(transform->GetClosestSize(&closest_width, &closest_height)) &&
        closest_width >= width && closest_height >= height && closest_width <= width + 1 &&
        closest_height <= height + 1) {
      width = closest_width;
      height = closest_height;
      picture.pixels.resize(static_cast<std::size_t>(width) * height);
      copied = CopyTransformed(factory, *transform.Get(), width, height, picture.pixels.data());
    } else {
      picture.pixels.resize(static_cast<std::size_t>(width) * height);
      copied = CopyScaled(factory, source.frame.Get(), width, height, picture.pixels.data());
    }
  }
  if (!copied) return PhotoRefusal("the picture is damaged");
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(height);
  for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  return photo;
}

}  // namespace dorvane::picture
