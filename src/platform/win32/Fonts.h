// Fonts of the window at the screen's resolution.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Types.h"

struct HFONT__;
struct HDC__;

namespace platform::win32 {

using FontHandle = HFONT__*;

// The screen's resolution in dots per inch (96 is 100 %). Thread: any.
int ScreenDpi();

// A length given at 96 dots per inch, at `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int length, int dpi);

// The face of the system's default GUI font, which "Default" (or an empty face) stands for.
std::wstring DefaultGuiFace();

// The fonts one form uses, made once per description and deleted with the cache. A height is
// the character height (lfHeight = -height) at 96 dots per inch, scaled to the cache's dpi.
// Thread: user-interface thread.
class FontCache {
  public:
    explicit FontCache(int dpi) : dpi_(dpi) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Never null: a font the system cannot make falls back to the default GUI font.
    FontHandle Get(const TFontSpec& wanted);

    // A memory device context like the screen's, for measuring texts in these fonts; owned by
    // the cache. Null when the system cannot make one.
    HDC__* MeasuringContext();

  private:
    using Key = std::tuple<std::string, int, bool, bool>;
    int dpi_;
    std::map<Key, FontHandle> fonts_;
    // Made on the first measurement and kept: a screen device context taken and given back per
    // text costs a round trip to the window system each time, and the form measures every label
    // and static text it shows.
    HDC__* measuring_ = nullptr;
};

}  // namespace platform::win32
