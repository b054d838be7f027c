// The stack-safe call against functions of both conventions that 32-bit Windows libraries use, and
// against functions that break the rules: registers not kept, arguments popped wrongly.
#include "platform/StackSafeCall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <thread>

#if defined(_WIN32) && defined(__i386__)

// Functions in machine code, as a library built against the rules may have them. Each returns
// a + 10 * b of its two arguments after setting EBX, ESI, EDI and EBP to garbage; they differ in
// how they leave the stack: popping both arguments (__stdcall), none (__cdecl), or one (neither).
// CallThenClobber(callback, value) is __stdcall: it calls callback(value) (__cdecl), then does
// the same damage and returns the callback's result.
extern "C" {
uint32_t ClobberingStdcall(uint32_t a, uint32_t b);
uint32_t ClobberingCdecl(uint32_t a, uint32_t b);
uint32_t ClobberingPopsOne(uint32_t a, uint32_t b);
uint32_t CallThenClobber(uint32_t (*callback)(uint32_t), uint32_t value);
}
asm(R"(
    .text
clobber_registers:
    movl $0xDEAD0001, %ebx
    movl $0xDEAD0002, %esi
    movl $0xDEAD0003, %edi
    movl $0xDEAD0004, %ebp
    ret
sum_of_arguments:
    movl 12(%esp), %eax
    imull $10, %eax, %eax
    addl 8(%esp), %eax
    ret
    .globl _ClobberingStdcall
_ClobberingStdcall:
    call sum_of_arguments
    call clobber_registers
    ret $8
    .globl _ClobberingCdecl
_ClobberingCdecl:
    call sum_of_arguments
    call clobber_registers
    ret
    .globl _ClobberingPopsOne
_ClobberingPopsOne:
    call sum_of_arguments
    call clobber_registers
    ret $4
    .globl _CallThenClobber
_CallThenClobber:
    pushl 8(%esp)
    call *8(%esp)
    addl $4, %esp
    call clobber_registers
    ret $8
)");

namespace platform {
namespace {

// Each result depends on every argument and its position, so a lost, swapped or shifted argument
// shows. noinline: they must be real calls through an address, as into a library.
#define CORVANE_TEST_FUNCTIONS(convention, suffix)                                                 \
    __attribute__((noinline)) uint32_t convention None##suffix() {                                 \
        return 7;                                                                                  \
    }                                                                                              \
    __attribute__((noinline)) uint32_t convention One##suffix(uint32_t a) {                        \
        return a * 3;                                                                              \
    }                                                                                              \
    __attribute__((noinline))                                                                      \
    uint32_t convention Three##suffix(uint32_t a, uint32_t b, uint32_t c) {                        \
        return a * 1 + b * 10 + c * 100;                                                           \
    }                                                                                              \
    __attribute__((noinline)) uint32_t convention Five##suffix(uint32_t a, uint32_t b, uint32_t c, \
                                                               uint32_t d, uint32_t* out) {        \
        *out = a ^ b ^ c ^ d;                                                                      \
        return a * 1 + b * 10 + c * 100 + d * 1000;                                                \
    }
CORVANE_TEST_FUNCTIONS(__stdcall, Stdcall)
CORVANE_TEST_FUNCTIONS(__cdecl, Cdecl)
#undef CORVANE_TEST_FUNCTIONS

struct Functions {
    const char* convention;
    const void* none;
    const void* one;
    const void* three;
    const void* five;
};

void PrintTo(const Functions& functions, std::ostream* out) {
    *out << functions.convention;
}

class StackSafeCallTest : public ::testing::TestWithParam<Functions> {};

