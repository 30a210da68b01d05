#pragma once
// Replaces the global operator new and delete of a benchmark program with ones that tell
// `spoton_bench::gOnAllocate` (when set) the size of every allocation, then use malloc and
// free. Include in exactly one file of a program (its main file).

#include <cstddef>
#include <cstdlib>
#include <new>

// The replacements pair operator new with malloc and operator delete with free, which GCC
// cannot see across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace spoton_bench {
// Called with the bytes asked for, before each allocation; null: nothing is told.
inline void (*gOnAllocate)(std::size_t size) = nullptr;

inline void* CountedAllocate(std::size_t size) noexcept {
    if (gOnAllocate)
        gOnAllocate(size);
    return std::malloc(size ? size : 1);
}
}  // namespace spoton_bench

void* operator new(std::size_t size) {
    if (void* p = spoton_bench::CountedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return spoton_bench::CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return spoton_bench::CountedAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (spoton_bench::gOnAllocate)
        spoton_bench::gOnAllocate(size);
    const std::size_t a = std::size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
