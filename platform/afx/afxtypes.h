// Basic types, identifiers and flags of the application framework. The
// values are the ones the program's resources and handlers are written
// against (command ids, control ids, message-box flags and answers,
// notification codes), so they are kept as plain integers.
#pragma once

#include <cstdint>

// Gives the framework its integer aliases, small value structs and numeric ids, through which
// windows, messages and commands refer to each other. Window handles are plain QWidget pointers,
// so a forward declaration is enough and no Qt header is pulled in. Several constants are bit
// groups meant to be joined with | and taken apart with a mask, while others are plain numbers
// that must be compared whole. The same number can occur in different groups, so a value has a
// meaning only together with the group it belongs to.
class QWidget;

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using COLORREF = DWORD;
// A window handle is the widget that stands for the window.
using HWND = QWidget*;

#ifndef TRUE
// BOOL is an int, so test it for zero or nonzero; a nonzero value other than 1 is true but does
// not equal TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Red goes into the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each part keeps just its low
// eight bits, so 256 wraps to 0 and is not limited to 255.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
// The mask matters here too: it drops bits 24 to 31, so a value with something in its top byte
// still gives 0 to 255.
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

struct CPoint {
    long x = 0;
    long y = 0;
};
struct CSize {
    long cx = 0;
    long cy = 0;
};
// The right and bottom edges lie just outside the rectangle: left 10 and right 30 make a width of
// 20. Nothing orders the edges, so swapped ones give a negative width or height.
struct CRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
};

// ---------------------------------------------------------------------------
// Dialog answers and message-box flags

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// Shared by controls that no code looks up, so it does not identify a single control. Converted to
// UINT it becomes 0xFFFFFFFF.
inline constexpr int IDC_STATIC = -1;

// The button sets are numbers in the low four bits, not single flags: MB_OKCANCEL | MB_YESNO would
// give 5, which is MB_RETRYCANCEL. Pass one of them and compare after masking with MB_TYPEMASK.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
// Holds the bits of both MB_ICONHAND and MB_ICONQUESTION, so an icon must be compared whole after
// MB_ICONMASK; testing one bit would take a warning for an error.
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
// Example of taking a style apart: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124, and the
// type, icon and default-button masks give 0x4, 0x20 and 0x100. A result of 0 here means the first
// button.
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_APPLMODAL = 0x0;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// ---------------------------------------------------------------------------
// Window styles and show commands (only those the program passes)

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits wide, so a test has to compare the masked style with the whole value; a nonzero result
// alone may come from one of the bits.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. WS_OVERLAPPED is zero and adds nothing, so it cannot be tested for with &.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Has the same value as CBRS_ALIGN_BOTTOM, so frame styles and control-bar styles must not be
// mixed in one word.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Show commands are plain numbers, one per call, and are not joined with |.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Control-bar styles
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// The four alignment bits together; usable as a mask to find the side a bar is docked to.
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;

// ---------------------------------------------------------------------------
// Messages seen by PreTranslateMessage

inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// A key pressed while Alt is held arrives under this code and not as WM_KEYDOWN, so a handler for
// such shortcuts has to look for both.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
// Presses on the title bar and borders carry their own codes, so code that reacts to a press
// anywhere must check these as well as the client-area ones.
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_HELP = 0x0053;

// CWinApp::PreTranslateMessage starts its walk at hwnd; with a null hwnd no window is asked and
// the message goes on unhandled.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;  // key code for key messages, button state for the mouse
    LPARAM lParam = 0;
};

// ---------------------------------------------------------------------------
// Control notifications (command style: code in the high word)

inline constexpr UINT BN_CLICKED = 0;
// Button and combo-box codes overlap: 5 is also CBN_EDITCHANGE, and 7 is both BN_KILLFOCUS and
// CBN_DROPDOWN. A handler must know the kind of control before it reads the code.
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;

// Control notifications (notify style, with a header)
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;
inline constexpr int NM_SETFOCUS = -7;
inline constexpr int NM_KILLFOCUS = -8;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_COLUMNCLICK = -108;
inline constexpr int DTN_DATETIMECHANGE = -759;

// The code is signed because the notify-style codes are negative, unlike the command-style ones
// above.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    int code = 0;
};

// ---------------------------------------------------------------------------
// Framework command ids

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
// Sixteen ids in a row, 0xE110 to 0xE11F. CWinApp subtracts the first to get a list index and
// limits the list to this range; it cannot grow upwards, as 0xE120 is ID_EDIT_CLEAR.
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_EDIT_CLEAR = 0xE120;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_USING = 0xE144;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
// Window-list entries of the Window menu.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Framework strings
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
// The framework's own data-exchange messages.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_DATETIME = 0xF113;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF114;
inline constexpr UINT AFX_IDS_RECENT_FILE_NONE = 0xF115;
inline constexpr UINT AFX_IDS_UNTITLED = 0xF116;

// Command-routing codes
inline constexpr int CN_COMMAND = 0;
// Negative, so it cannot be mistaken for a control's command code, which is read from an unsigned
// high word; CN_COMMAND shares its 0 with BN_CLICKED.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
