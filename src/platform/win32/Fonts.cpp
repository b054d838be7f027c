#include "platform/win32/Fonts.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform::win32 {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

int ScaleToDpi(int length, int dpi) {
    return MulDiv(length, dpi, 96);
}

std::wstring DefaultGuiFace() {
    LOGFONTW font{};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) {
        return L"MS Shell Dlg";
    }
    return font.lfFaceName;
}

FontCache::~FontCache() {
    if (measuring_ != nullptr) {
        DeleteDC(measuring_);
    }
    for (auto& [key, font] : fonts_) {
        DeleteObject(font);
    }
}

HDC FontCache::MeasuringContext() {
    if (measuring_ == nullptr) {
        measuring_ = CreateCompatibleDC(nullptr);
    }
    return measuring_;
}

FontHandle FontCache::Get(const TFontSpec& wanted) {
    const Key key{wanted.face, wanted.height, wanted.bold, wanted.italic};
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    LOGFONTW font{};
    font.lfHeight = wanted.height > 0 ? -ScaleToDpi(wanted.height, dpi_) : 0;
    font.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = wanted.italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    const std::wstring face =
        wanted.face.empty() || wanted.face == "Default" ? DefaultGuiFace() : Widen(wanted.face);
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    if (handle == nullptr) {
        handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        return handle;  // a stock object: never cached, never deleted
    }
    fonts_.emplace(key, handle);
    return handle;
}

}  // namespace platform::win32
