#include "platform/StackSafeCall.h"

#if defined(_WIN32) && defined(__i386__)

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// What one call in progress needs back after the function returns. Lives on the caller's stack
// for the duration of the call.
struct CallRecord {
    uint32_t stack;  // the stack pointer with our four saved registers on top; set by the call
    void* previous;  // the slot's content before this call: the record of the call around it
};

}  // namespace

extern "C" {

// The TLS index whose slot holds, on each thread, the CallRecord of its innermost call in
// progress. Written once, by the first call of the process (under the guard of a function-local
// static, which orders it before every later read); read by the machine code below.
DWORD corvaneStackSafeCallSlot = TLS_OUT_OF_INDEXES;

// The call itself, __cdecl: CallStackSafe(function, arguments, count, record) -> EAX.
uint32_t CorvaneCallStackSafe(const void* function, const uint32_t* arguments, uint32_t count,
                              CallRecord* record);
}

// The thread environment block of 32-bit Windows, at FS:0, holds the first 64 slots of
// thread-local storage at 0xE10 and the address of the array of the others at 0xF94 (Windows NT
// to this day; Wine lays it out the same). TlsGetValue reads the same places, but a call of it
// would need a stack we do not have yet and would change the thread's last error.
asm(R"(
    .text
    .globl _CorvaneCallStackSafe
    .def _CorvaneCallStackSafe; .scl 2; .type 32; .endef
_CorvaneCallStackSafe:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %edi
    movl 24(%esp), %edx
    movl 28(%esp), %ecx
    movl 32(%esp), %esi
    movl %esp, (%esi)
    leal (,%ecx,4), %eax
    subl %eax, %esp
    andl $-16, %esp
    testl %ecx, %ecx
    jz 2f
1:
    movl -4(%edx,%ecx,4), %eax
    movl %eax, -4(%esp,%ecx,4)
    decl %ecx
    jnz 1b
2:
    call *%edi
    cld
    movl _corvaneStackSafeCallSlot, %ecx
    cmpl $64, %ecx
    jae 3f
    movl %fs:0xE10(,%ecx,4), %ecx
    jmp 4f
3:
    movl %fs:0xF94, %edx
    movl -256(%edx,%ecx,4), %ecx
4:
    movl (%ecx), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace platform {
namespace {

DWORD Slot() {
    static const DWORD slot = [] {
        const DWORD allocated = ::TlsAlloc();
        if (allocated == TLS_OUT_OF_INDEXES) {
            // A process has over a thousand of them; without one no library can be called safely.
            std::fputs("corvane-sensors-tool: no thread-local storage left for library calls\n",
                       stderr);
            std::abort();
        }
        corvaneStackSafeCallSlot = allocated;
        return allocated;
    }();
    return slot;
}

}  // namespace

uint32_t CallPreservingStack(const void* function, const uint32_t* arguments, std::size_t count) {
    const DWORD slot = Slot();
    CallRecord record{0, ::TlsGetValue(slot)};
    ::TlsSetValue(slot, &record);
    const uint32_t result =
        CorvaneCallStackSafe(function, arguments, static_cast<uint32_t>(count), &record);
    ::TlsSetValue(slot, record.previous);
    return result;
}

}  // namespace platform

#endif
