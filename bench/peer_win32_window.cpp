// The peer for the Windows build's start-up time and memory: the tool's main window as it first
// shows with nothing connected, written straight with the Win32 API — the same top-level window,
// the same 27 child controls (classes, styles, places, sizes, starting texts, fonts), the labels
// painted by the window itself, version 6 of the common controls through the tool's manifest —
// and none of the tool's own work around it: no settings, no run log, no service library, no
// platform layer. What the tool takes beyond this is the tool's; what this takes beyond the bare
// window is what any Win32 program with this window pays.
//
//   corvane_peer_win32_window.exe
//
// Ends when its window is closed or destroyed, or when the process is ended from outside.
// A measuring stick, not product code: the window is one data table in this file, and it has to
// follow the tool's window by hand (bench/compare-win32-first-sight.sh checks that it does).
#include <windows.h>

#include <commctrl.h>

#include <cmath>

namespace {

// The form: fixed single border with title, system menu, minimise and close; client area
// 553 x 505 at 206, 111 (at 96 dots per inch).
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = 0;
constexpr int kLeft = 206;
constexpr int kTop = 111;
constexpr int kWidth = 553;
constexpr int kHeight = 505;
constexpr wchar_t kClassName[] = L"CorvanePeerWin32Window";
constexpr wchar_t kTitle[] = L"Corvane Sensors Tool";

// Fonts: face (nullptr: the system's default GUI face), em height in pixels at 96 dpi, bold,
// italic.
struct FontSpec {
    const wchar_t* face;
    int height;
    bool bold;
    bool italic;
};

enum Font { kWindowFont, kHeadingFont, kCaptionFont, kPlainArial, kFieldFont, kIndicatorFont,
            kCreditFont, kFontCount };

constexpr FontSpec kFonts[kFontCount] = {
    {nullptr, 11, false, false},   // the window's, the buttons' and the progress bar's
    {L"Arial", 16, true, true},    // headings
    {L"Arial", 12, true, false},   // captions and sensor values
    {L"Arial", 12, false, false},  // legends and identification values
    {nullptr, 12, false, false},   // fields
    {L"Arial", 21, false, false},  // the "Active" indicator
    {nullptr, 8, false, false},    // the credit line
};

// A colour of a label's or static text's text; kSystemText: the palette's text colour.
constexpr COLORREF kSystemText = CLR_INVALID;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLime = RGB(0, 255, 0);

// The labels the window paints itself, with their control ids in the tool's numbering (the ids
// are never given to a window: they only keep the numbering of the child controls below).
struct Label {
    int left;
    int top;
    const wchar_t* text;
    Font font;
    COLORREF color;
    bool visible;
};

constexpr Label kLabels[] = {
    {16, 440, L"Trying to connect to mobile with Boot-Strap-Loader", kHeadingFont, kBlack, false},
    {16, 120, L"Sensors", kHeadingFont, kBlack, true},
    {16, 144, L"VBattMiddle", kPlainArial, kBlack, true},
    {96, 144, L"VBattMax", kPlainArial, kBlack, true},
    {168, 144, L"VBattMin", kPlainArial, kBlack, true},
    {232, 144, L"BattTemp", kPlainArial, kBlack, true},
    {304, 144, L"EnvTemp", kPlainArial, kBlack, true},
    {384, 144, L"VCXOTemp", kPlainArial, kBlack, true},
    {472, 152, L"Active", kIndicatorFont, kLime, false},
    {16, 200, L"Eelite BlockId=67", kHeadingFont, kBlack, true},
    {112, 328, L"000A:", kCaptionFont, kBlack, true},
    {16, 328, L"0008:", kCaptionFont, kBlack, true},
    {16, 256, L"0000:", kCaptionFont, kBlack, true},
    {112, 256, L"0002:", kCaptionFont, kBlack, true},
    {240, 256, L"0004:", kCaptionFont, kBlack, true},
    {336, 256, L"0006:", kCaptionFont, kBlack, true},
    {336, 328, L"000E:", kCaptionFont, kBlack, true},
    {240, 328, L"000C:", kCaptionFont, kBlack, true},
    {112, 400, L"0012:", kCaptionFont, kBlack, true},
    {16, 400, L"0010:", kCaptionFont, kBlack, true},
    {72, 376, L"VCXOTemp Data", kPlainArial, kBlack, true},
    {72, 304, L"BattTemp Data", kPlainArial, kBlack, true},
    {304, 304, L"EnvTemp Data", kPlainArial, kBlack, true},
    {304, 232, L"BattMax Data", kPlainArial, kBlack, true},
    {80, 232, L"BattMin Data", kPlainArial, kBlack, true},
    {16, 24, L"MobileInformation", kHeadingFont, kBlack, true},
    {16, 48, L"FlashSerialNumber:", kCaptionFont, kBlack, true},
    {216, 48, L"MobileSWVersion:", kCaptionFont, kBlack, true},
    {16, 72, L"LanguageGroup:", kCaptionFont, kBlack, true},
    {216, 72, L"ProductName:", kCaptionFont, kBlack, true},
    {16, 96, L"MobileHWId:", kCaptionFont, kBlack, true},
    {456, 488, L"Corvane Tool 1.0", kCreditFont, kSystemText, true},
};

enum Kind { kButton, kEdit, kProgress, kStatic };

// The child controls, in tab order, which is also their z-order (each new child goes below its
// siblings). id: the tool's control id (100 + the component's place in its table). Static texts
// size themselves to their text, at least `height` high.
struct Child {
    Kind kind;
    int id;
    int left;
    int top;
    int width;
    int height;
    const wchar_t* text;
    Font font;
    bool enabled;
    bool visible;
};

constexpr Child kChildren[] = {
    {kButton, 107, 464, 24, 75, 25, L"&Read File", kWindowFont, true, true},
    {kButton, 106, 464, 80, 75, 25, L"&Write File", kWindowFont, true, true},
    {kButton, 102, 464, 216, 75, 25, L"&Read Phone", kWindowFont, false, true},
    {kButton, 105, 464, 272, 75, 25, L"&Write Phone", kWindowFont, false, true},
    {kButton, 103, 464, 400, 75, 25, L"&Exit", kWindowFont, true, true},
    {kEdit, 122, 56, 256, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 123, 152, 256, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 124, 280, 256, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 125, 376, 256, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 126, 56, 328, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 127, 152, 328, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 128, 280, 328, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 130, 376, 328, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 132, 56, 400, 49, 21, L"0", kFieldFont, true, true},
    {kEdit, 134, 152, 400, 49, 21, L"0", kFieldFont, true, true},
    {kProgress, 101, 16, 472, 521, 13, L"", kWindowFont, true, false},
    {kStatic, 146, 328, 48, 0, 19, L"--", kPlainArial, true, true},
    {kStatic, 147, 328, 72, 0, 19, L"--", kPlainArial, true, true},
    {kStatic, 148, 136, 72, 0, 19, L"--", kPlainArial, true, true},
    {kStatic, 149, 136, 48, 0, 19, L"--", kPlainArial, true, true},
    {kStatic, 150, 136, 96, 0, 19, L"--", kPlainArial, true, true},
    {kStatic, 152, 16, 160, 0, 19, L"--", kCaptionFont, true, true},
    {kStatic, 153, 96, 160, 0, 19, L"--", kCaptionFont, true, true},
    {kStatic, 154, 168, 160, 0, 19, L"--", kCaptionFont, true, true},
    {kStatic, 155, 232, 160, 0, 19, L"--", kCaptionFont, true, true},
    {kStatic, 156, 304, 160, 0, 19, L"--", kCaptionFont, true, true},
    {kStatic, 157, 384, 160, 0, 19, L"--", kCaptionFont, true, true},
};

constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
constexpr int kChildCount = sizeof kChildren / sizeof kChildren[0];
constexpr int kLabelCount = sizeof kLabels / sizeof kLabels[0];

// User-interface thread only.
int dpi = 96;
HFONT fonts[kFontCount];
RECT labelAreas[kLabelCount];
HWND children[kChildCount];
COLORREF face;
COLORREF text;
COLORREF field;
COLORREF fieldText;
HBRUSH faceBrush;
HBRUSH fieldBrush;
HWND lastFocus;

int Scale(int length) {
    return MulDiv(length, dpi, 96);
}

// The desktop's button face and window text as long as black headings and the text stay
// readable on them (contrast 7:1); otherwise a light palette of fixed colours.
double Luminance(COLORREF color) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(color)) + 0.7152 * linear(GetGValue(color)) +
           0.0722 * linear(GetBValue(color));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (la > lb ? la + 0.05 : lb + 0.05) / (la > lb ? lb + 0.05 : la + 0.05);
}

