/*
 * Decodes photos on Windows through the Windows Imaging Component; ComScope enters COM for each
 * call and Com holds every interface. Open builds the chain of factory, memory stream, decoder and
 * first frame into a Source and reads the frame's size; ReadPhotoHeader stops there. DecodePhoto
 * then checks the pixel count, asks PhotoScaleDivisor how far to shrink and, when the frame offers
 * SourceTransform, takes the decoder's closest smaller size. Once the memory limit is checked, the
 * pixels come out as 32-bit BGR through the transform or a format converter, and their top byte is
 * cleared.
 */
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/photo_decoder.h"
#include "platform/photo_scale.h"

namespace dorvane::platform {
namespace {

// IWICBitmapSourceTransform, which MinGW's wincodec.h leaves out: a frame that can scale while
// decoding offers it. Declared here with the documented layout under a name of its own.
struct DECLSPEC_NOVTABLE SourceTransform : public IUnknown {
  // These four methods follow IUnknown's in the interface's vtable order; reordering them would
  // call the wrong slot.
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                               WICPixelFormatGUID* format,
                                               WICBitmapTransformOptions transform, UINT stride,
                                               UINT buffer_size, BYTE* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                         BOOL* supported) = 0;
};
// The interface ID that DecodePhoto passes to QueryInterface to obtain a SourceTransform.
constexpr IID kSourceTransformId = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

// Owns one reference to a COM object.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (object_ != nullptr) object_->Release();
  }
  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  // This is the out-parameter for creation calls. It is used here only on an empty holder, because
  // an object already held would be overwritten without Release.
  T** Receive() { return &object_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&object_); }

 private:
  T* object_ = nullptr;
};

// Enters the thread into COM for one call where the program has not done so already; every
// successful CoInitializeEx, S_FALSE included, is balanced.
class ComScope {
 public:
  // S_OK and S_FALSE both count as entered and are undone in the destructor. A thread already in
  // another apartment gets RPC_E_CHANGED_MODE, so nothing is undone and the existing apartment
  // stays in use.
  ComScope() : entered_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (entered_) ::CoUninitialize();
  }

 private:
  bool entered_;
};

std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string HresultText(HRESULT result) {
  char hex[16];
  // E_FAIL, for example, prints as 0x80004005; the 16-byte buffer holds those 10 characters and
  // the terminator.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result));
  return hex;
}

// The first frame of the picture in `data`, and the decoder and stream it reads from.
struct Source {
  // Members are released in reverse order: the frame first, the factory last.
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
};

// Opens `data`; false with `reason` set when it is no picture the system reads.
bool Open(const uint8_t* data, std::size_t size, Source& source, std::string& reason) {
  // InitializeFromMemory takes a DWORD length, so the cast below would cut off any larger size.
  if (size > MAXDWORD) {
    reason = "the file is too large for the system's decoder";
    return false;
  }
  HRESULT result = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, source.factory.ReceiveVoid());
  if (FAILED(result)) {
    reason = "the system's picture decoders are not available (" + HresultText(result) + ")";
    return false;
  }
  // The stream reads the caller's block, so `data` must stay valid for as long as the Source is
  // used.
  if (FAILED(source.factory->CreateStream(source.stream.Receive())) ||
      FAILED(
          source.stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) {
    reason = "out of memory for the picture";
    return false;
  }
  result = source.factory->CreateDecoderFromStream(
      source.stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, source.decoder.Receive());
  // Only this code means the format is unknown; any other failure from here on is reported as a
  // damaged header.
  if (result == WINCODEC_ERR_COMPONENTNOTFOUND) {
    reason = "no decoder on this system reads this kind of picture";
    return false;
  }
  if (FAILED(result) || FAILED(source.decoder->GetFrame(0, source.frame.Receive())) ||
      FAILED(source.frame->GetSize(&source.width, &source.height)) || source.width == 0 ||
      source.height == 0) {
    reason = "the picture's header is damaged";
    return false;
  }
  return true;
}

