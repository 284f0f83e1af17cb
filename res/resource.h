// Resource numbers of the program: templates, menus, bitmaps, icons, control
// ids, command ids and strings. The numbers are the ones the handlers and
// the string table are written against.
#pragma once

#include "platform/afx/afxtypes.h"

// ---------------------------------------------------------------------------
// Frames, menus, accelerators, toolbar and icons

inline constexpr UINT IDR_MAINFRAME = 128;       // main frame menu, accelerators, toolbar, application icon
// One number serves a menu, a string and an icon because each kind of resource is looked up on its
// own. In the same way 128 is both IDR_MAINFRAME and IDS_APP_TITLE, and 100 is both IDD_ABOUTBOX
// and IDP_OLE_INIT_FAILED. Within one kind a number must stay unique, so 129 is taken among the
// strings too, although no IDS_ name shows it.
inline constexpr UINT IDR_PLANTYPE = 129;        // board window menu, document string, document icon
inline constexpr UINT IDR_TIMEBLOCK_MENU = 200;  // context menu of a time block
inline constexpr UINT IDR_RESOURCE_MENU = 201;   // context menu of a row

// ---------------------------------------------------------------------------
// Dialog templates

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_DORVANE_FORM = 101;  // the board window's form
inline constexpr UINT IDD_PROGRESS = 102;
// The four Properties pages share no run of numbers (104, 132, 190, 191), so code that needs all
// of them has to name each one.
inline constexpr UINT IDD_VIEW_PROPERTIES = 104;       // Properties sheet: "Display"
inline constexpr UINT IDD_SELECTION_PROPERTIES = 132;  // Properties sheet: "Selection"
inline constexpr UINT IDD_SYSTEM_PROPERTIES = 190;     // Properties sheet: "General"
inline constexpr UINT IDD_COLOR_PROPERTIES = 191;      // Properties sheet: "Colors"
inline constexpr UINT IDD_RELEASE_ORDERS = 141;
// The list dialog is 141 and the dialog for one order 143; the 142 between them is the bitmap
// IDB_RELEASE_ROW. The activity pair further down is 227 and 228, so no fixed step leads from a
// list to its single dialog.
inline constexpr UINT IDD_RELEASE_ORDER = 143;
inline constexpr UINT IDD_LEGEND = 199;
inline constexpr UINT IDD_LOGIN = 205;
inline constexpr UINT IDD_CHANGE_COMPANY = 219;
inline constexpr UINT IDD_NEW_SETTING = 220;
inline constexpr UINT IDD_SELECT_SETTING = 222;
inline constexpr UINT IDD_CONNECT = 226;
// Pages of the detail sheets
inline constexpr UINT IDD_ORDER_GENERAL = 174;
inline constexpr UINT IDD_ORDER_TIMES = 175;
inline constexpr UINT IDD_ORDER_SALES = 176;
inline constexpr UINT IDD_ORDER_EXTERN = 177;
inline constexpr UINT IDD_ORDER_INVOICING = 178;
inline constexpr UINT IDD_ORDER_FINANCIALS = 179;
// The pages are grouped by sheet, not sorted by number. The runs 165 to 168, 169 to 173 and 174 to
// 179 adjoin without a gap, so a further page for the planned or activity sheet cannot take the
// next number of its run: 169 and 174 are already in use.
inline constexpr UINT IDD_ACTIVITY_GENERAL = 169;
inline constexpr UINT IDD_ACTIVITY_TIMES = 170;
inline constexpr UINT IDD_ACTIVITY_REQUIREMENTS = 171;
inline constexpr UINT IDD_ACTIVITY_ACTUALS = 172;
inline constexpr UINT IDD_ACTIVITY_CALL = 173;
inline constexpr UINT IDD_PLANNED_GENERAL = 165;
inline constexpr UINT IDD_PLANNED_PLANNING = 166;
inline constexpr UINT IDD_PLANNED_EXECUTION = 167;
inline constexpr UINT IDD_PLANNED_SUBCONTRACTING = 168;
inline constexpr UINT IDD_CONFIG_GENERAL = 152;
// 154 stands before 153, so counting up from IDD_CONFIG_GENERAL does not give the pages in the
// order listed here.
inline constexpr UINT IDD_CONFIG_SERVICE_DATA = 154;
inline constexpr UINT IDD_CONFIG_LOCATION = 153;
inline constexpr UINT IDD_ENGINEER = 155;
inline constexpr UINT IDD_ENGINEER_SKILLS = 156;
inline constexpr UINT IDD_RELEASE_ACTIVITIES = 227;
inline constexpr UINT IDD_RELEASE_ACTIVITY = 228;

