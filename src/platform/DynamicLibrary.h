// Loading a shared library at run time and finding its exported functions.
//
// A bare file name is found by the platform's usual search: on Linux the dynamic loader's
// (LD_LIBRARY_PATH first, then the executable's run path, which holds $ORIGIN); on Windows
// LoadLibraryA's (the executable's folder first, then the system folders, the current folder and
// PATH). Thread: any; the handle is owned by the caller until FreeLibrary.
#pragma once

#include <string>

namespace platform {

using LibraryHandle = void*;

// Why a library could not be loaded.
enum class LoadFailureKind {
    NotFound,           // no file of that name where the system looks
    DependencyMissing,  // found, but a library it needs is missing (or, on Linux, unusable)
    WrongFormat,        // found, but not a library for this system and this program's word size
    Other,              // found, but refused for another reason (see the system's words)
};

struct LoadFailure {
    LoadFailureKind kind = LoadFailureKind::Other;
    // Windows: the system's error code of the load (GetLastError). Linux: 0, the loader has none.
    unsigned long systemCode = 0;
    // The system's own words: Windows the text of the code (FormatMessage), Linux dlerror(). UTF-8
    // (Linux: as the loader wrote it), one line.
    std::string systemText;
    // The folder the system searched first, UTF-8 without a trailing separator: the folder of a
    // file name given with one; otherwise on Windows the executable's folder, on Linux the first
    // folder of LD_LIBRARY_PATH or, without one, the executable's folder. Empty if unknown.
    std::string firstFolder;
    // Where the library itself was found (NotFound: empty; DependencyMissing on Linux: the library
    // the loader could not use is named in systemText instead). UTF-8.
    std::string foundPath;
};

// Returns nullptr when the library cannot be loaded.
LibraryHandle LoadLibraryA(const char* fileName);

// Returns nullptr when the library cannot be loaded, and then says why in `failure` (which is
// left alone on success).
LibraryHandle LoadLibraryA(const char* fileName, LoadFailure& failure);

// Returns nullptr when the library does not export the name.
void* GetProcAddress(LibraryHandle library, const char* name);

// Unloads a library loaded by LoadLibraryA; a null handle is ignored.
void FreeLibrary(LibraryHandle library);

}  // namespace platform
