#include "settings/SettingsFileScanner.h"

#include "settings/LineRules.h"

namespace settings {

namespace {

// The next byte of the file, or EOF once the budget is spent.
int NextByte(std::FILE* file, std::size_t& budget) {
    if (budget == 0) {
        return EOF;
    }
    const int c = std::getc(file);
    if (c != EOF) {
        --budget;
    }
    return c;
}

}  // namespace

std::optional<std::string> ReadLinePiece(std::FILE* file, std::size_t pieceSize) {
    std::size_t unlimited = static_cast<std::size_t>(-1);
    return ReadLinePiece(file, pieceSize, unlimited);
}

std::optional<std::string> ReadLinePiece(std::FILE* file, std::size_t pieceSize,
                                         std::size_t& budget) {
    if (pieceSize < 1) {
        pieceSize = 1;
    }
    std::string piece;
    while (piece.size() < pieceSize) {
        int c = NextByte(file, budget);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            const int next = NextByte(file, budget);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
                ++budget;  // given back: it is read again
            }
        }
        piece.push_back(static_cast<char>(c));
        if (c == '\n') {
            break;
        }
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    return piece;
}

std::optional<std::string> FindSettingValue(std::FILE* file, std::string_view section,
                                            std::string_view key, std::size_t pieceSize,
                                            std::size_t maxBytes) {
    bool inSection = false;
    std::size_t budget = maxBytes;
    while (std::optional<std::string> piece = ReadLinePiece(file, pieceSize, budget)) {
        // The piece is examined as a zero-terminated text would be.
        const std::string_view line(piece->c_str());
        if (IsCommentLine(line)) {
            continue;
        }
        if (!inSection) {
            if (IsSectionHeader(line)) {
                inSection = SectionNameOf(line) == section;
            }
            continue;
        }
        if (IsSectionHeader(line)) {
            return std::nullopt;  // only the section's first occurrence is searched
        }
        const KeyLine keyLine = SplitKeyLine(line);
        if (!keyLine.key.empty() && keyLine.key == key) {
            if (!keyLine.value) {
                return std::nullopt;
            }
            return std::string(*keyLine.value);
        }
    }
    return std::nullopt;
}

}  // namespace settings