void ChoosePalette() {
    const COLORREF systemFace = GetSysColor(COLOR_BTNFACE);
    const COLORREF systemText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF white = RGB(255, 255, 255);
    if (Contrast(kBlack, systemFace) >= 7.0 && Contrast(systemText, systemFace) >= 7.0 &&
        Contrast(systemText, white) >= 7.0) {
        face = systemFace;
        text = systemText;
        field = white;
        fieldText = systemText;
    } else {
        face = RGB(240, 240, 240);
        text = kBlack;
        field = white;
        fieldText = kBlack;
    }
}

void CreateFonts() {
    LOGFONTW gui{};
    const bool haveGui = GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui) != 0;
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONTW font{};
        font.lfHeight = -Scale(kFonts[i].height);
        font.lfWeight = kFonts[i].bold ? FW_BOLD : FW_NORMAL;
        font.lfItalic = kFonts[i].italic ? TRUE : FALSE;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = OUT_TT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        const wchar_t* faceName =
            kFonts[i].face != nullptr ? kFonts[i].face : (haveGui ? gui.lfFaceName : L"MS Shell Dlg");
        lstrcpynW(font.lfFaceName, faceName, LF_FACESIZE);
        fonts[i] = CreateFontIndirectW(&font);
        if (fonts[i] == nullptr) {
            fonts[i] = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        }
    }
}

