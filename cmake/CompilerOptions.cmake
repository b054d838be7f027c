# Warnings and sanitizers shared by every target of the project.
add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE -Wall -Wextra)
if(CORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(corvane_options INTERFACE -Werror)
endif()

if(CORVANE_SANITIZE STREQUAL "asan")
    set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ leaves float-to-integer casts out of -fsanitize=undefined.
        list(APPEND _san -fsanitize=float-cast-overflow)
    endif()
    add_compile_options(${_san})
    add_link_options(${_san})
elseif(CORVANE_SANITIZE STREQUAL "tsan")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "CORVANE_SANITIZE must be empty, asan or tsan")
endif()

# Hardening of every build but the sanitizer ones, whose instrumentation these flags would only
# disturb: the flags of Debian's hardening=+all, plus stack clash and control-flow protection where
# the compiler has them. Every flag is tried first, so mingw and clang get what they know.
if(CORVANE_SANITIZE STREQUAL "")
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    include(CheckPIESupported)

    # -Werror=format-security: a printf-style call whose format is not a literal is refused.
    set(_corvane_hardening -Wformat -Werror=format-security)
    set(_corvane_hardening_flags -fstack-protector-strong)
    if(NOT WIN32)
        # Not for Windows. Stack clash: Windows programs probe every page of a large stack frame
        # anyway (___chkstk_ms), which is what the flag adds elsewhere, and GCC 12 for x86_64
        # mingw-w64 fails on it with an internal error (seh_emit_stackalloc). Control flow:
        # Windows enforces no indirect-branch targets from these marks (its own scheme, Control
        # Flow Guard, is not what they build), so there they would only add bytes.
        list(APPEND _corvane_hardening_flags -fstack-clash-protection -fcf-protection)
    endif()
    foreach(flag IN LISTS _corvane_hardening_flags)
        string(MAKE_C_IDENTIFIER "CORVANE_CXX_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            list(APPEND _corvane_hardening ${flag})
        endif()
    endforeach()
    # Not for the resource compiler, which knows none of them.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${_corvane_hardening}>")

    if(CORVANE_CXX_HAS_fstack_protector_strong)
        # mingw-w64 keeps the stack guard and the checked copies of the fortified functions in
        # libssp, which the driver links (statically, with -static below) only when it sees this
        # flag on the link line; on Linux they are in the C library and the flag changes nothing.
        add_link_options(-fstack-protector-strong)
        # The checked string and memory functions. Only with optimisation, which they need (the C
        # library warns without it), and never over a level the caller's flags chose already.
        if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
            add_compile_options(
                "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-D_FORTIFY_SOURCE=2>")
        endif()
    endif()

    # Relocations read-only after start and every symbol bound at start (ELF only: the PE linker
    # has no such options and refuses them).
    foreach(flag -z,relro -z,now)
        string(MAKE_C_IDENTIFIER "CORVANE_LINKER_HAS${flag}" has_flag)
        check_linker_flag(CXX "LINKER:${flag}" ${has_flag})
        if(${has_flag})
            add_link_options("LINKER:${flag}")
        endif()
    endforeach()

    # Executables as position-independent as the libraries (CMAKE_POSITION_INDEPENDENT_CODE): the
    # link gets -pie where the toolchain has it.
    check_pie_supported(LANGUAGES C CXX)
endif()

if(WIN32)
    # libstdc++, libgcc and winpthreads linked in: the programs and the simulator DLL then import
    # only system DLLs and run from any folder.
    add_link_options(-static)
    # No link time in the PE header of any program or library, so that two builds of one commit
    # give the same bytes.
    add_link_options(LINKER:--no-insert-timestamp)
endif()
