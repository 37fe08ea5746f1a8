// Memory for large arrays, taken from the system in one piece with all its
// pages mapped by the one request, rather than one page fault at a time as
// the array is first written: on a virtual machine a fault costs tens of
// microseconds, and a list of a hundred thousand rows touches thousands of
// fresh pages. Smaller arrays come from the ordinary heap.
#pragma once

#include <cstddef>
#include <new>

namespace bulkmem {

// Arrays of at least this size are mapped in one piece.
inline constexpr std::size_t kBulkBytes = std::size_t(1) << 20;

// At least `bytes` of zeroed memory with every page present; nullptr when
// the system has none.
void* Map(std::size_t bytes);
// Returns memory of Map with the size it was asked for.
void Unmap(void* p, std::size_t bytes);

// A standard allocator that maps arrays of kBulkBytes and more with Map.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kBulkBytes) return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    if (void* p = Map(bytes)) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kBulkBytes)
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      Unmap(p, bytes);
  }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace bulkmem