// The size of a single line of text: its drawn width and the font's full height.
SIZE Measure(HDC dc, Font font, const wchar_t* caption) {
    HGDIOBJ old = SelectObject(dc, fonts[font]);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT area{0, 0, 0, 0};
    if (*caption != L'\0') {
        DrawTextW(dc, caption, -1, &area, kTextFormat | DT_CALCRECT);
    }
    SelectObject(dc, old);
    return SIZE{area.right - area.left, metrics.tmHeight};
}

// Labels take their text's size; an italic one leans past its last advance, so the painted area
// reaches a quarter of its height further.
void PlaceLabels(HDC dc) {
    for (int i = 0; i < kLabelCount; ++i) {
        const SIZE size = Measure(dc, kLabels[i].font, kLabels[i].text);
        const int left = Scale(kLabels[i].left);
        const int top = Scale(kLabels[i].top);
        labelAreas[i] = RECT{left, top, left + size.cx + size.cy / 4 + 1, top + size.cy};
    }
}

void PaintLabels(HDC dc, const RECT& dirty) {
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = nullptr;
    for (int i = 0; i < kLabelCount; ++i) {
        RECT overlap;
        if (!kLabels[i].visible || !IntersectRect(&overlap, &labelAreas[i], &dirty)) {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, fonts[kLabels[i].font]);
        if (previous == nullptr) {
            previous = old;
        }
        SetTextColor(dc, kLabels[i].color == kSystemText ? text : kLabels[i].color);
        RECT area = labelAreas[i];
        DrawTextW(dc, kLabels[i].text, -1, &area, kTextFormat);
    }
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
}

