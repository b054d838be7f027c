// A call into a 32-bit Windows library whose calling convention and manners are not known.
//
// A __stdcall function removes its arguments from the stack when it returns; a __cdecl function
// leaves that to its caller. A call compiled for the one convention into a function of the other
// leaves the stack pointer off by the arguments' size, which corrupts the caller. And a library
// built against the rules may not keep EBX, ESI, EDI or EBP across a call, where our compiled code
// keeps its own values and the frame it addresses its locals by.
//
// This call keeps none of that in a register: it saves EBX, ESI, EDI and EBP on our stack, notes
// the stack pointer in a record of the caller's, and hands the record's address to the calling
// thread's own slot of thread-local storage, which lives in the thread's environment block and is
// reached through the FS segment (no library changes FS). After the call it finds the record
// through that slot, sets the stack pointer back from it and takes back the four registers:
// right for either convention, whatever the function did with its arguments or with those
// registers. The slot's previous content is kept in the record and put back afterwards, so a
// library that calls back into us, and through us into itself, nests correctly; each thread has
// its own slot. The direction flag is cleared after the call, as the ABI promises us.
//
// Every argument and the result are 32-bit words (integers or addresses); the result comes back
// in EAX under both conventions. The floating-point state is not the business of this call
// (platform/ForeignCall.h).
//
// Only for 32-bit x86 Windows (i686). Thread: any; the function itself decides what is safe to
// call. The function must return (to the address the call left for it).
#pragma once

#if defined(_WIN32) && defined(__i386__)

#include <cstddef>
#include <cstdint>

namespace platform {

// Calls `function` with the `count` words of `arguments` (the first one first, as C passes them)
// and returns what it returns in EAX.
uint32_t CallPreservingStack(const void* function, const uint32_t* arguments, std::size_t count);

}  // namespace platform

#endif
