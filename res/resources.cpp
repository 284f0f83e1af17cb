/*
 * Loads the program's string table and files its dialog templates, menus, keys, toolbar and icons
 * with the afx layer under the numbers of res/resource.h. RegisterResources is the entry point and
 * calls the helpers of the unnamed namespace in turn. The compiled Qt resource file has to be
 * initialised first, because the string table is read out of it. A string table that cannot be
 * read does not stop the rest: everything else is still registered, and the caller learns of it
 * from the return value.
 */
#include "res/resources.h"

#include "platform/afx/afx.h"
#include "res/artwork.h"
#include "res/resource.h"

#include "ui_about.h"
#include "ui_activityactuals.h"
#include "ui_activitycall.h"
#include "ui_activitygeneral.h"
#include "ui_activityrequirements.h"
#include "ui_activitytimes.h"
#include "ui_changecompany.h"
#include "ui_configgeneral.h"
#include "ui_configlocation.h"
#include "ui_configservicedata.h"
#include "ui_colorproperties.h"
#include "ui_connect.h"
#include "ui_engineer.h"
#include "ui_engineerskills.h"
#include "ui_legend.h"
#include "ui_login.h"
#include "ui_newsetting.h"
#include "ui_orderextern.h"
#include "ui_orderfinancials.h"
#include "ui_ordergeneral.h"
#include "ui_orderinvoicing.h"
#include "ui_ordersales.h"
#include "ui_ordertimes.h"
#include "ui_plannedexecution.h"
#include "ui_plannedgeneral.h"
#include "ui_plannedplanning.h"
#include "ui_plannedsubcontracting.h"
#include "ui_progress.h"
#include "ui_selectionproperties.h"
#include "ui_selectsetting.h"
#include "ui_systemproperties.h"
#include "ui_viewproperties.h"

#include <QFile>
#include <QtGlobal>

#include <map>
#include <string>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function of the global namespace
// and Qt does not allow the macro inside another one. Its argument must match the base name of the
// .qrc file.
static void InitResourceFile()
{
    // The compiled resource lives in a static library; this keeps it linked.
    Q_INIT_RESOURCE(dorvane);
}

