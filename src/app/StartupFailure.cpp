#include "app/StartupFailure.h"

namespace app {
namespace {

#if defined(_WIN32)
constexpr const char* kSystem = "Windows";
constexpr const char* kLibraryPlaces = "a folder on the PATH";
constexpr const char* kNeededLibraries = "the DLLs it needs";
#else
constexpr const char* kSystem = "Linux";
constexpr const char* kLibraryPlaces = "a folder named in LD_LIBRARY_PATH";
constexpr const char* kNeededLibraries = "the libraries it needs";
#endif
// The word size of this program, which a library must share with it.
constexpr int kProgramBits = static_cast<int>(sizeof(void*) * 8);

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// "(Windows error 126: The specified module could not be found)"; on Linux the loader's words.
std::string SystemReport(const platform::LoadFailure& failure) {
    std::string report = " (";
    if (failure.systemCode != 0) {
        report += std::string(kSystem) + " error " + std::to_string(failure.systemCode);
        if (!failure.systemText.empty()) {
            report += ": ";
        }
    }
    report += failure.systemText;
    return report == " (" ? "" : report + ")";
}

std::string Found(const std::string& fileName, const platform::LoadFailure& failure) {
    return failure.foundPath.empty() ? fileName + " was found"
                                     : fileName + " was found (" + failure.foundPath + ")";
}

const char* WhatToCheck(StartupFailure failure) {
    switch (failure) {
        case StartupFailure::RunLogNotOpened:
            return "Check that the program may create files in the folder it was started in, or "
                   "name another run log with LogFile in corvanetool.ini.";
        case StartupFailure::LibraryNotLoaded:
        case StartupFailure::EntryPointMissing:
#if defined(_WIN32)
            return "Check that the phone maker's Bfb95eg.dll lies beside the program or in a "
                   "folder on the PATH.";
#else
            return "Check that the phone maker's Bfb95eg.dll lies beside the program or in a "
                   "folder named in LD_LIBRARY_PATH.";
#endif
        case StartupFailure::PortNotOpened:
            return "Check the port number ComNumber in corvanetool.ini, and that no other program "
                   "holds the port.";
    }
    return "";
}

}  // namespace

std::string StartupFailureMessage(StartupFailure failure, const std::string& line) {
    return WithoutLineEnd(line) + "\n" + WhatToCheck(failure);
}

std::string LibraryLoadFailureMessage(const std::string& line, const std::string& fileName,
                                      const platform::LoadFailure& failure) {
    using Kind = platform::LoadFailureKind;
    const std::string library = std::string(kProgramBits == 32 ? "32" : "64") + "-bit " + kSystem;
    std::string why;
    std::string check;
    switch (failure.kind) {
        case Kind::NotFound:
            why = fileName + " was found neither beside the program nor in " + kLibraryPlaces;
            check = WhatToCheck(StartupFailure::LibraryNotLoaded);
            break;
        case Kind::DependencyMissing:
            why = Found(fileName, failure) + ", but one of " + kNeededLibraries + " is missing";
            check = "Check that " + std::string(kNeededLibraries) +
                    " (the phone maker's installation names them) lie beside the program or in " +
                    kLibraryPlaces + ".";
            break;
        case Kind::WrongFormat:
            why = Found(fileName, failure) + ", but it is not a " + library + " library";
            if (kProgramBits == 32) {
                why += "; it may be a 64-bit build";
            }
            check = "Use the " + library + " build of the phone maker's " + fileName +
                    ": this program is a " + library + " program.";
            break;
        case Kind::Other:
            why = (failure.foundPath.empty() ? fileName : Found(fileName, failure) + ", but it") +
                  " could not be loaded";
            check = "Check that " + fileName + " is the phone maker's service library, undamaged.";
            break;
    }
    std::string text = WithoutLineEnd(line) + "\n" + why + SystemReport(failure) + ".\n";
    if (!failure.firstFolder.empty()) {
        text += "The folder searched first: " + failure.firstFolder + "\n";
    }
    return text + check;
}

}  // namespace app
