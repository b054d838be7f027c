// Memory that ends right before a page no one may touch, for lists and texts that a misbehaving
// library hands out without their end: a caller that reads one byte too far faults at once instead
// of reading whatever follows.
#pragma once

#include <cstddef>

namespace sim {

// `size` writable bytes whose last byte is directly followed by an inaccessible page. Never moves;
// the pages are given back when the object is destroyed. Throws std::bad_alloc when the pages
// cannot be had. Thread: any; one owner.
class GuardedMemory {
  public:
    explicit GuardedMemory(std::size_t size);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    void* base_ = nullptr;  // start of the mapping
    std::size_t mapped_ = 0;
    char* data_ = nullptr;  // Size() bytes ending at the inaccessible page
    std::size_t size_ = 0;
};

}  // namespace sim
