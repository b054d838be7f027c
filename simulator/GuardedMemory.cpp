#include "GuardedMemory.h"

#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sim {
namespace {

std::size_t PageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedMemory::GuardedMemory(std::size_t size) : size_(size) {
    const std::size_t page = PageSize();
    const std::size_t usable = (size + page - 1) / page * page;
    mapped_ = usable + page;
#if defined(_WIN32)
    base_ = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (base_ == nullptr ||
        !VirtualProtect(static_cast<char*>(base_) + usable, page, PAGE_NOACCESS, &old)) {
        if (base_ != nullptr) {
            VirtualFree(base_, 0, MEM_RELEASE);
        }
        throw std::bad_alloc();
    }
#else
    base_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED ||
        mprotect(static_cast<char*>(base_) + usable, page, PROT_NONE) != 0) {
        if (base_ != MAP_FAILED) {
            munmap(base_, mapped_);
        }
        throw std::bad_alloc();
    }
#endif
    data_ = static_cast<char*>(base_) + (usable - size);
}

GuardedMemory::~GuardedMemory() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, mapped_);
#endif
}

}  // namespace sim
