#include "platform/Folder.h"

#include <windows.h>

#include "platform/win32/WidePath.h"

namespace platform {
namespace {

// UTF-16 from the system as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8(const wchar_t* text, int units) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool MakeFolder(const std::string& path) {
    const std::optional<std::wstring> wide = detail::WidePath(path);
    if (!wide) {
        return false;
    }
    if (::CreateDirectoryW(wide->c_str(), nullptr)) {
        return true;
    }
    return ::GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(*wide);
}

std::optional<std::vector<std::string>> ListFolder(const std::string& path) {
    const std::optional<std::wstring> wide = detail::WidePath(path);
    if (!wide || !IsFolder(*wide)) {
        return std::nullopt;
    }
    std::wstring pattern = *wide;
    if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    std::vector<std::string> names;
    if (search == INVALID_HANDLE_VALUE) {
        // A drive's root may hold nothing at all, not even "." and "..".
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
            return names;
        }
        return std::nullopt;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(Utf8(name.c_str(), static_cast<int>(name.size())));
        }
    } while (::FindNextFileW(search, &found));
    const bool complete = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(search);
    if (!complete) {
        return std::nullopt;
    }
    return names;
}

std::string FullPath(const std::string& path) {
    const std::optional<std::wstring> wide = detail::WidePath(path);
    if (!wide) {
        return path;
    }
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < full.size()) {
            return Utf8(full.data(), static_cast<int>(length));
        }
        full.assign(length, L'\0');  // too small: the length asked for includes the terminator
    }
    return path;
}

}  // namespace platform
