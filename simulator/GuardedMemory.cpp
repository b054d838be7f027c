#include "GuardedMemory.h"

#include <new>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sim {

#if defined(_WIN32)

GuardedMemory::GuardedMemory(std::size_t size) : heap_(new char[size]), size_(size) {
    data_ = heap_.get();
}

GuardedMemory::~GuardedMemory() = default;

#else

GuardedMemory::GuardedMemory(std::size_t size) : size_(size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t usable = (size + page - 1) / page * page;
    mapped_ = usable + page;
    base_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (mprotect(static_cast<char*>(base_) + usable, page, PROT_NONE) != 0) {
        munmap(base_, mapped_);
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(base_) + (usable - size);
}

GuardedMemory::~GuardedMemory() {
    munmap(base_, mapped_);
}

#endif

}  // namespace sim
