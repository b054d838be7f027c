#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr int kLoadMode = RTLD_NOW | RTLD_LOCAL;

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return "";
    }
    path.resize(static_cast<std::size_t>(length));
    return FolderOf(path);
}

// Where the loader looks first for `fileName`: a name with a folder only there; a bare name first
// in LD_LIBRARY_PATH (its first non-empty entry; ':' and ';' both separate), then in the run path,
// whose first entry is $ORIGIN, the executable's folder.
std::string FirstFolder(const char* fileName) {
    if (std::strchr(fileName, '/') != nullptr) {
        return FolderOf(fileName);
    }
    if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of(":;");
            const std::string_view entry = rest.substr(0, end);
            if (!entry.empty()) {
                std::string folder(entry);
                while (folder.size() > 1 && folder.back() == '/') {
                    folder.pop_back();
                }
                return folder;
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return ExecutableFolder();
}

// dlopen in the C locale, so that dlerror() reads the same in every language; its text.
LibraryHandle OpenInCLocale(const char* fileName, std::string& error) {
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = c != nullptr ? ::uselocale(c) : static_cast<locale_t>(nullptr);
    ::dlerror();  // forget an earlier error
    LibraryHandle handle = ::dlopen(fileName, kLoadMode);
    if (handle == nullptr) {
        const char* text = ::dlerror();
        error = text != nullptr ? text : "";
    }
    if (c != nullptr) {
        ::uselocale(previous);
        ::freelocale(c);
    }
    return handle;
}

// The loader's message is "<object>: <reason>", the object being the library it could not use:
// the one asked for (by the name given, or by the path it was found at) or one it needs.
LoadFailure Explain(const char* fileName, const std::string& error) {
    LoadFailure failure;
    failure.systemText = error;
    failure.firstFolder = FirstFolder(fileName);
    const std::size_t colon = error.find(": ");
    const std::string_view object =
        colon == std::string::npos ? std::string_view() : std::string_view(error).substr(0, colon);
    const std::string_view reason = colon == std::string::npos
                                        ? std::string_view(error)
                                        : std::string_view(error).substr(colon + 2);
    if (FileNameOf(object) != FileNameOf(fileName)) {
        failure.kind = LoadFailureKind::DependencyMissing;
        return failure;
    }
    if (object.find('/') != std::string_view::npos &&
        ::access(std::string(object).c_str(), F_OK) == 0) {
        failure.foundPath = object;
    }
    if (reason.starts_with("cannot open shared object file")) {
        failure.kind = LoadFailureKind::NotFound;
        failure.foundPath.clear();
    } else if (reason.find("ELF") != std::string_view::npos ||
               reason.starts_with("file too short") ||
               reason.starts_with("only ET_DYN and ET_EXEC can be loaded")) {
        // "invalid ELF header", "wrong ELF class: ELFCLASS32", "ELF file OS ABI invalid", ...
        failure.kind = LoadFailureKind::WrongFormat;
    } else {
        failure.kind = LoadFailureKind::Other;
    }
    return failure;
}

}  // namespace

LibraryHandle LoadLibraryA(const char* fileName) {
    // RTLD_NOW: every symbol is resolved here, so a broken library fails at load and not later
    // in the middle of a phone operation.
    return ::dlopen(fileName, kLoadMode);
}

LibraryHandle LoadLibraryA(const char* fileName, LoadFailure& failure) {
    std::string error;
    LibraryHandle handle = OpenInCLocale(fileName, error);
    if (handle == nullptr) {
        failure = Explain(fileName, error);
    }
    return handle;
}

void* GetProcAddress(LibraryHandle library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    return dlsym(library, name);
}

void FreeLibrary(LibraryHandle library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

}  // namespace platform