// ---------------------------------------------------------------------------
// Bitmaps

inline constexpr UINT IDB_SPLASH = 105;
// Samples of the six hatch patterns, in the order of the hatch rows 1 to 6.
inline constexpr UINT IDB_HATCH_HORIZONTAL = 184;
// The six samples are consecutive, so a hatch row's bitmap is 183 plus the row: row 2 gives 185 -
// 1 + 1, which is this 185, and row 5 gives 188, the cross. Inserting or reordering a sample
// breaks that relation.
inline constexpr UINT IDB_HATCH_VERTICAL = 185;
inline constexpr UINT IDB_HATCH_UPWARDS = 186;
inline constexpr UINT IDB_HATCH_DOWNWARDS = 187;
inline constexpr UINT IDB_HATCH_CROSS = 188;
inline constexpr UINT IDB_HATCH_DIAGONAL_CROSS = 189;
inline constexpr UINT IDB_RELEASE_ROW = 142;  // row icon of the release lists, 19 by 16
// Red, yellow and green keep the order of the priority icons, eight numbers lower: the yellow bar
// is 195 and the yellow icon 203.
inline constexpr UINT IDB_BAR_RED = 194;
inline constexpr UINT IDB_BAR_YELLOW = 195;
inline constexpr UINT IDB_BAR_GREEN = 196;
inline constexpr UINT IDB_MARKER_RIGHT = 211;
inline constexpr UINT IDB_MARKER_LEFT = 212;
inline constexpr UINT IDB_MARKER_NOTCHED = 213;
inline constexpr UINT IDB_MARKER_TRIANGLE = 214;
inline constexpr UINT IDB_MARKER_POINTED = 215;

// Icons of the three priorities (red high, yellow medium, green low), 8 by 8.
inline constexpr UINT IDI_PRIORITY_RED = 202;
inline constexpr UINT IDI_PRIORITY_YELLOW = 203;
inline constexpr UINT IDI_PRIORITY_GREEN = 204;

// ---------------------------------------------------------------------------
// Controls