TEST_P(StackSafeCallTest, PassesEveryArgumentAndKeepsTheStackOverManyCalls) {
    const Functions& f = GetParam();
    // A stack pointer left off by a single call would be off by 100000 calls' worth here, and a
    // caller-saved value kept wrongly across the call would change the sums.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < 100000; ++i) {
        const uint32_t one[] = {i};
        const uint32_t three[] = {i, 2, 3};
        uint32_t out = 0;
        const uint32_t five[] = {1, 2, 3, i,
                                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&out))};
        ASSERT_EQ(CallPreservingStack(f.none, nullptr, 0), 7u);
        ASSERT_EQ(CallPreservingStack(f.one, one, 1), 3 * i);
        ASSERT_EQ(CallPreservingStack(f.three, three, 3), i + 20 + 300);
        ASSERT_EQ(CallPreservingStack(f.five, five, 5), 1 + 20 + 300 + 1000 * i);
        ASSERT_EQ(out, (1u ^ 2u ^ 3u ^ i));  // written through the address it was given
        sum += i;
    }
    EXPECT_EQ(sum, 100000ull * 99999ull / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, StackSafeCallTest,
    ::testing::Values(Functions{"Stdcall", reinterpret_cast<const void*>(&NoneStdcall),
                                reinterpret_cast<const void*>(&OneStdcall),
                                reinterpret_cast<const void*>(&ThreeStdcall),
                                reinterpret_cast<const void*>(&FiveStdcall)},
                      Functions{"Cdecl", reinterpret_cast<const void*>(&NoneCdecl),
                                reinterpret_cast<const void*>(&OneCdecl),
                                reinterpret_cast<const void*>(&ThreeCdecl),
                                reinterpret_cast<const void*>(&FiveCdecl)}),
    [](const auto& info) { return std::string(info.param.convention); });

uint32_t CallTwoArguments(const void* function, uint32_t a, uint32_t b) {
    const uint32_t words[] = {a, b};
    return CallPreservingStack(function, words, 2);
}

// Locals that the compiled caller keeps in EBX, ESI, EDI or addresses through EBP survive only if
// the call gave those registers back.
TEST(StackSafeCallManners, SurvivesAFunctionThatKeepsNoRegisterAndPopsAnyAmount) {
    struct Case {
        const char* name;
        const void* function;
    };
    const Case cases[] = {
        {"__stdcall", reinterpret_cast<const void*>(&ClobberingStdcall)},
        {"__cdecl", reinterpret_cast<const void*>(&ClobberingCdecl)},
        {"pops one of two arguments", reinterpret_cast<const void*>(&ClobberingPopsOne)},
    };
    for (const Case& c : cases) {
        volatile uint32_t kept = 0x600DF00D;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < 10000; ++i) {
            const uint32_t result = CallTwoArguments(c.function, i, 3);
            ASSERT_EQ(result, i + 30) << c.name;
            sum += result;
        }
        EXPECT_EQ(sum, 10000ull * 9999ull / 2 + 10000ull * 30) << c.name;
        EXPECT_EQ(kept, 0x600DF00Du) << c.name;
    }
}

// CallThenClobber(callback, value) through the stack-safe call.
uint32_t CallBackThroughClobberer(uint32_t (*callback)(uint32_t), uint32_t value) {
    return CallTwoArguments(reinterpret_cast<const void*>(&CallThenClobber),
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(callback)), value);
}

// A library that calls back into us, and we into it again, inside its own call.
uint32_t CallbackCallingTheLibrary(uint32_t value) {
    return CallTwoArguments(reinterpret_cast<const void*>(&ClobberingCdecl), value, 2) + 1000;
}

TEST(StackSafeCallManners, NestedCallsEachReturnToTheirOwnCaller) {
    for (uint32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(CallBackThroughClobberer(&CallbackCallingTheLibrary, i), i + 20 + 1000);
    }
}

// Two threads in the library at once, each made to give way inside its call: what one call keeps
// for its return must not be what the other thread's call left.
uint32_t GiveWay(uint32_t value) {
    std::this_thread::yield();
    return value;
}

TEST(StackSafeCallManners, CallsOnTwoThreadsAtOnceKeepTheirOwnStacks) {
    const auto calls = [](uint32_t base, bool& allRight) {
        allRight = true;
        for (uint32_t i = 0; i < 20000; ++i) {
            allRight = allRight && CallBackThroughClobberer(&GiveWay, base + i) == base + i;
        }
    };
    bool first = false;
    bool second = false;
    std::thread other(calls, 1u << 20, std::ref(second));
    calls(0, first);
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace platform

#endif