bool CreateChildren(HWND window, HDC dc) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int i = 0; i < kChildCount; ++i) {
        const Child& child = kChildren[i];
        const wchar_t* windowClass = L"STATIC";
        DWORD style = WS_CHILD;
        DWORD exStyle = 0;
        int width = Scale(child.width);
        int height = Scale(child.height);
        switch (child.kind) {
            case kButton:
                windowClass = L"BUTTON";
                style |= WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
                break;
            case kEdit:
                windowClass = L"EDIT";
                style |= WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | ES_LEFT;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case kProgress:
                windowClass = PROGRESS_CLASSW;
                break;
            case kStatic: {
                style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
                const SIZE size = Measure(dc, child.font, child.text);
                width = size.cx;
                height = size.cy > height ? size.cy : height;
                break;
            }
        }
        if (child.visible) {
            style |= WS_VISIBLE;
        }
        if (!child.enabled) {
            style |= WS_DISABLED;
        }
        HWND handle = CreateWindowExW(exStyle, windowClass, child.text, style, Scale(child.left),
                                      Scale(child.top), width, height, window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)),
                                      instance, nullptr);
        if (handle == nullptr) {
            return false;
        }
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[child.font]), FALSE);
        if (child.kind == kEdit) {
            SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
        } else if (child.kind == kProgress) {
            SendMessageW(handle, PBM_SETRANGE32, 0, 60);
            SendMessageW(handle, PBM_SETSTEP, 1, 0);
            SendMessageW(handle, PBM_SETPOS, 0, 0);
        }
        children[i] = handle;
    }
    return true;
}

const Child* ChildOf(HWND handle) {
    for (int i = 0; i < kChildCount; ++i) {
        if (children[i] == handle) {
            return &kChildren[i];
        }
    }
    return nullptr;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, faceBrush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintLabels(dc, paint.rcPaint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const Child* child = ChildOf(reinterpret_cast<HWND>(lParam));
            if (message == WM_CTLCOLOREDIT || (child != nullptr && child->kind == kEdit)) {
                SetTextColor(dc, fieldText);
                SetBkColor(dc, field);
                return reinterpret_cast<LRESULT>(fieldBrush);
            }
            SetTextColor(dc, text);
            SetBkColor(dc, face);
            return reinterpret_cast<LRESULT>(faceBrush);
        }
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(faceBrush);
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) {
                    lastFocus = focus;
                }
            } else if (!IsIconic(window)) {
                HWND target = lastFocus;
                if (target == nullptr || !IsWindow(target) || !IsWindowEnabled(target) ||
                    !IsWindowVisible(target)) {
                    target = GetNextDlgTabItem(window, nullptr, FALSE);
                }
                if (target != nullptr) {
                    SetFocus(target);
                }
            }
            return 0;
        case WM_SETFOCUS:
            if (HWND target = lastFocus != nullptr && IsWindow(lastFocus)
                                  ? lastFocus
                                  : GetNextDlgTabItem(window, nullptr, FALSE)) {
                SetFocus(target);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Version 6 of the common controls, which the manifest asks for, as the tool starts them.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }

    HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
        const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
        dpi = screenDpi > 0 ? screenDpi : 96;
    }
    ChoosePalette();
    faceBrush = CreateSolidBrush(face);
    fieldBrush = CreateSolidBrush(field);
    CreateFonts();

    RECT outer{0, 0, Scale(kWidth), Scale(kHeight)};
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
    HWND window = CreateWindowExW(kFormExStyle, kClassName, kTitle, kFormStyle, Scale(kLeft),
                                  Scale(kTop), outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[kWindowFont]), FALSE);
    PlaceLabels(screen);
    const bool made = CreateChildren(window, screen);
    ReleaseDC(nullptr, screen);
    if (!made) {
        return 1;
    }

    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(window, focus)) {
        if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) {
            SetFocus(first);
        }
    }
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
