// Memory that ends right before a page no one may touch, for lists and texts that a misbehaving
// library hands out without their end: a caller that reads one byte too far faults at once instead
// of reading whatever follows.
#pragma once

#include <cstddef>
#include <memory>

namespace sim {

// `size` writable bytes. On POSIX the last byte is directly followed by an inaccessible page. On
// Windows, where the simulator uses no system header, the bytes are plain heap memory: a caller
// that reads past them reads whatever follows, which the tests see in what it makes of it (more
// entries than the list has, longer names). Never moves; given back when the object is destroyed.
// Throws std::bad_alloc when the memory cannot be had. Thread: any; one owner.
class GuardedMemory {
  public:
    explicit GuardedMemory(std::size_t size);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    void* base_ = nullptr;  // start of the mapping (POSIX)
    std::size_t mapped_ = 0;
    std::unique_ptr<char[]> heap_;  // the bytes (Windows)
    char* data_ = nullptr;          // Size() bytes, on POSIX ending at the inaccessible page
    std::size_t size_ = 0;
};

}  // namespace sim
