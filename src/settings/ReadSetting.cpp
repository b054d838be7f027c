#include "settings/ReadSetting.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileRead.h"
#include "settings/SettingsFileScanner.h"

namespace settings {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::optional<std::string> LookUp(const char* fileName, std::string_view section,
                                  std::string_view key) {
    if (fileName == nullptr) {
        return std::nullopt;
    }
    // Byte for byte on every system: carriage returns before line feeds are dropped by the
    // scanner, as text mode would on Windows, but a Ctrl-Z or a carriage return elsewhere stays.
    // Only a regular file is read: a FIFO would keep start-up waiting for a writer, a device such
    // as /dev/zero would never end; anything else counts as no file, as does a folder.
    const std::unique_ptr<std::FILE, FileCloser> file(
        platform::OpenRegularFileForReading(fileName));
    if (!file) {
        return std::nullopt;
    }
    return FindSettingValue(file.get(), section, key);
}

}  // namespace

SettingValue ReadSetting(const char* fileName, std::string_view section, std::string_view key,
                         std::string_view defaultText, std::string_view typeCode) {
    const std::optional<std::string> value = LookUp(fileName, section, key);
    return ConvertSetting(value ? std::string_view(*value) : defaultText, typeCode);
}

}  // namespace settings