// Login dialog
inline constexpr int IDC_LOGIN_HOST = 1002;
// Control numbers are unique only within one dialog, because a control is looked up through the
// window that holds it. 1002 is the host box here, the code box of the new-setting dialog and the
// title on the board form. A number used on the wrong dialog can therefore find a different
// control instead of failing. Controls are int where commands and templates are UINT, so comparing
// the two kinds mixes signed and unsigned.
inline constexpr int IDC_LOGIN_RUNTIME = 1039;
inline constexpr int IDC_LOGIN_USERNAME = 1379;
inline constexpr int IDC_LOGIN_COMPANY = 1382;
inline constexpr int IDC_LOGIN_ENVIRONMENT = 1402;
inline constexpr int IDC_LOGIN_PASSWORD = 1403;
// Select-setting dialog
inline constexpr int IDC_SELECT_SETTING = 1001;
inline constexpr int IDC_SELECT_DESCRIPTION = 1135;
inline constexpr int IDC_SELECT_NEW = 1388;
// New-setting dialog
inline constexpr int IDC_NEW_CODE = 1002;
// The select-setting dialog uses 1135 for its description as well, but its code box is 1001 and
// not 1002, so the two dialogs cannot share one set of constants.
inline constexpr int IDC_NEW_DESCRIPTION = 1135;
// Change-company dialog
inline constexpr int IDC_CHANGE_COMPANY = 1002;
inline constexpr int IDC_CHANGE_COMPANY_TEXT = 1381;
// The board window's form
inline constexpr int IDC_VIEW_BOARD = 1000;
inline constexpr int IDC_VIEW_SERVICE_CENTER = 1001;
inline constexpr int IDC_VIEW_TITLE = 1002;
inline constexpr int IDC_VIEW_SERVICE_CENTER_DESC = 1038;
inline constexpr int IDC_VIEW_SERVICE_AREA = 1074;
inline constexpr int IDC_VIEW_SERVICE_AREA_DESC = 1075;
inline constexpr int IDC_VIEW_NAME = 1395;
inline constexpr int IDC_VIEW_ADDRESS = 1396;
inline constexpr int IDC_VIEW_CITY = 1397;
inline constexpr int IDC_VIEW_STATUS = 1398;
inline constexpr int IDC_VIEW_DESCRIPTION = 1399;
inline constexpr int IDC_VIEW_RESOURCE = 1400;
// Properties sheet, page "General"
inline constexpr int IDC_SYSTEM_SETTING = 1001;
inline constexpr int IDC_SYSTEM_DESCRIPTION = 1381;
inline constexpr int IDC_SYSTEM_NEW = 1383;
inline constexpr int IDC_SYSTEM_DELETE = 1385;
// Properties sheet, page "Display"
inline constexpr int IDC_DISPLAY_DATA_VIEW = 1001;
inline constexpr int IDC_DISPLAY_TIME_VIEW = 1130;
inline constexpr int IDC_DISPLAY_SCHEME_STATUS = 1428;
inline constexpr int IDC_DISPLAY_SCHEME_PRIORITY = 1429;
inline constexpr int IDC_DISPLAY_BACKGROUND_COLOR = 1431;
inline constexpr int IDC_DISPLAY_STATUS_COLOR = 1433;
inline constexpr int IDC_DISPLAY_STATUS = 1434;
inline constexpr int IDC_DISPLAY_BACKGROUND = 1435;
// Dates and times are separate boxes, so one moment takes two numbers: an even one for the date
// and the next odd one for the time. The pattern runs without a gap through four dialogs: 1444 to
// 1447 for Release Order, 1448 to 1451 for Release Activity, 1452 to 1455 for "Selection" and 1456
// to 1461 here.
inline constexpr int IDC_DISPLAY_BEGIN_DATE = 1456;
inline constexpr int IDC_DISPLAY_BEGIN_TIME = 1457;
inline constexpr int IDC_DISPLAY_END_DATE = 1458;
inline constexpr int IDC_DISPLAY_END_TIME = 1459;
inline constexpr int IDC_DISPLAY_VIEW_DATE = 1460;
inline constexpr int IDC_DISPLAY_VIEW_TIME = 1461;
// Properties sheet, page "Colors"
inline constexpr int IDC_COLOR_VERTICAL = 1344;
// These numbers do not follow the hatch rows. In the order of the IDB_HATCH_ samples the controls
// are 1367, 1344, 1346, 1345, 1348 and 1347, so a row has to be mapped to its control by a table
// or a switch; adding the row to a base number would swap upwards with downwards and cross with
// diagonal cross.
inline constexpr int IDC_COLOR_DOWNWARDS_HATCH = 1345;
inline constexpr int IDC_COLOR_UPWARDS_HATCH = 1346;
inline constexpr int IDC_COLOR_DIAGONAL_CROSS_HATCH = 1347;
inline constexpr int IDC_COLOR_CROSS_HATCH = 1348;
inline constexpr int IDC_COLOR_CLEAR = 1361;
inline constexpr int IDC_COLOR_UNDO = 1362;
inline constexpr int IDC_COLOR_HORIZONTAL = 1367;
// The three icon controls keep the order red, yellow, green of IDI_PRIORITY_RED to
// IDI_PRIORITY_GREEN, so here an offset from the first works for both: offset 2 is green, 1375 and
// 204.
inline constexpr int IDC_COLOR_ICON_RED = 1373;
inline constexpr int IDC_COLOR_ICON_YELLOW = 1374;
inline constexpr int IDC_COLOR_ICON_GREEN = 1375;
inline constexpr int IDC_COLOR_PRIORITY_LIST = 1377;
// Properties sheet, page "Selection"
inline constexpr int IDC_SEL_EMPLOYEE_FROM = 1001;
// The eight order statuses are consecutive, 1004 to 1011. 1012 has no name and 1013 is the service
// center, so a loop over the status boxes must end at IDC_SEL_ORDER_BLOCKED.
inline constexpr int IDC_SEL_ORDER_FREE = 1004;
inline constexpr int IDC_SEL_ORDER_PLANNED = 1005;
inline constexpr int IDC_SEL_ORDER_RELEASED = 1006;
inline constexpr int IDC_SEL_ORDER_COMPLETED = 1007;
inline constexpr int IDC_SEL_ORDER_COSTED = 1008;
inline constexpr int IDC_SEL_ORDER_CLOSED = 1009;
inline constexpr int IDC_SEL_ORDER_CANCELED = 1010;
inline constexpr int IDC_SEL_ORDER_BLOCKED = 1011;
inline constexpr int IDC_SEL_SERVICE_CENTER = 1013;
inline constexpr int IDC_SEL_EMPLOYEE_TO = 1023;
inline constexpr int IDC_SEL_SERVICE_AREA = 1025;
// The upper end of the configuration range has the lower number, and 1069 between the two ends
// belongs to the service center's description. Never treat 1068 to 1070 as one range.
inline constexpr int IDC_SEL_CONFIGURATION_TO = 1068;
inline constexpr int IDC_SEL_CENTER_DESCRIPTION = 1069;
inline constexpr int IDC_SEL_CONFIGURATION_FROM = 1070;
inline constexpr int IDC_SEL_AREA_DESCRIPTION = 1073;
// The planned activities have three states of their own, which do not line up with the order
// statuses: the second box is "released" here (1358) but "planned" among the orders (1005).
inline constexpr int IDC_SEL_PLANNED_FREE = 1357;
inline constexpr int IDC_SEL_PLANNED_RELEASED = 1358;
inline constexpr int IDC_SEL_PLANNED_FINAL = 1359;
inline constexpr int IDC_SEL_FROM_DATE = 1452;
inline constexpr int IDC_SEL_FROM_TIME = 1453;
inline constexpr int IDC_SEL_TO_DATE = 1454;
inline constexpr int IDC_SEL_TO_TIME = 1455;
// Progress dialog
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_PERCENT = 1004;
inline constexpr int IDC_PROGRESS_MESSAGE = 1005;
// Detail sheets: the skills list of the engineer sheet (the boxes of every
// page are in the page tables of the dialogs)
inline constexpr int IDC_SKILLS_LIST = 1125;
// Release lists
inline constexpr int IDC_RELEASE_ORDER_LIST = 1042;
inline constexpr int IDC_RELEASE_ACTIVITY_LIST = 1439;
// Release Order dialog
inline constexpr int IDC_RELORDER_EMPLOYEE = 1001;
inline constexpr int IDC_RELORDER_EMPLOYEE_NAME = 1002;
inline constexpr int IDC_RELORDER_STATUS = 1045;
inline constexpr int IDC_RELORDER_NUMBER = 1048;
inline constexpr int IDC_RELORDER_START_DATE = 1444;
inline constexpr int IDC_RELORDER_START_TIME = 1445;
inline constexpr int IDC_RELORDER_FINISH_DATE = 1446;
inline constexpr int IDC_RELORDER_FINISH_TIME = 1447;
// Release Activity dialog
inline constexpr int IDC_RELACT_EMPLOYEE = 1001;
// 1001 is the employee in both release dialogs, but 1002 is the employee's name in Release Order
// and the order number here, where the name is 1463. Code shared by the two dialogs must take
// these numbers as parameters.
inline constexpr int IDC_RELACT_ORDER_NUMBER = 1002;
inline constexpr int IDC_RELACT_STATUS = 1427;
inline constexpr int IDC_RELACT_LINE = 1440;
inline constexpr int IDC_RELACT_START_DATE = 1448;
inline constexpr int IDC_RELACT_START_TIME = 1449;
inline constexpr int IDC_RELACT_FINISH_DATE = 1450;
inline constexpr int IDC_RELACT_FINISH_TIME = 1451;
inline constexpr int IDC_RELACT_EMPLOYEE_NAME = 1463;