namespace dorvane {
namespace {

using afx::MenuItem;

// Reads the whole table, parses it into a local map and hands it over only when parsing succeeded.
// A missing file or a parse error logs a warning and gives false, with no string added.
bool LoadStringTable()
{
    // The ":/" prefix selects Qt's compiled resources instead of the disk, so this path can be
    // opened only after InitResourceFile has run.
    QFile file(QStringLiteral(":/dorvane/strings.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The string table is missing from the program's resources.");
        return false;
    }
    // Must outlive the parse call, because the string_view below points into this buffer and
    // copies nothing. The view carries its length, and the cast is there because QByteArray counts
    // in a signed type.
    const QByteArray text = file.readAll();
    std::map<UINT, std::string> table;
    std::string error;
    if (!afx::ParseStringTable(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), table,
                               &error)) {
        qWarning("The string table cannot be read: %s", error.c_str());
        return false;
    }
    // Reached only with a fully parsed table, so a bad line cannot leave half of the strings added
    // by this function.
    AfxAddStrings(table);
    return true;
}

// Pairs dialog numbers with the classes that uic generates from the .ui files. The pairing is by
// hand: a number beside the wrong class still compiles and brings up the wrong form.
void RegisterTemplates()
{
    afx::RegisterUiTemplate<Ui::AboutDialog>(IDD_ABOUTBOX);
    afx::RegisterUiTemplate<Ui::ProgressDialog>(IDD_PROGRESS);
    afx::RegisterUiTemplate<Ui::LegendDialog>(IDD_LEGEND);
    afx::RegisterUiTemplate<Ui::LoginDialog>(IDD_LOGIN);
    afx::RegisterUiTemplate<Ui::ChangeCompanyDialog>(IDD_CHANGE_COMPANY);
    afx::RegisterUiTemplate<Ui::NewSettingDialog>(IDD_NEW_SETTING);
    afx::RegisterUiTemplate<Ui::SelectSettingDialog>(IDD_SELECT_SETTING);
    afx::RegisterUiTemplate<Ui::ConnectDialog>(IDD_CONNECT);
    // The pages of the detail sheets name QWidget as the second argument. uic writes setupUi for
    // the class of the form's top widget, so change this argument only together with the .ui file.
    afx::RegisterUiTemplate<Ui::OrderGeneralPage, QWidget>(IDD_ORDER_GENERAL);
    afx::RegisterUiTemplate<Ui::OrderTimesPage, QWidget>(IDD_ORDER_TIMES);
    afx::RegisterUiTemplate<Ui::OrderSalesPage, QWidget>(IDD_ORDER_SALES);
    afx::RegisterUiTemplate<Ui::OrderExternPage, QWidget>(IDD_ORDER_EXTERN);
    afx::RegisterUiTemplate<Ui::OrderInvoicingPage, QWidget>(IDD_ORDER_INVOICING);
    afx::RegisterUiTemplate<Ui::OrderFinancialsPage, QWidget>(IDD_ORDER_FINANCIALS);
    afx::RegisterUiTemplate<Ui::ActivityGeneralPage, QWidget>(IDD_ACTIVITY_GENERAL);
    afx::RegisterUiTemplate<Ui::ActivityTimesPage, QWidget>(IDD_ACTIVITY_TIMES);
    afx::RegisterUiTemplate<Ui::ActivityRequirementsPage, QWidget>(IDD_ACTIVITY_REQUIREMENTS);
    afx::RegisterUiTemplate<Ui::ActivityActualsPage, QWidget>(IDD_ACTIVITY_ACTUALS);
    afx::RegisterUiTemplate<Ui::ActivityCallPage, QWidget>(IDD_ACTIVITY_CALL);
    afx::RegisterUiTemplate<Ui::PlannedGeneralPage, QWidget>(IDD_PLANNED_GENERAL);
    afx::RegisterUiTemplate<Ui::PlannedPlanningPage, QWidget>(IDD_PLANNED_PLANNING);
    afx::RegisterUiTemplate<Ui::PlannedExecutionPage, QWidget>(IDD_PLANNED_EXECUTION);
    afx::RegisterUiTemplate<Ui::PlannedSubcontractingPage, QWidget>(IDD_PLANNED_SUBCONTRACTING);
    afx::RegisterUiTemplate<Ui::ConfigGeneralPage, QWidget>(IDD_CONFIG_GENERAL);
    afx::RegisterUiTemplate<Ui::ConfigServiceDataPage, QWidget>(IDD_CONFIG_SERVICE_DATA);
    afx::RegisterUiTemplate<Ui::ConfigLocationPage, QWidget>(IDD_CONFIG_LOCATION);
    afx::RegisterUiTemplate<Ui::EngineerPage, QWidget>(IDD_ENGINEER);
    afx::RegisterUiTemplate<Ui::EngineerSkillsPage, QWidget>(IDD_ENGINEER_SKILLS);
    // The four Properties pages go without the second argument, like the dialogs above and unlike
    // the detail pages.
    afx::RegisterUiTemplate<Ui::SystemPropertiesPage>(IDD_SYSTEM_PROPERTIES);
    afx::RegisterUiTemplate<Ui::ViewPropertiesPage>(IDD_VIEW_PROPERTIES);
    afx::RegisterUiTemplate<Ui::ColorPropertiesPage>(IDD_COLOR_PROPERTIES);
    afx::RegisterUiTemplate<Ui::SelectionPropertiesPage>(IDD_SELECTION_PROPERTIES);
}

// Builds a new Help popup on each call, so the two menu bars get the same entries and a change
// here reaches both.
MenuItem HelpMenu()
{
    return MenuItem::Popup("&Help", {MenuItem::Item("&Help Topics", ID_HELP_FINDER), MenuItem::Separator(),
                                     MenuItem::Item("&About dorvane...", ID_APP_ABOUT)});
}

// Registers two menu bars and two context menus. In the labels "&" marks the mnemonic, and the
// text after "\t" names the shortcut, whose key is bound in RegisterAccelerators: "&Reload\tF5"
// goes with the F5 entry for ID_FILE_RELOAD. Change label and key together. Entries found in both
// bars, such as ID_VIEW_TOOLBAR, are written out twice and need the same edit in both.
void RegisterMenus()
{
    // No board window open.
    afx::RegisterMenu(
        IDR_MAINFRAME,
        {MenuItem::Popup("&File",
                         {MenuItem::Item("&New\tCtrl+N", ID_FILE_NEW), MenuItem::Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                          MenuItem::Separator(), MenuItem::Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                          MenuItem::Separator(), MenuItem::Item("Recent File", ID_FILE_MRU_FILE1, true),
                          MenuItem::Separator(), MenuItem::Item("E&xit", ID_APP_EXIT)}),
         MenuItem::Popup(
             "&View", {MenuItem::Item("&Toolbar", ID_VIEW_TOOLBAR), MenuItem::Item("&Status Bar", ID_VIEW_STATUS_BAR)}),
         HelpMenu()});

    // A board window is active.
    afx::RegisterMenu(
        IDR_PLANTYPE,
        {MenuItem::Popup("&File", {MenuItem::Item("&New\tCtrl+N", ID_FILE_NEW), MenuItem::Item("&Close", ID_FILE_CLOSE),
                                   MenuItem::Item("&Reload\tF5", ID_FILE_RELOAD),
                                   MenuItem::Item("Reload &Service Centers", ID_FILE_RELOAD_SERVICE_CENTERS),
                                   MenuItem::Separator(), MenuItem::Item("&Print...\tCtrl+P", ID_FILE_PRINT),
                                   MenuItem::Item("P&rint Setup...", ID_FILE_PRINT_SETUP), MenuItem::Separator(),
                                   MenuItem::Item("&Properties...\tAlt+Enter", ID_FILE_PROPERTIES),
                                   MenuItem::Separator(), MenuItem::Item("E&xit\tAlt-F4", ID_APP_EXIT)}),
         MenuItem::Popup("&Edit", {MenuItem::Item("Cl&ear", ID_EDIT_CLEAR)}),
         MenuItem::Popup("&Timescale", {MenuItem::Item("&Hour\tCtrl+H", ID_TIMESCALE_HOUR),
                                        MenuItem::Item("&Day\tCtrl+D", ID_TIMESCALE_DAY),
                                        MenuItem::Item("&Week\tCtrl+W", ID_TIMESCALE_WEEK),
                                        MenuItem::Item("&Month\tCtrl+M", ID_TIMESCALE_MONTH),
                                        MenuItem::Item("&Quarter\tCtrl+Q", ID_TIMESCALE_QUARTER),
                                        MenuItem::Item("&Year\tCtrl+Y", ID_TIMESCALE_YEAR)}),
         MenuItem::Popup(
             "&Resources",
             {MenuItem::Item("&Orders by Employee", ID_RESOURCES_ORDERS_BY_EMPLOYEE),
              MenuItem::Item("&Activities by Employee", ID_RESOURCES_ACTIVITIES_BY_EMPLOYEE),
              MenuItem::Item("Orders by &Configuration", ID_RESOURCES_ORDERS_BY_CONFIGURATION), MenuItem::Separator(),
              MenuItem::Item("&Maintenance Planning", ID_RESOURCES_MAINTENANCE_PLANNING), MenuItem::Separator(),
              MenuItem::Item("&Release Orders...\tCtrl+U", ID_RESOURCES_RELEASE_ORDERS),
              MenuItem::Item("Release Ac&tivities.. \tCtrl+A", ID_RESOURCES_RELEASE_ACTIVITIES)}),
         MenuItem::Popup("&View", {MenuItem::Item("&Legend", ID_VIEW_LEGEND), MenuItem::Separator(),
                                   MenuItem::Item("&Toolbar", ID_VIEW_TOOLBAR),
                                   MenuItem::Item("&Status Bar", ID_VIEW_STATUS_BAR)}),
         MenuItem::Popup("&Options", {MenuItem::Item("&Change company...", ID_OPTIONS_CHANGE_COMPANY)}),
         MenuItem::Popup("&Window",
                         {MenuItem::Item("&Set Defaults", ID_WINDOW_SET_DEFAULTS),
                          MenuItem::Item("&Get Defaults", ID_WINDOW_GET_DEFAULTS), MenuItem::Separator(),
                          MenuItem::Item("&New Window", ID_WINDOW_NEW), MenuItem::Item("&Cascade", ID_WINDOW_CASCADE),
                          MenuItem::Item("&Tile", ID_WINDOW_TILE_HORZ),
                          MenuItem::Item("&Arrange Icons", ID_WINDOW_ARRANGE)}),
         HelpMenu()});

    // The board's context menus: a time block and a row.
    afx::RegisterMenu(IDR_TIMEBLOCK_MENU,
                      {MenuItem::Popup("TimeblockMenu", {MenuItem::Item("&Interrupt", ID_TIMEBLOCK_INTERRUPT, true),
                                                         MenuItem::Item("&Proceed", ID_TIMEBLOCK_PROCEED, true),
                                                         MenuItem::Item("&Details...", ID_TIMEBLOCK_DETAILS)})});
    // The outer popup is just a holder, following the MFC custom that a context menu is the first
    // submenu of its resource. Its title is not meant for the user.
    afx::RegisterMenu(IDR_RESOURCE_MENU,
                      {MenuItem::Popup("ResourceMenu", {MenuItem::Item("&Details...", ID_RESOURCE_DETAILS)})});
}

// Files all keys in one table under IDR_MAINFRAME, those of board window commands included.
// Several keys may lead to one command, as Ctrl+C and Ctrl+Insert do for ID_EDIT_COPY, but a key
// should appear once, or its command would be ambiguous.
void RegisterAccelerators()
{
    // Taking a QKeyCombination lets the table mix modified keys such as Qt::CTRL | Qt::Key_N with
    // plain ones such as Qt::Key_F5, which converts implicitly.
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    // Alt+Enter is entered twice because Qt reports the main key as Key_Return and the one on the
    // keypad as Key_Enter. Without the second entry the keypad would not open the properties.
    afx::RegisterAccelerators(IDR_MAINFRAME, {
                                                 {key(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
                                                 {key(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
                                                 {key(Qt::Key_F5), ID_FILE_RELOAD},
                                                 {key(Qt::ALT | Qt::Key_Return), ID_FILE_PROPERTIES},
                                                 {key(Qt::ALT | Qt::Key_Enter), ID_FILE_PROPERTIES},
                                                 {key(Qt::CTRL | Qt::Key_H), ID_TIMESCALE_HOUR},
                                                 {key(Qt::CTRL | Qt::Key_D), ID_TIMESCALE_DAY},
                                                 {key(Qt::CTRL | Qt::Key_W), ID_TIMESCALE_WEEK},
                                                 {key(Qt::CTRL | Qt::Key_M), ID_TIMESCALE_MONTH},
                                                 {key(Qt::CTRL | Qt::Key_Q), ID_TIMESCALE_QUARTER},
                                                 {key(Qt::CTRL | Qt::Key_Y), ID_TIMESCALE_YEAR},
                                                 {key(Qt::CTRL | Qt::Key_U), ID_RESOURCES_RELEASE_ORDERS},
                                                 {key(Qt::CTRL | Qt::Key_A), ID_RESOURCES_RELEASE_ACTIVITIES},
                                                 {key(Qt::Key_F1), ID_HELP},
                                                 {key(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
                                                 {key(Qt::ALT | Qt::Key_F4), ID_APP_EXIT},
                                                 {key(Qt::Key_F6), ID_NEXT_PANE},
                                                 {key(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
                                                 {key(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
                                                 {key(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
                                                 {key(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
                                                 {key(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
                                                 {key(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
                                                 {key(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
                                                 {key(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
                                                 {key(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
                                             });
}

// Describes the toolbar as a button size, a row of command ids and a picture for each command,
// then registers it for the main frame.
void RegisterToolBar()
{
    afx::ToolBarResource toolbar;
    // ToolBarButtonIcon gets only the command id, so a new size here does not reach the drawing
    // code and the pictures have to be adapted separately.
    toolbar.buttonSize = QSize(17, 17);
    // The order here is the order of the buttons. The time scale buttons use the ID_BUTTON_
    // commands, not the ID_TIMESCALE_ ones of the menu.
    toolbar.buttons = {ID_FILE_NEW,     ID_SEPARATOR,      ID_WINDOW_SET_DEFAULTS, ID_FILE_PRINT,
                       ID_SEPARATOR,    ID_BUTTON_RELOAD,  ID_SEPARATOR,           ID_BUTTON_RELOAD_SERVICE_CENTERS,
                       ID_SEPARATOR,    ID_BUTTON_HOUR,    ID_BUTTON_DAY,          ID_BUTTON_WEEK,
                       ID_BUTTON_MONTH, ID_BUTTON_QUARTER, ID_SEPARATOR,           ID_BUTTON_YEAR,
                       ID_SEPARATOR,    ID_APP_ABOUT,      ID_CONTEXT_HELP};
    // Separators share one id and have no picture, so they are skipped. Of the 19 entries 6 are
    // separators, which leaves 13 icons.
    for (UINT id : toolbar.buttons) {
        if (id != ID_SEPARATOR) {
            toolbar.icons[id] = ToolBarButtonIcon(id);
        }
    }
    afx::RegisterToolBar(IDR_MAINFRAME, toolbar);
}

}  // namespace

// Call it after the QApplication exists, because Qt needs the application object before pictures
// can be made. The result speaks for the string table alone; the other steps report nothing.
bool RegisterResources()
{
    // A function-local static is initialised once, even if calls overlap in several threads, so
    // the resource file is set up a single time. The steps below run again on every call. The cast
    // to void keeps the compiler from warning about an unused variable.
    static const bool resourceFile = [] {
        InitResourceFile();
        return true;
    }();
    (void)resourceFile;
    // Kept for the return instead of being tested here, so that a missing string table still
    // leaves the program with its dialogs, menus and keys.
    const bool stringsRead = LoadStringTable();
    RegisterTemplates();
    RegisterMenus();
    RegisterAccelerators();
    RegisterToolBar();
    // Icons are filed under the numbers the menus also use: IDR_MAINFRAME for the application and
    // IDR_PLANTYPE for the document.
    afx::RegisterIcon(IDR_MAINFRAME, LoadIconResource(IDR_MAINFRAME));
    afx::RegisterIcon(IDR_PLANTYPE, LoadIconResource(IDR_PLANTYPE));
    return stringsRead;
}

}  // namespace dorvane