// Converts `bitmap` to 32-bit BGR, which in memory is 0xXXRRGGBB, into `pixels`.
bool CopyConverted(IWICImagingFactory& factory, IWICBitmapSource* bitmap, UINT width, UINT height,
                   uint32_t* pixels) {
  Com<IWICFormatConverter> converter;
  if (FAILED(factory.CreateFormatConverter(converter.Receive())) ||
      FAILED(converter->Initialize(bitmap, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  // stride * height fits in a UINT because DecodePhoto has already limited the pixels to
  // kMaxDecodedPhotoBytes.
  const UINT stride = width * 4;
  return SUCCEEDED(
      converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(pixels)));
}

// Decodes through the frame's own scaling at `width` x `height`, one of its closest sizes.
bool CopyTransformed(IWICImagingFactory& factory, SourceTransform& transform, UINT width,
                     UINT height, uint32_t* pixels) {
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  // 32bppBGR is only the request; the frame answers with the layout it can deliver while scaling.
  if (FAILED(transform.GetClosestPixelFormat(&format))) return false;
  // Both layouts use four bytes per pixel in the caller's order; DecodePhoto clears BGRA's alpha
  // byte later.
  if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) ||
      IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
    const UINT stride = width * 4;
    return SUCCEEDED(transform.CopyPixels(nullptr, width, height, &format,
                                          WICBitmapTransformRotate0, stride, stride * height,
                                          reinterpret_cast<BYTE*>(pixels)));
  }
  // Another layout (24-bit BGR, grey): decoded into a bitmap of its own, then converted.
  Com<IWICBitmap> bitmap;
  if (FAILED(factory.CreateBitmap(width, height, format, WICBitmapCacheOnLoad, bitmap.Receive()))) {
    return false;
  }
  {
    Com<IWICBitmapLock> lock;
    WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    UINT stride = 0;
    UINT buffer_size = 0;
    BYTE* buffer = nullptr;
    // The lock's own stride and buffer size are used, because the bitmap's rows may be padded.
    if (FAILED(bitmap->Lock(&all, WICBitmapLockWrite, lock.Receive())) ||
        FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&buffer_size, &buffer)) ||
        FAILED(transform.CopyPixels(nullptr, width, height, &format, WICBitmapTransformRotate0,
                                    stride, buffer_size, buffer))) {
      return false;
    }
  }
  return CopyConverted(factory, bitmap.Get(), width, height, pixels);
}

}  // namespace

std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size) {
  const ComScope com;
  Source source;
  std::string reason;
  // A size above INT32_MAX cannot fit PhotoHeader's fields.
  if (!Open(data, size, source, reason) || source.width > INT32_MAX || source.height > INT32_MAX) {
    return std::nullopt;
  }
  return PhotoHeader{static_cast<int32_t>(source.width), static_cast<int32_t>(source.height)};
}

std::optional<DecodedPicture> DecodePhoto(const uint8_t* data, std::size_t size,
                                          int32_t at_least_width, int32_t at_least_height,
                                          std::string& reason) {
  const ComScope com;
  Source source;
  if (!Open(data, size, source, reason)) return std::nullopt;
  const int64_t own_pixels = int64_t{source.width} * source.height;
  // The full size is checked before any scaling is considered; 16384 x 16384 is the largest square
  // taken on.
  if (source.width > INT32_MAX || source.height > INT32_MAX || own_pixels > kMaxPhotoPixels) {
    reason = "the picture claims " + SizeText(source.width, source.height) +
             " pixels, more than the " + std::to_string(kMaxPhotoPixels) + " taken on";
    return std::nullopt;
  }

  // The frame's own scaling, where it has one and can get below the full size.
  UINT width = source.width;
  UINT height = source.height;
  Com<SourceTransform> transform;
  // Example: for a 4000 x 3000 photo that must be at least 1920 x 1080, the divisor is 2, because
  // 500 x 375 and 1000 x 750 are too small.
  const int32_t divisor = PhotoScaleDivisor(
      static_cast<int32_t>(width), static_cast<int32_t>(height), at_least_width, at_least_height);
  if (divisor > 1 &&
      SUCCEEDED(source.frame->QueryInterface(kSourceTransformId, transform.ReceiveVoid()))) {
    // The decoder's nearest size to each power of two, smallest first, that is still large enough.
    for (int32_t step = divisor; step > 1; step /= 2) {
      UINT scaled_width = source.width / static_cast<UINT>(step);
      UINT scaled_height = source.height / static_cast<UINT>(step);
      // A failed query stops the search, and the full size is kept.
      if (FAILED(transform->GetClosestSize(&scaled_width, &scaled_height))) break;
      // scaled_width < width rejects a closest size that comes back as the full size, so the
      // transform is used only when it really shrinks the picture.
      if (scaled_width >= static_cast<UINT>(at_least_width) &&
          scaled_height >= static_cast<UINT>(at_least_height) && scaled_width < width) {
        width = scaled_width;
        height = scaled_height;
        break;
      }
    }
  }
  // This is measured after scaling. A 16384 x 16384 JPEG decoded at 1/2 is 8192 x 8192, exactly
  // 256 MiB, and passes; at full size it would need 1 GiB.
  const int64_t bytes = int64_t{width} * height * 4;
  if (bytes > kMaxDecodedPhotoBytes) {
    reason = "the picture's " + SizeText(width, height) + " pixels would take more than " +
             std::to_string(kMaxDecodedPhotoBytes >> 20) + " MiB";
    return std::nullopt;
  }

  DecodedPicture picture;
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(height);
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  // The width differs from the source only when the loop accepted a transform size, so `transform`
  // is non-null on that branch.
  const bool copied = width != source.width
                          ? CopyTransformed(*source.factory.Get(), *transform.Get(), width, height,
                                            picture.pixels.data())
                          : CopyConverted(*source.factory.Get(), source.frame.Get(), width, height,
                                          picture.pixels.data());
  if (!copied) {
    reason = "the picture is damaged";
    return std::nullopt;
  }
  // Clears the fourth byte, which holds alpha or unused padding, leaving 0x00RRGGBB.
  for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  return picture;
}

}  // namespace dorvane::platform