// ---------------------------------------------------------------------------
// Commands of the board window (handled by its view)

inline constexpr UINT ID_FILE_RELOAD = 32771;
// Commands start above 32767, the top of a signed 16-bit value, where 32772 would turn into
// -32764. Keep them in UINT or another type at least as wide when they are stored or passed on.
inline constexpr UINT ID_FILE_PROPERTIES = 32772;
// The units run from the shortest to the longest without a gap, so the command minus 32773 is the
// unit's place: week gives 2, year gives 5.
inline constexpr UINT ID_TIMESCALE_HOUR = 32773;
inline constexpr UINT ID_TIMESCALE_DAY = 32774;
inline constexpr UINT ID_TIMESCALE_WEEK = 32775;
inline constexpr UINT ID_TIMESCALE_MONTH = 32776;
inline constexpr UINT ID_TIMESCALE_QUARTER = 32777;
inline constexpr UINT ID_TIMESCALE_YEAR = 32778;
inline constexpr UINT ID_RESOURCES_ORDERS_BY_EMPLOYEE = 32781;
// The ID_BUTTON_ commands for the units are numbers of their own and are not in order of length:
// day 32782, month 32784, quarter 32785, hour 32786, year 32787, week 32788, with 32783 unnamed.
// Arithmetic that suits the ID_TIMESCALE_ commands picks the wrong unit here, so each button has
// to be paired with its unit by name.
inline constexpr UINT ID_BUTTON_DAY = 32782;
inline constexpr UINT ID_BUTTON_MONTH = 32784;
inline constexpr UINT ID_BUTTON_QUARTER = 32785;
inline constexpr UINT ID_BUTTON_HOUR = 32786;
inline constexpr UINT ID_BUTTON_YEAR = 32787;
inline constexpr UINT ID_BUTTON_WEEK = 32788;
inline constexpr UINT ID_RESOURCES_RELEASE_ORDERS = 32789;
inline constexpr UINT ID_RESOURCES_ACTIVITIES_BY_EMPLOYEE = 32791;
inline constexpr UINT ID_WINDOW_GET_DEFAULTS = 32796;
inline constexpr UINT ID_WINDOW_SET_DEFAULTS = 32798;
inline constexpr UINT ID_RESOURCES_MAINTENANCE_PLANNING = 32799;
// This is a different number from ID_FILE_RELOAD, so a handler mapped to one is not reached by the
// other; both need an entry. The same holds for the two commands that reload the service centers,
// 32821 and 32822.
inline constexpr UINT ID_BUTTON_RELOAD = 32805;
inline constexpr UINT ID_RESOURCES_ORDERS_BY_CONFIGURATION = 32807;
inline constexpr UINT ID_VIEW_LEGEND = 32808;
inline constexpr UINT ID_TIMEBLOCK_INTERRUPT = 32811;
inline constexpr UINT ID_TIMEBLOCK_DETAILS = 32812;
// This row command lies between the time-block commands 32812 and 32814, so a range from interrupt
// to proceed would catch it as well.
inline constexpr UINT ID_RESOURCE_DETAILS = 32813;
inline constexpr UINT ID_TIMEBLOCK_PROCEED = 32814;
inline constexpr UINT ID_OPTIONS_CHANGE_COMPANY = 32815;
inline constexpr UINT ID_RESOURCES_RELEASE_ACTIVITIES = 32819;
inline constexpr UINT ID_BUTTON_RELOAD_SERVICE_CENTERS = 32821;
inline constexpr UINT ID_FILE_RELOAD_SERVICE_CENTERS = 32822;

