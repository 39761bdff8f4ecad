#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace dorvane {

// The traits of a system resource that one owner closes:
//   using Handle = ...;              the value held (a descriptor, a HANDLE, a pointer)
//   static Handle Invalid();         the value that owns nothing
//   static bool Close(Handle);       releases a valid handle; false when the system refused
//   static bool Valid(Handle);       optional, for systems with more than one value owning nothing
template <typename Traits>
concept HandleTraits = requires(typename Traits::Handle handle) {
  { Traits::Invalid() } -> std::convertible_to<typename Traits::Handle>;
  { Traits::Close(handle) } -> std::convertible_to<bool>;
};

// Owns one handle and closes it at the end of its scope. Movable, not copyable: the handle has one
// owner at a time, and a moved-from owner holds nothing.
template <HandleTraits Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  bool Valid() const { return IsValid(handle_); }
  Handle Get() const { return handle_; }
  // Hands the handle over without closing it.
  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
  // Closes what is held and takes `handle` in its place.
  void Reset(Handle handle = Traits::Invalid()) {
    const Handle previous = std::exchange(handle_, handle);
    if (IsValid(previous)) Traits::Close(previous);
  }
  // Closes now; false when closing failed, which for a written file can mean lost data.
  bool Close() {
    const Handle previous = Release();
    return !IsValid(previous) || Traits::Close(previous);
  }
  // Where a call that makes a handle puts it; anything held before is closed first.
  Handle* Receive() {
    Reset();
    return &handle_;
  }

  // For handles that are pointers to objects.
  Handle operator->() const requires std::is_pointer_v<Handle> { return handle_; }
  // Receive, typed as calls that make an object of a type they are told (QueryInterface) take it.
  void** ReceiveVoid() requires std::is_pointer_v<Handle> {
    return reinterpret_cast<void**>(Receive());
  }

 private:
  static bool IsValid(Handle handle) {
    if constexpr (requires { Traits::Valid(handle); }) {
      return Traits::Valid(handle);
    } else {
      return handle != Traits::Invalid();
    }
  }

  Handle handle_ = Traits::Invalid();
};

// The traits of a pointer released by `kFree` (which may take it as void*, and whose result, if
// any, is ignored).
template <typename T, auto kFree>
struct PointerTraits {
  using Handle = T*;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle handle) {
    kFree(handle);
    return true;
  }
};

// Owns a pointer that `kFree` releases.
template <typename T, auto kFree>
using UniquePointer = UniqueHandle<PointerTraits<T, kFree>>;

}  // namespace dorvane
