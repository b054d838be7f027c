#include "platform/DynamicLibrary.h"

#include <windows.h>

#include <cstring>
#include <string_view>

namespace platform {
namespace {

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return "";
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          length, nullptr, nullptr);
    return text;
}

// The file name as LoadLibraryA reads it: in the ANSI code page.
std::wstring FromAnsi(const char* text) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) {
        return L"";
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.pop_back();  // the terminator
    return wide;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    }
    return path.substr(0, separator);
}

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return L"";
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) {
            return L"";
        }
        path.resize(path.size() * 2);
    }
}

// The file the system's search finds for the name: the same folders LoadLibraryA searches (the
// executable's, the system folders, the current folder and PATH). Empty when there is none.
std::wstring SearchFile(const std::wstring& fileName) {
    std::wstring found(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::SearchPathW(nullptr, fileName.c_str(), nullptr,
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0) {
            return L"";
        }
        if (length < found.size()) {
            found.resize(length);
            return found;
        }
        found.assign(length, L'\0');  // too small: the length asked for includes the terminator
    }
    return L"";
}

// The machine an executable image is built for (IMAGE_FILE_MACHINE_I386, _AMD64, ...), or 0 when
// the file cannot be read or holds no PE image.
WORD ImageMachine(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    unsigned char header[4096] = {};
    DWORD read = 0;
    const bool ok = ::ReadFile(file, header, sizeof header, &read, nullptr);
    ::CloseHandle(file);
    if (!ok || read < 0x40 || header[0] != 'M' || header[1] != 'Z') {
        return 0;
    }
    DWORD peOffset = 0;
    std::memcpy(&peOffset, header + 0x3C, sizeof peOffset);
    if (peOffset > read - 6 || std::memcmp(header + peOffset, "PE\0\0", 4) != 0) {
        return 0;
    }
    WORD machine = 0;
    std::memcpy(&machine, header + peOffset + 4, sizeof machine);
    return machine;
}

WORD OwnMachine() {
    const auto* base = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew)->FileHeader.Machine;
}

// The system's text for the error, on one line, without its final full stop; its "%1" names the
// file.
std::string SystemText(DWORD error, const std::wstring& fileName) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    if (buffer != nullptr) {
        ::LocalFree(buffer);
    }
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') {
            c = L' ';
        }
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.')) {
        text.pop_back();
    }
    for (std::size_t at = text.find(L"%1"); at != std::wstring::npos;
         at = text.find(L"%1", at + fileName.size())) {
        text.replace(at, 2, fileName);
    }
    return Utf8(text);
}

LoadFailure Explain(const char* fileName, DWORD error) {
    const std::wstring name = FromAnsi(fileName);
    LoadFailure failure;
    failure.systemCode = error;
    failure.systemText = SystemText(error, name);
    const bool hasFolder = name.find_first_of(L"\\/:") != std::wstring::npos;
    failure.firstFolder = Utf8(FolderOf(hasFolder ? name : ExecutablePath()));
    const std::wstring found = SearchFile(name);
    failure.foundPath = Utf8(found);
    switch (error) {
        case ERROR_MOD_NOT_FOUND:
        case ERROR_DLL_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            // The same code for the library and for a DLL it needs: which one it was, the search
            // tells.
            failure.kind =
                found.empty() ? LoadFailureKind::NotFound : LoadFailureKind::DependencyMissing;
            break;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        case ERROR_BAD_FORMAT:
        case ERROR_INVALID_EXE_SIGNATURE:
            // A library of our own machine refused so has a DLL of another word size among what
            // it needs: not the case this kind names.
            failure.kind = !found.empty() && ImageMachine(found) == OwnMachine()
                               ? LoadFailureKind::Other
                               : LoadFailureKind::WrongFormat;
            break;
        default:
            failure.kind = LoadFailureKind::Other;
            break;
    }
    return failure;
}

}  // namespace

LibraryHandle LoadLibraryA(const char* fileName) {
    return reinterpret_cast<LibraryHandle>(::LoadLibraryA(fileName));
}

LibraryHandle LoadLibraryA(const char* fileName, LoadFailure& failure) {
    const HMODULE module = ::LoadLibraryA(fileName);
    if (module == nullptr) {
        failure = Explain(fileName, ::GetLastError());
    }
    return reinterpret_cast<LibraryHandle>(module);
}

void* GetProcAddress(LibraryHandle library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeLibrary(LibraryHandle library) {
    if (library != nullptr) {
        ::FreeLibrary(static_cast<HMODULE>(library));
    }
}

}  // namespace platform