// ---------------------------------------------------------------------------
// Strings

inline constexpr UINT IDP_OLE_INIT_FAILED = 100;
inline constexpr UINT IDS_PROGRESS_CAPTION = 103;  // "Loading data"
inline constexpr UINT IDS_APP_TITLE = 128;         // "dorvane"
inline constexpr UINT IDS_ALL_SERVICE_AREAS = 61446;
inline constexpr UINT IDS_ALL_SERVICE_CENTERS = 61447;
inline constexpr UINT IDS_NO_VRUNNER = 61448;
inline constexpr UINT IDS_NO_HOST = 61449;
inline constexpr UINT IDS_COMPANY_PANE = 61450;
inline constexpr UINT IDS_ERROR_CAPTION = 61451;
inline constexpr UINT IDS_SAVING_ORDER = 61452;
inline constexpr UINT IDS_CHECKING_ACTIVITY = 61453;
inline constexpr UINT IDS_CHECKING_ORDER = 61454;
inline constexpr UINT IDS_CHECKING_PLANNED_ACTIVITY = 61455;
inline constexpr UINT IDS_SAVING_ACTIVITY = 61456;
inline constexpr UINT IDS_SAVING_PLANNED_ACTIVITY = 61457;
inline constexpr UINT IDS_CONNECT_FAILED = 61458;
inline constexpr UINT IDS_RELEASE_ORDERS_CAPTION = 61459;  // "Release Orders: "
inline constexpr UINT IDS_CHECK_CALENDAR = 61460;
inline constexpr UINT IDS_CHECK_MATERIAL = 61461;
inline constexpr UINT IDS_CHECK_UTILIZATION = 61462;
inline constexpr UINT IDS_CHECK_SKILLS = 61463;
inline constexpr UINT IDS_RELEASING_ORDER = 61464;
inline constexpr UINT IDS_CHECK_BLOCKING = 61465;
// The numbers have gaps: 61466 to 61468 are unnamed. A string's number cannot be found by counting
// lines, and the string table has to use the same number as the constant.
inline constexpr UINT IDS_QUESTION_SUFFIX = 61469;
inline constexpr UINT IDS_UNKNOWN_ERROR = 61470;
inline constexpr UINT IDS_NO_USERNAME = 61471;
inline constexpr UINT IDS_NO_PASSWORD = 61472;
inline constexpr UINT IDS_NO_VRE = 61473;
inline constexpr UINT IDS_CHECK_LOCATION = 61474;
inline constexpr UINT IDS_CHECK_OBJECT_CALENDAR = 61475;
inline constexpr UINT IDS_RELEASE_ACTIVITIES_CAPTION = 61476;  // "Release Activities:"
inline constexpr UINT IDS_RUNNING_SRP = 61477;
inline constexpr UINT IDS_SEVERAL_ENGINEERS = 61478;
inline constexpr UINT IDS_NO_ORDER_EMPLOYEE = 61479;
inline constexpr UINT IDS_NO_ACTIVITY_EMPLOYEE = 61480;
inline constexpr UINT IDS_SETTING_EXISTS_OVERWRITE = 61481;
inline constexpr UINT IDS_SELECT_EXISTING_SETTING = 61482;
inline constexpr UINT IDS_RELEASING_EMERGENCY = 61483;
inline constexpr UINT IDS_START_AFTER_FINISH = 61484;
inline constexpr UINT IDS_COMPANY_NOT_CHANGED = 61486;
inline constexpr UINT IDS_UNKNOWN_EMPLOYEE = 61487;
inline constexpr UINT IDS_COPY_EXISTING_SETTING = 61488;
inline constexpr UINT IDS_EMPTY_SETTING = 61489;
inline constexpr UINT IDS_COMPANY_NOT_ALLOWED = 61490;
inline constexpr UINT IDS_ACTIVITY_LEAVES_ORDER_ENGINEER = 61493;
inline constexpr UINT IDS_HELP_NOT_OPENED = 61498;
// Loads and settings that the ERP could not complete (%1, %2: AfxFormatString2)
inline constexpr UINT IDS_ROWS_NOT_READ = 61600;
inline constexpr UINT IDS_LOAD_STOPPED = 61601;
inline constexpr UINT IDS_ROWS_QUERY_FAILED = 61602;
inline constexpr UINT IDS_CODES_AND_MORE = 61603;
inline constexpr UINT IDS_SETTING_NOT_LOADED = 61604;
inline constexpr UINT IDS_SETTING_NOT_SAVED = 61605;
inline constexpr UINT IDS_SETTING_NOT_SWITCHED = 61606;
// From here on the numbers go back: 61491, 61492 and 61494 to 61497 fill the holes that the list
// above leaves between 61490 and 61498. Search the whole section before giving a new string a
// number, because two constants with one value compile without complaint and would show the same
// text.
inline constexpr UINT IDS_NO_CALENDAR_CAPACITY = 61491;
inline constexpr UINT IDS_NO_OBJECT_CALENDAR_INTERVAL = 61492;
inline constexpr UINT IDS_OVERLAPPED_WITH = 61494;
inline constexpr UINT IDS_NO_ORDER_INVENTORY = 61495;
inline constexpr UINT IDS_NO_ACTIVITY_INVENTORY = 61496;
inline constexpr UINT IDS_OVERWRITE_ASSIGNED = 61497;
inline constexpr UINT IDS_DETAILS_NOT_READ = 61620;
// A release the utilization check refused
inline constexpr UINT IDS_UTILIZATION_EXCEEDED = 61630;
