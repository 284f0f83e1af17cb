// The Properties sheet against the scripted ERP: each page's load from the
// working context and its write back, the checks of every code box and
// picker pair, New, switch and Delete of a setting, and what OK and Cancel
// hand back.
#include "propertiestest.h"

#include "erp/erpconnection.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/scriptederp.h"
#include "tests/fixtures/textprint.h"

#include "app/settingdlgs.h"
#include "platform/afx/filedialog.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using fixtures::DialogScript;
using fixtures::ScriptedErp;
using namespace propertiestest;

namespace {

// The dispatch ids under which the scripted ERP receives its calls. Tests use them to script an
// answer with always() or on(), and to read back with callsTo() which calls were made and with
// what arguments.
constexpr com::DISPID kGetMessage = 58;
constexpr com::DISPID kDeleteSetting = 40;
constexpr com::DISPID kConfigurationCodes = 50;
constexpr com::DISPID kGetCodeList = 86;
constexpr com::DISPID kServiceAreas = 92;
constexpr com::DISPID kEmployees = 98;
constexpr com::DISPID kProcedures = 100;
constexpr com::DISPID kLoadSetting = 102;
constexpr com::DISPID kListSettings = 104;
constexpr com::DISPID kSaveSetting = 128;

// Monday 2 March 2026, 10:30 in central European time.
constexpr time32_t kNow = 1772443800;
constexpr time32_t kHour = 3600;
constexpr time32_t kDay = 24 * kHour;

// Built afresh from constants on each call, so a test can compare a context with WindowContext()
// to show that nothing in it has changed. SetDefaults() comes before the view, selection and
// colour values, which then replace the defaults.
CSessionContext WindowContext()
{
    CSessionContext c;
    c.m_loginInfo.SetCompany(100);
    c.m_loginInfo.SetUserName("planner");
    c.m_loginInfo.SetSettingCode("ABC");
    c.m_loginInfo.SetSettingDescription("Board north");
    c.SetDefaults();
    // The display period reaches ten days to either side of now and the selection below five days.
    // The picker tests place their values just inside, on and beyond these ends.
    c.m_viewSettings.BeginDate(kNow - 10 * kDay);
    c.m_viewSettings.EndDate(kNow + 10 * kDay);
    c.m_viewSettings.ViewDate(kNow);
    c.m_selection.SetServiceCenter(std::string("C1"));
    c.m_selection.SetServiceArea(std::string("A1"));
    c.m_selection.SetEmployeeFrom(std::string("E1"));
    // "ALL" is the stored form of no limit. The Selection page shows it as an empty box, as
    // selectionCentreAndAreaReload() checks for this field.
    c.m_selection.SetEmployeeTo(std::string("ALL"));
    c.m_selection.SetConfigurationFrom(std::string("ALL"));
    c.m_selection.SetConfigurationTo(std::string("ALL"));
    c.m_selection.SetFromTime(kNow - 5 * kDay);
    c.m_selection.SetToTime(kNow + 5 * kDay);
    // The last argument is the priority that the Colors page shows as an icon: 0 is red, 1 is
    // yellow and 2 is green. Row 0 therefore starts red and row 1 yellow.
    c.m_colorConfig.SetTimescale(0, CCodeListEntry("4", "Four hours", 0));
    c.m_colorConfig.SetTimescale(1, CCodeListEntry("24", "One day", 1));
    // The three codes exercise the lookup in the procedure list from init(): "20  " must find
    // procedure 20 despite its blanks, "99" is not in the list, and "30" has a description that
    // starts with that of procedure 10.
    c.m_colorConfig.SetHatch(1, CCodeDescPair("20  ", ""));
    c.m_colorConfig.SetHatch(2, CCodeDescPair("99", "Gone"));
    c.m_colorConfig.SetHatch(3, CCodeDescPair("30", ""));
    return c;
}

CServiceCenterList Centres()
{
    CServiceCenterList list;
    list.Add(CServiceCenterRecord("C1", "North centre"));
    list.Add(CServiceCenterRecord("C2", "South centre"));
    return list;
}

// One area here against the two that the scripted ERP answers with, so a count of 1 or 2 tells
// whether the areas were reloaded. It also makes "A2" an unknown code until a reload has taken
// place.
CServiceAreaList Areas()
{
    CServiceAreaList list;
    list.Add(CServiceAreaRecord("A1", "North area"));
    return list;
}

// Splits the time into the calendar fields a picker works with, so tests can write a time32_t into
// a picker and later compare what it shows field by field.
SYSTEMTIME Fields(time32_t t)
{
    const dorvane::DateTime d = TimeToDateTime(t);
    SYSTEMTIME s;
    s.wYear = static_cast<WORD>(d.GetYear());
    s.wMonth = static_cast<WORD>(d.GetMonth());
    s.wDay = static_cast<WORD>(d.GetDay());
    s.wHour = static_cast<WORD>(d.GetHour());
    s.wMinute = static_cast<WORD>(d.GetMinute());
    s.wSecond = static_cast<WORD>(d.GetSecond());
    return s;
}

// Sets a picker as typing into it would; with focus, the focus goes to it
// first.
void SetPicker(CWnd& page, int id, time32_t t, bool focus = true)
{
    // Without focus the value is put in without visiting the picker, so no check for leaving it is
    // due. That lets a test fill both halves of a pair before the check of either one runs.
    if (focus) {
        fixtures::Focus(page, id);
    }
    QVERIFY(afx::detail::WriteDateTime(page.GetControlAs<QDateTimeEdit>(id), Fields(t)));
}

std::string Code(const CSessionContext& c)
{
    std::string code;
    c.m_loginInfo.GetSettingCode(code);
    return code;
}

}  // namespace

class TestProperties : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each row of a
    // data-driven one, so no row sees calls, files or settings left by the row before.
    void init();
    void cleanup();

    void okHandsBackTheWorkingContextCancelKeepsTheWindow();

    void settingBox_data();
    void settingBox();
    void switchShowsTheLoadedSettingOnEveryPage();
    void failedLoadKeepsTheWorkingSetting_data();
    void failedLoadKeepsTheWorkingSetting();
    void newSetting();
    void deleteSetting();
    void deleteIsRefusedOrFails_data();
    void deleteIsRefusedOrFails();

    void displayPickers_data();
    void displayPickers();
    void displayViewsSchemeAndColours();

    void colorsPriorities();
    void colorsHatchRows();

    void selectionCodeBoxes_data();
    void selectionCodeBoxes();
    void selectionCentreAndAreaReload();
    void selectionDatesAndStatuses();

    void enterRunsTheCheckOfTheFocusedBox();
    void cancelNeedsNoValidValue();

private:
    // Runs a sheet on the window's context and lists; `action` works on the
    // running sheet and ends it.
    BOOL Run(CPropertiesSheet& holder, const CSessionContext& context = WindowContext());
    // The message codes in the order the program asked the ERP for their texts. All of them get
    // the same text from the script, so the code in the first argument is what tells one message
    // from another.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> codes;
        for (const auto& call : m_erp->callsTo(kGetMessage)) {
            codes.push_back(call.bstr(1));
        }
        return codes;
    }

    // Held by pointer so that init() can build them anew for each test and cleanup() can destroy
    // them in an order of its own.
    std::unique_ptr<fixtures::TimeZoneGuard> m_zone;
    std::unique_ptr<fixtures::ClockGuard> m_clock;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldFolder;
    std::unique_ptr<ScriptedErp> m_erp;
};

void TestProperties::init()
{
    m_zone = std::make_unique<fixtures::TimeZoneGuard>(fixtures::kCentralEurope);
    m_clock = std::make_unique<fixtures::ClockGuard>(kNow);
    QStandardPaths::setTestModeEnabled(true);
    // The current session is static and would carry over from the test before, so it is set back
    // to an empty one.
    CSessionContext::s_current = dorvane::SessionContextParts{};
    dorvane::RegisterResources();
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldFolder = QDir::currentPath();
    // Relative paths now lead into a temporary folder. The old folder is remembered for cleanup(),
    // which has to go back there before this one is removed.
    QDir::setCurrent(m_folder->path());
    m_erp = std::make_unique<ScriptedErp>();
    // An always() answer holds for any number of calls. Answers scripted with on() are used up one
    // per call, in order, and come before it, as newSetting() shows for the save call.
    m_erp->always(kGetMessage).answer(1).text(3, "erp text").text(4, "erp caption");
    // Records are parted by \x01 and fields by \x02. The literals are split because a hex escape
    // takes in all hex digits that follow: in "\x02Board" the B would become part of the escape.
    m_erp->always(kListSettings)
        .text(1, "ABC\x02"
                 "Board north\x01"
                 "XY\x02"
                 "Extra yard");
    m_erp->always(kProcedures)
        .text(1, "10\x02Repair\x01"
                 "20\x02Maintenance\x01"
                 "30\x02Repair visit");
    m_erp->always(kServiceAreas)
        .text(6, "A1\x02North area\x02n\x01"
                 "A2\x02South area\x02s");
    // "E10" stands before "E1" on purpose of the lookup tests: a search that took the first code
    // beginning with the typed text would find the wrong engineer.
    m_erp->always(kEmployees)
        .text(9, "E10\x02"
                 "Bob\x01"
                 "E1\x02"
                 "Ann");
    m_erp->always(kConfigurationCodes)
        .text(9, "CF1\x01"
                 "CF2");
    m_erp->always(kGetCodeList)
        .text(1, "8\x02"
                 "Eight hours");
    m_erp->always(kSaveSetting).answer(1);
    m_erp->always(kDeleteSetting).answer(1);
    // Connects as the window's user would. Clearing the calls afterwards keeps those made while
    // connecting out of the counts in the tests.
    CSessionContext login = WindowContext();
    login.m_loginInfo.SetPassword("secret");
    QVERIFY(ErpConnect(login) == 1);
    m_erp->clearCalls();
}

// Takes things down in the reverse order of init(): the disconnect still needs the scripted ERP,
// and the temporary folder is removed once it is no longer the current one.
void TestProperties::cleanup()
{
    ErpDisconnect();
    m_erp.reset();
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
    m_clock.reset();
    m_zone.reset();
    // Every wait cursor opened during the test must have been closed again. The check stands last
    // because a failed QCOMPARE returns at once and would skip any clean-up after it.
    QCOMPARE(afx::WaitCursorDepth(), 0);
}

// DoModal() does not return until the sheet has ended, so the script that drives it has to be set
// up before this call. The answer is TRUE when the sheet ended with OK and FALSE with Cancel.
BOOL TestProperties::Run(CPropertiesSheet& holder, const CSessionContext& context)
{
    holder.SetContext(context);
    holder.SetServiceCenterList(Centres());
    holder.SetServiceAreaList(Areas());
    return holder.DoModal();
}

// ---------------------------------------------------------------------------

void TestProperties::okHandsBackTheWorkingContextCancelKeepsTheWindow()
{
    CPropertiesSheet holder;
    QStringList tabs;
    bool noApply = false;
    // The script holds its steps in the order in which the windows open. After the run, Done()
    // tells whether all of them were used up, and Report() gives the text to print if they were
    // not.
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i) {
            tabs << sheet.GetTabControl()->tabText(i);
        }
        noApply = sheet.GetControl(ID_APPLY_NOW) == nullptr;
        QCOMPARE(sheet.GetActiveIndex(), int(kGeneral));
        // Showing a page loads its boxes and leaving it writes them back. Going through all four
        // and comparing the context afterwards proves that a round trip without edits changes
        // nothing.
        for (Page p : {kDisplay, kColors, kSelection, kGeneral}) {
            QVERIFY(ShowPage(sheet, p));
        }
        fixtures::Press(sheet, IDOK);
    });
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(tabs, (QStringList{"General", "Display", "Colors", "Selection"}));
    QCOMPARE(holder.GetSheet()->GetTitle(), std::string("Properties"));
    QVERIFY(noApply);
    QVERIFY(*holder.GetContext() == WindowContext());
    QCOMPARE(holder.GetServiceCenterList()->GetCount(), 2);
    QCOMPARE(holder.GetServiceAreaList()->GetCount(), 1);

    // Edits on every page, then Cancel: the holder keeps the window's values.
    CPropertiesSheet cancelled;
    // The second run edits the time view and the centre. Leaving the centre's box with "C2" also
    // reloads the areas, so Cancel has a changed list to drop as well as a changed context.
    DialogScript again;
    again.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kDisplay));
        PickAndLeave(*sheet.GetPage(kDisplay), IDC_DISPLAY_TIME_VIEW, 5, IDC_DISPLAY_DATA_VIEW);
        QVERIFY(ShowPage(sheet, kSelection));
        TypeAndLeave(*sheet.GetPage(kSelection), IDC_SEL_SERVICE_CENTER, "C2", IDC_SEL_ORDER_FREE);
        fixtures::Press(sheet, IDCANCEL);
    });
    QCOMPARE(Run(cancelled), FALSE);
    QVERIFY2(again.Done(), again.Report().c_str());
    QVERIFY(*cancelled.GetContext() == WindowContext());
    QCOMPARE(cancelled.GetServiceAreaList()->GetCount(), 1);
    // The working context is global and still holds the cancelled edit: index 5 of the list is
    // time view 6. This shows that the edit did arrive there, and that it was Cancel that kept it
    // out of the holder.
    QCOMPARE(g_propertiesContext.m_viewSettings.TimeView(), 6);
}

// ---------------------------------------------------------------------------
// General

void TestProperties::settingBox_data()
{
    // The columns are the text typed, the message codes expected, the setting code in the working
    // context afterwards, and whether the ERP is asked to load a setting.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("another setting") << "XY" << QStringList{} << "XY" << true;
    QTest::newRow("trailing blanks") << "XY  " << QStringList{} << "XY" << true;
    // Typing the code that is already in force is accepted without a load; a load would overwrite
    // edits made on the other pages.
    QTest::newRow("the window's own") << "ABC" << QStringList{} << "ABC" << false;
    QTest::newRow("case differs") << "xy" << QStringList{"svplnm2744"} << "ABC" << false;
    QTest::newRow("unknown") << "QQ" << QStringList{"svplnm2744"} << "ABC" << false;
    QTest::newRow("empty") << "" << QStringList{"svplnm2742"} << "ABC" << false;
}

void TestProperties::settingBox()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, code);
    QFETCH(bool, loaded);
    // The numbers are argument positions of the load call: 3 is the data view and 7 the service
    // centre. Both are checked in the returned context further down.
    m_erp->always(kLoadSetting).answer(1).text(2, "Extra yard").number(3, 3).text(7, "C2");

    CPropertiesSheet holder;
    bool refocused = false;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        CWnd& page = *sheet.GetPage(kGeneral);
        // Moves the focus on to the Delete button without pressing it. Leaving the box is what
        // starts its check, and after a refusal the focus has to be back in the box.
        TypeAndLeave(page, IDC_SYSTEM_SETTING, typed.toStdString(), IDC_SYSTEM_DELETE);
        refocused = HasFocus(page, IDC_SYSTEM_SETTING);
        if (messages.isEmpty()) {
            QCOMPARE(Text(page, IDC_SYSTEM_DESCRIPTION), std::string(code == "XY" ? "Extra yard" : "Board north"));
            fixtures::Press(sheet, IDOK);
        } else {
            // A refused code stays in the box for correction, while the working context keeps
            // "ABC". The sheet is then ended with Cancel, as OK would run into the same check.
            QCOMPARE(Text(page, IDC_SYSTEM_SETTING), typed.toStdString());
            fixtures::Press(sheet, IDCANCEL);
        }
    });
    // One message box is expected for each code in the row. The steps come after the dialog's step
    // because the boxes open while the sheet is already running.
    for (int i = 0; i < messages.size(); ++i) {
        script.Box(IDOK, "erp text");
    }
    QCOMPARE(Run(holder), messages.isEmpty() ? TRUE : FALSE);
    QVERIFY2(script.Done(), script.Report().c_str());
    std::vector<std::string> expected;
    for (const QString& m : messages) {
        expected.push_back(m.toStdString());
    }
    QCOMPARE(Messages(), expected);
    QCOMPARE(refocused, !messages.isEmpty());
    QCOMPARE(Code(g_propertiesContext), code.toStdString());
    // Exactly one load for a switch: pressing OK afterwards must not load the setting a second
    // time.
    QCOMPARE(m_erp->callsTo(kLoadSetting).size(), std::size_t(loaded ? 1 : 0));
    if (loaded) {
        // The loaded setting and the areas of its centre come back with OK.
        QCOMPARE(holder.GetContext()->m_viewSettings.DataView(), 3);
        std::string centre;
        holder.GetContext()->m_selection.GetServiceCenter(centre);
        QCOMPARE(centre, std::string("C2"));
        const auto areaCalls = m_erp->callsTo(kServiceAreas);
        QCOMPARE(areaCalls.size(), std::size_t(1));
        QCOMPARE(areaCalls[0].bstr(5), std::string("C2"));
        // Two areas are the ERP's answer for the new centre; the list handed in had one. The
        // holder must therefore return the reloaded list and not its own.
        QCOMPARE(holder.GetServiceAreaList()->GetCount(), 2);
    }
}

void TestProperties::switchShowsTheLoadedSettingOnEveryPage()
{
    // Argument 3 is the data view, 4 the time view, 7 the centre, 8 the area and 16 the hatch
    // codes in row order. Views count from 1 and list boxes from 0, so data view 3 is checked as
    // index 2 and time view 5 as index 4.
    m_erp->always(kLoadSetting)
        .answer(1)
        .text(2, "Extra yard")
        .number(3, 3)
        .number(4, 5)
        .text(7, "C2")
        .text(8, "A2")
        .text(16, "10\x01"
                  "30");
    CPropertiesSheet holder;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        // The switch is made while General is showing. The other pages are opened afterwards, one
        // by one, and each has to take its values from the newly loaded setting.
        TypeAndLeave(*sheet.GetPage(kGeneral), IDC_SYSTEM_SETTING, "XY", IDC_SYSTEM_DELETE);
        QVERIFY(ShowPage(sheet, kDisplay));
        CWnd& display = *sheet.GetPage(kDisplay);
        QCOMPARE(display.GetControlAs<QComboBox>(IDC_DISPLAY_DATA_VIEW)->currentIndex(), 2);
        QCOMPARE(display.GetControlAs<QComboBox>(IDC_DISPLAY_TIME_VIEW)->currentIndex(), 4);
        QVERIFY(ShowPage(sheet, kColors));
        // Hatch row 1 now holds code 10.
        QCOMPARE(sheet.GetPage(kColors)->GetControlAs<QComboBox>(IDC_COLOR_HORIZONTAL)->currentText(),
                 QString("Repair"));
        QVERIFY(ShowPage(sheet, kSelection));
        CWnd& selection = *sheet.GetPage(kSelection);
        QCOMPARE(Text(selection, IDC_SEL_SERVICE_CENTER), std::string("C2"));
        QCOMPARE(Text(selection, IDC_SEL_CENTER_DESCRIPTION), std::string("South centre"));
        QCOMPARE(Text(selection, IDC_SEL_SERVICE_AREA), std::string("A2"));
        // This description can come from nowhere but the reloaded areas, because the list given to
        // the sheet has no "A2".
        QCOMPARE(Text(selection, IDC_SEL_AREA_DESCRIPTION), std::string("South area"));
        fixtures::Press(sheet, IDOK);
    });
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Code(*holder.GetContext()), std::string("XY"));
    CCodeDescPair hatch;
    holder.GetContext()->m_colorConfig.GetHatch(1, &hatch);
    QCOMPARE(hatch.GetCode(), std::string("10"));
}

void TestProperties::failedLoadKeepsTheWorkingSetting_data()
{
    QTest::addColumn<bool>("afterDelete");
    QTest::newRow("on the window's setting") << false;
    QTest::newRow("after a delete") << true;
}

// Runs twice: with the window's setting in force, where a failed load falls back to it, and after
// a delete, where there is nothing to fall back to and OK has to be refused until another setting
// is chosen.
void TestProperties::failedLoadKeepsTheWorkingSetting()
{
    QFETCH(bool, afterDelete);
    // Just the first load fails. The test makes no second attempt, so no further answer is
    // scripted.
    m_erp->on(kLoadSetting).fail();
    CPropertiesSheet holder;
    std::string shown;
    bool okRefused = false;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        CWnd& page = *sheet.GetPage(kGeneral);
        if (afterDelete) {
            fixtures::Click(page, IDC_SYSTEM_DELETE);
        }
        TypeAndLeave(page, IDC_SYSTEM_SETTING, "XY", IDC_SYSTEM_NEW);
        shown = Text(page, IDC_SYSTEM_SETTING) + "/" + Text(page, IDC_SYSTEM_DESCRIPTION);
        fixtures::Click(sheet, IDOK);
        // With the old setting restored the OK ends the sheet. After a delete the box is empty,
        // the sheet stays open, and the script has to end it with Cancel.
        okRefused = !sheet.IsEnded();
        if (okRefused) {
            fixtures::Press(sheet, IDCANCEL);
        }
    });
    if (afterDelete) {
        // The boxes in the order they open: the question whether to delete, the report that it is
        // done, then the failed load below and, last, the refusal of the empty box when OK is
        // clicked.
        script.Box(IDYES, "erp text").Box(IDOK, "erp text");
    }
    // This text is the program's own and is not fetched from the ERP, so it adds no code to
    // Messages(). That is why four boxes after a delete stand against three codes.
    script.Box(IDOK, "The setting XY could not be loaded from the ERP; the page keeps the setting it had. "
                     "Try again, or choose another one.");
    if (afterDelete) {
        script.Box(IDOK, "erp text");
    }
    QCOMPARE(Run(holder), afterDelete ? FALSE : TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    // After a delete both the code and the description are empty, which leaves just the slash.
    // Otherwise the box shows the window's setting again in place of the "XY" that was typed.
    QCOMPARE(shown, std::string(afterDelete ? "/" : "ABC/Board north"));
    QCOMPARE(okRefused, afterDelete);
    if (afterDelete) {
        // The deleted setting does not come back.
        QCOMPARE(Messages(), (std::vector<std::string>{"svplnm2724", "svplnm2726", "svplnm2742"}));
    } else {
        QVERIFY(*holder.GetContext() == WindowContext());
    }
    // The areas are reloaded after a successful switch; a failed one must not get that far.
    QVERIFY(m_erp->callsTo(kServiceAreas).empty());
}

void TestProperties::newSetting()
{
    // Two answers for two saves: the first new setting is stored, the second fails. They are taken
    // before the lasting answer set in init().
    m_erp->on(kSaveSetting).answer(1);
    m_erp->on(kSaveSetting).fail();
    CPropertiesSheet holder;
    QString shownAfterNew;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            // An edit of another page goes into the new setting.
            QVERIFY(ShowPage(sheet, kDisplay));
            // Index 3 of the list is time view 4. The edit is made before New is pressed and must
            // turn up in the save call, which shows that a new setting is stored from the working
            // context and not from the window's.
            PickAndLeave(*sheet.GetPage(kDisplay), IDC_DISPLAY_TIME_VIEW, 3, IDC_DISPLAY_DATA_VIEW);
            QVERIFY(ShowPage(sheet, kGeneral));
            CWnd& page = *sheet.GetPage(kGeneral);
            fixtures::Press(page, IDC_SYSTEM_NEW);  // a code already there
            fixtures::Press(page, IDC_SYSTEM_NEW);  // a new one
            shownAfterNew = page.GetControlAs<QComboBox>(IDC_SYSTEM_SETTING)->currentText() + "/" +
                            QString::fromStdString(Text(page, IDC_SYSTEM_DESCRIPTION));
            fixtures::Press(page, IDC_SYSTEM_NEW);  // the ERP fails to store it
            // Reached after the three New dialogs have been dealt with. Their steps are listed
            // below in the order in which the three presses open them.
            fixtures::Press(sheet, IDCANCEL);
        })
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            fixtures::SetText(d, IDC_NEW_CODE, "XY");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "erp text")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            // Typed in lower case but expected as "NW" in both the box and the save call, so the
            // new code is turned into upper case on the way.
            fixtures::SetText(d, IDC_NEW_CODE, "nw");
            fixtures::SetText(d, IDC_NEW_DESCRIPTION, "New one");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "erp text")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            fixtures::SetText(d, IDC_NEW_CODE, "ZZ");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "erp text");
    QCOMPARE(Run(holder), FALSE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Messages(), (std::vector<std::string>{"svplnm2727", "svplnm2729", "svplnm2728"}));
    QCOMPARE(shownAfterNew, QString("NW/New one"));
    const auto saves = m_erp->callsTo(kSaveSetting);
    // Three attempts but two saves: "XY" is already in the list of settings and is refused before
    // the ERP is asked to store it.
    QCOMPARE(saves.size(), std::size_t(2));
    QCOMPARE(saves[0].bstr(1), std::string("NW"));
    QCOMPARE(saves[0].bstr(2), std::string("New one"));
    QCOMPARE(saves[0].i4(4), 4);  // the Display page's time view
    // Cancel: the window keeps its setting, the new one exists in the ERP.
    QVERIFY(*holder.GetContext() == WindowContext());
    // The working context holds "NW" and not "ZZ": a setting that the ERP failed to store does not
    // take the place of the one before it.
    QCOMPARE(Code(g_propertiesContext), std::string("NW"));
}

void TestProperties::deleteSetting()
{
    // Replaces the list from init() with two codes of which one is the beginning of the other.
    // Removing entries by their first characters would show up as the loss of the wrong one.
    m_erp->always(kListSettings)
        .text(1, "AB\x02"
                 "Alpha bravo\x01"
                 "ABC\x02"
                 "Board north");
    m_erp->always(kLoadSetting).answer(1).text(2, "Alpha bravo");
    CPropertiesSheet holder;
    QStringList itemsAfter;
    bool keptOnGeneral = false;
    bool okRefused = false;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            CWnd& page = *sheet.GetPage(kGeneral);
            fixtures::Click(page, IDC_SYSTEM_DELETE);
            auto* combo = page.GetControlAs<QComboBox>(IDC_SYSTEM_SETTING);
            for (int i = 0; i < combo->count(); ++i) {
                itemsAfter << combo->itemText(i);
            }
            QCOMPARE(Text(page, IDC_SYSTEM_SETTING), std::string());
            QCOMPARE(Text(page, IDC_SYSTEM_DESCRIPTION), std::string());
            // Leaving the page is refused while no setting is chosen, so ShowPage() has to fail
            // and General has to stay the active page.
            keptOnGeneral = !ShowPage(sheet, kDisplay) && sheet.GetActiveIndex() == kGeneral;
            fixtures::Click(sheet, IDOK);
            okRefused = !sheet.IsEnded();
            // Choosing an existing setting puts the sheet back into a state that OK accepts, and
            // the next press ends it.
            TypeAndLeave(page, IDC_SYSTEM_SETTING, "AB", IDC_SYSTEM_NEW);
            fixtures::Press(sheet, IDOK);
        })
        .Box(IDYES, "erp text")
        .Box(IDOK, "erp text")
        .Box(IDOK, "erp text")
        .Box(IDOK, "erp text");
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    // The question and the report of the delete come first. After them "svplnm2742" appears twice,
    // once for the attempt to change the page and once for the attempt to press OK with the box
    // empty.
    QCOMPARE(Messages(), (std::vector<std::string>{"svplnm2724", "svplnm2726", "svplnm2742", "svplnm2742"}));
    const auto deletes = m_erp->callsTo(kDeleteSetting);
    QCOMPARE(deletes.size(), std::size_t(1));
    QCOMPARE(deletes[0].bstr(1), std::string("ABC"));
    // Only the deleted code left the box; "AB", which begins like it, stays.
    QCOMPARE(itemsAfter, QStringList{"AB"});
    QVERIFY(keptOnGeneral);
    QVERIFY(okRefused);
    QCOMPARE(Code(*holder.GetContext()), std::string("AB"));
}

void TestProperties::deleteIsRefusedOrFails_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("erpAnswer");
    QTest::addColumn<QStringList>("messages");

    // The columns are the planner's answer to the question, the settings the ERP lists, the ERP's
    // answer to the delete, and the message codes. In all three rows "ABC" has to stay.
    QTest::newRow("no") << int(IDNO) << "ABC\x02x\x01XY\x02y" << 1 << QStringList{"svplnm2724"};
    QTest::newRow("only setting") << int(IDYES) << "ABC\x02x" << 1 << QStringList{"svplnm2724", "svplnm2725"};
    QTest::newRow("erp refuses") << int(IDYES) << "ABC\x02x\x01XY\x02y" << 0 << QStringList{"svplnm2724", "svplnm2731"};
}

void TestProperties::deleteIsRefusedOrFails()
{
    QFETCH(int, answer);
    QFETCH(QString, settings);
    QFETCH(int, erpAnswer);
    QFETCH(QStringList, messages);
    m_erp->always(kListSettings).text(1, settings.toStdString());
    m_erp->always(kDeleteSetting).answer(erpAnswer);
    CPropertiesSheet holder;
    std::string shown;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            fixtures::Press(*sheet.GetPage(kGeneral), IDC_SYSTEM_DELETE);
            shown = Text(*sheet.GetPage(kGeneral), IDC_SYSTEM_SETTING);
            fixtures::Press(sheet, IDOK);
        })
        .Box(answer, "erp text");
    // The first box is the question. A second one opens when the delete was confirmed but cannot
    // go through; after No there is nothing more to tell.
    if (messages.size() > 1) {
        script.Box(IDOK, "erp text");
    }
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    std::vector<std::string> expected;
    for (const QString& m : messages) {
        expected.push_back(m.toStdString());
    }
    QCOMPARE(Messages(), expected);
    QCOMPARE(shown, std::string("ABC"));
    // The ERP answer doubles as the mark of the row that reaches the ERP. After No, and when the
    // setting is the last one, the delete must not be sent, and those two rows carry the answer 1.
    QCOMPARE(m_erp->callsTo(kDeleteSetting).size(), std::size_t(erpAnswer == 0 ? 1 : 0));
}

// ---------------------------------------------------------------------------
// Display

void TestProperties::displayPickers_data()
{
    QTest::addColumn<int>("picker");
    QTest::addColumn<int>("offset");  // from now, for the picker's pair
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");  // the stored value of the pair, from now

    // Offsets are in seconds from kNow, so these are -864000 and 864000, the ends of the display
    // period in WindowContext().
    const int beginNow = -10 * kDay;
    const int endNow = 10 * kDay;
    QTest::newRow("begin later") << IDC_DISPLAY_BEGIN_DATE << 11 * kDay << "svplnm2717" << beginNow;
    // The ends of the period may coincide, so begin equal to end is stored. The row above it lies
    // one day past the end and is refused, with the old begin kept.
    QTest::newRow("begin equal to the end") << IDC_DISPLAY_BEGIN_DATE << endNow << "" << endNow;
    QTest::newRow("begin earlier, by its time") << IDC_DISPLAY_BEGIN_TIME << -12 * kDay << "" << -12 * kDay;
    QTest::newRow("end earlier than begin") << IDC_DISPLAY_END_TIME << -11 * kDay << "svplnm2717" << endNow;
    QTest::newRow("end later") << IDC_DISPLAY_END_DATE << 20 * kDay << "" << 20 * kDay;
    QTest::newRow("view at the end") << IDC_DISPLAY_VIEW_DATE << endNow << "" << endNow;
    QTest::newRow("view at the begin") << IDC_DISPLAY_VIEW_TIME << beginNow << "" << beginNow;
    // One second past the end is already too late, while the end itself is accepted two rows
    // above. The stored offset 0 means that the view date stays at kNow.
    QTest::newRow("view after the end") << IDC_DISPLAY_VIEW_DATE << endNow + 1 << "svplnm2719" << 0;
    QTest::newRow("view before the begin") << IDC_DISPLAY_VIEW_TIME << beginNow - kHour << "svplnm2719" << 0;
}

void TestProperties::displayPickers()
{
    QFETCH(int, picker);
    QFETCH(int, offset);
    QFETCH(QString, message);
    QFETCH(int, stored);
    // Works out which of the three pairs the picker belongs to. Whatever is neither begin nor end
    // is taken as the view date.
    const bool begin = picker == IDC_DISPLAY_BEGIN_DATE || picker == IDC_DISPLAY_BEGIN_TIME;
    const bool end = picker == IDC_DISPLAY_END_DATE || picker == IDC_DISPLAY_END_TIME;
    const int dateId = begin ? IDC_DISPLAY_BEGIN_DATE : end ? IDC_DISPLAY_END_DATE : IDC_DISPLAY_VIEW_DATE;
    CPropertiesSheet holder;
    SYSTEMTIME leftShows;
    bool refocused = false;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kDisplay));
        CWnd& page = *sheet.GetPage(kDisplay);
        fixtures::Focus(page, IDC_DISPLAY_DATA_VIEW);
        // The date and the time picker of the pair both take the new value;
        // then the one under test is left.
        const int other = picker == dateId ? dateId + 1 : dateId;
        // The time picker's id is the date picker's plus one in each pair. The other half is set
        // without focus, so that when the focus leaves the tested picker the check reads the
        // complete new value and not half old, half new.
        SetPicker(page, other, kNow + offset, false);
        SetPicker(page, picker, kNow + offset);
        // Drops the calls made while the page was set up, so that Messages() shows what leaving
        // the picker caused and nothing before it.
        m_erp->clearCalls();
        fixtures::Focus(page, IDC_DISPLAY_DATA_VIEW);
        refocused = HasFocus(page, picker);
        // Read while the sheet is still running, because the picker is a control of the page and
        // is compared after the run.
        afx::detail::ReadDateTime(page.GetControlAs<QDateTimeEdit>(picker), leftShows);
        fixtures::Press(sheet, IDCANCEL);
    });
    if (!message.isEmpty()) {
        script.Box(IDOK, "erp text");
    }
    QCOMPARE(Run(holder), FALSE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Messages(),
             message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
    // Read from the working context, since the sheet was ended with Cancel and the holder does not
    // have the new value.
    const CViewSettings& view = g_propertiesContext.m_viewSettings;
    const time32_t value = begin ? view.BeginDate() : end ? view.EndDate() : view.ViewDate();
    QCOMPARE(value, kNow + stored);
    QCOMPARE(refocused, !message.isEmpty());
    if (!message.isEmpty()) {
        // The picker left shows the stored value again.
        const SYSTEMTIME want = Fields(value);
        // A date picker is compared by its date and a time picker by its time, as each shows one
        // half of the stored value.
        if (picker == dateId) {
            QCOMPARE(QDate(leftShows.wYear, leftShows.wMonth, leftShows.wDay),
                     QDate(want.wYear, want.wMonth, want.wDay));
        } else {
            QCOMPARE(QTime(leftShows.wHour, leftShows.wMinute, leftShows.wSecond),
                     QTime(want.wHour, want.wMinute, want.wSecond));
        }
    }
}

void TestProperties::displayViewsSchemeAndColours()
{
    CSessionContext window = WindowContext();
    // A setting without a data view.
    window.m_viewSettings = CViewSettings(0, 2, kNow - 10 * kDay, kNow + 10 * kDay, kNow, 1);
    // Entry 2 gets a colour of its own, so that the colour dialog can be shown to open with the
    // entry chosen in the list and not with a default.
    window.m_viewSettings.SetBackgroundColor(2, RGB(1, 2, 3));
    CPropertiesSheet holder;
    int dataViewShown = 0;
    COLORREF offered = 0;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            QVERIFY(ShowPage(sheet, kDisplay));
            CWnd& page = *sheet.GetPage(kDisplay);
            // No data view is stored as 0, which matches no entry of the list, so the box must
            // show index -1.
            dataViewShown = page.GetControlAs<QComboBox>(IDC_DISPLAY_DATA_VIEW)->currentIndex();
            fixtures::Focus(page, IDC_DISPLAY_DATA_VIEW);
            fixtures::Focus(page, IDC_DISPLAY_TIME_VIEW);  // leaving it without a choice stores nothing
            QCOMPARE(g_propertiesContext.m_viewSettings.DataView(), 0);
            // Index 3 becomes data view 4, and index 0 in the next line time view 1; both are
            // checked in the returned context.
            PickAndLeave(page, IDC_DISPLAY_DATA_VIEW, 3, IDC_DISPLAY_TIME_VIEW);
            PickAndLeave(page, IDC_DISPLAY_TIME_VIEW, 0, IDC_DISPLAY_DATA_VIEW);
            fixtures::Press(page, IDC_DISPLAY_SCHEME_PRIORITY);
            page.GetControlAs<QComboBox>(IDC_DISPLAY_BACKGROUND)->setCurrentIndex(2);
            fixtures::Click(page, IDC_DISPLAY_BACKGROUND_COLOR);
            page.GetControlAs<QComboBox>(IDC_DISPLAY_STATUS)->setCurrentIndex(11);
            fixtures::Click(page, IDC_DISPLAY_STATUS_COLOR);  // cancelled
            // With no status chosen the button has no colour to change. Two colour dialogs are
            // scripted, for the background and for the cancelled status colour, so a third is not
            // provided for.
            page.GetControlAs<QComboBox>(IDC_DISPLAY_STATUS)->setCurrentIndex(-1);
            fixtures::Click(page, IDC_DISPLAY_STATUS_COLOR);  // no status chosen: nothing opens
            // Shown again: the lists start on their first entry.
            QVERIFY(ShowPage(sheet, kGeneral));
            QVERIFY(ShowPage(sheet, kDisplay));
            QCOMPARE(page.GetControlAs<QComboBox>(IDC_DISPLAY_STATUS)->currentIndex(), 0);
            QCOMPARE(page.GetControlAs<QComboBox>(IDC_DISPLAY_BACKGROUND)->currentIndex(), 0);
            QVERIFY(page.GetControlAs<QRadioButton>(IDC_DISPLAY_SCHEME_PRIORITY)->isChecked());
            fixtures::Press(sheet, IDOK);
        })
        .Modal([&](const afx::ModalRequest& r) {
            auto* dlg = dynamic_cast<CColorDialog*>(r.window);
            offered = dlg->GetColor();
            // The colour set here is what the page reads back after IDOK. The second dialog sets
            // one too but answers IDCANCEL, and that colour must be dropped.
            dlg->SetCurrentColor(RGB(10, 20, 30));
            return IDOK;
        })
        .Modal([](const afx::ModalRequest& r) {
            dynamic_cast<CColorDialog*>(r.window)->SetCurrentColor(RGB(99, 99, 99));
            return IDCANCEL;
        });
    QCOMPARE(Run(holder, window), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(dataViewShown, -1);
    QCOMPARE(offered, RGB(1, 2, 3));
    const CViewSettings& view = holder.GetContext()->m_viewSettings;
    QCOMPARE(view.DataView(), 4);
    QCOMPARE(view.TimeView(), 1);
    QCOMPARE(view.GetColorScheme(), 2);
    COLORREF color = 0;
    view.GetBackgroundColor(2, &color);
    QCOMPARE(color, RGB(10, 20, 30));
    view.GetStatusColor(11, &color);
    COLORREF before = 0;
    // Compared with the colour in the context the sheet was given, not with a fixed value, so the
    // check does not depend on what the default for this status is.
    window.m_viewSettings.GetStatusColor(11, &before);
    QCOMPARE(color, before);
}

// ---------------------------------------------------------------------------
// Colors

void TestProperties::colorsPriorities()
{
    CPropertiesSheet holder;
    QList<int> iconsAfterClear;
    bool radiosClearedByClear = false;
    int priorityWhileShown = -1;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kColors));
        // Taken as its own class and not as a CWnd, because the test reads the page's rows and
        // list directly.
        auto& page = PageOf<CViewColorProperties>(sheet, kColors);
        auto* list = page.GetControlAs<QTreeWidget>(IDC_COLOR_PRIORITY_LIST);
        QCOMPARE(list->topLevelItemCount(), 10);
        QCOMPARE(list->topLevelItem(1)->text(0), QString("24"));
        QCOMPARE(list->topLevelItem(1)->text(1), QString("One day"));
        // Choosing a row shows its icon; an icon button changes the row.
        page.m_listPriority.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        QVERIFY(page.GetControlAs<QRadioButton>(IDC_COLOR_ICON_YELLOW)->isChecked());
        fixtures::Click(page, IDC_COLOR_ICON_RED);
        // The icon button changes the page's own rows at once, from 1 (yellow) to 0 (red), and the
        // row stays selected so that another icon can be tried on it.
        QCOMPARE(page.m_rows[1].GetPriority(), 0);
        QCOMPARE(page.m_listPriority.GetNextItem(-1, LVNI_SELECTED), 1);
        // Still 1 in the working context: the page holds its changes in its own rows until it is
        // left or OK is pressed. That is also what gives Undo something to return to.
        priorityWhileShown = g_propertiesContext.m_colorConfig.GetTimescalePriority(1);
        // Undo brings the working context's rows back.
        fixtures::Click(page, IDC_COLOR_UNDO);
        QCOMPARE(page.m_rows[1].GetPriority(), 1);
        // Clear: every row green, no icon checked, until the page is left.
        fixtures::Click(page, IDC_COLOR_CLEAR);
        for (int i = 0; i < 10; ++i) {
            iconsAfterClear << page.m_rows[i].GetPriority();
        }
        radiosClearedByClear = !page.GetControlAs<QRadioButton>(IDC_COLOR_ICON_RED)->isChecked() &&
                               !page.GetControlAs<QRadioButton>(IDC_COLOR_ICON_YELLOW)->isChecked() &&
                               !page.GetControlAs<QRadioButton>(IDC_COLOR_ICON_GREEN)->isChecked();
        // Row 0 is already green on the page but still red in the working context; leaving the
        // page in the next step is what turns the stored value from 0 to 2.
        QCOMPARE(g_propertiesContext.m_colorConfig.GetTimescalePriority(0), 0);
        QVERIFY(ShowPage(sheet, kSelection));
        QCOMPARE(g_propertiesContext.m_colorConfig.GetTimescalePriority(0), 2);
        // OK while the page is shown stores its rows too.
        QVERIFY(ShowPage(sheet, kColors));
        page.m_listPriority.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        fixtures::Click(page, IDC_COLOR_ICON_YELLOW);
        fixtures::Press(sheet, IDOK);
    });
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(priorityWhileShown, 1);
    QCOMPARE(iconsAfterClear, QList<int>(10, 2));
    QVERIFY(radiosClearedByClear);
    const CColorConfig& colors = holder.GetContext()->m_colorConfig;
    QCOMPARE(colors.GetTimescalePriority(0), 1);
    // Row 1 ends green from Clear, as the yellow click went to row 0 alone. Its code must still be
    // "24", because Clear resets the priorities and leaves the entries in place.
    QCOMPARE(colors.GetTimescalePriority(1), 2);
    CCodeListEntry row;
    colors.GetTimescale(1, &row);
    QCOMPARE(row.GetCode(), std::string("24"));
}

void TestProperties::colorsHatchRows()
{
    CPropertiesSheet holder;
    QStringList shown;
    int entries = 0;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kColors));
        CWnd& page = *sheet.GetPage(kColors);
        // These three boxes stand for hatch rows 1 to 3, which WindowContext() fills with the
        // awkward codes.
        for (int id : {IDC_COLOR_HORIZONTAL, IDC_COLOR_VERTICAL, IDC_COLOR_UPWARDS_HATCH}) {
            shown << page.GetControlAs<QComboBox>(id)->currentText();
        }
        entries = page.GetControlAs<QComboBox>(IDC_COLOR_CROSS_HATCH)->count();
        // Passing through the boxes stores nothing.
        fixtures::Focus(page, IDC_COLOR_HORIZONTAL);
        fixtures::Focus(page, IDC_COLOR_VERTICAL);
        fixtures::Focus(page, IDC_COLOR_UPWARDS_HATCH);
        fixtures::Focus(page, IDC_COLOR_PRIORITY_LIST);
        // A procedure chosen is stored when its box is left.
        PickAndLeave(page, IDC_COLOR_VERTICAL, 0, IDC_COLOR_PRIORITY_LIST);
        fixtures::Focus(page, IDC_COLOR_CROSS_HATCH);
        // Chosen but not left: the box still has the focus when OK is pressed, so the value counts
        // only if OK runs the check of the focused box.
        page.GetControlAs<QComboBox>(IDC_COLOR_CROSS_HATCH)->setCurrentIndex(1);
        fixtures::Press(sheet, IDOK);  // the box with the focus is checked first
    });
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    // Row 1's code has trailing blanks; row 2's is unknown; row 3's procedure
    // has a description that begins like another one.
    QCOMPARE(shown, (QStringList{"Maintenance", "", "Repair visit"}));
    QCOMPARE(entries, 3);
    const CColorConfig& colors = holder.GetContext()->m_colorConfig;
    CCodeDescPair hatch;
    colors.GetHatch(1, &hatch);
    // The box showed "Maintenance", but passing through it must not rewrite the row: the code
    // keeps its blanks and the description stays empty, as in the context handed in.
    QCOMPARE(hatch, CCodeDescPair("20  ", ""));
    colors.GetHatch(2, &hatch);
    // The unknown "99" is replaced because a procedure was picked in this box. An entry the
    // planner does choose is stored with its code and its description.
    QCOMPARE(hatch, CCodeDescPair("10", "Repair"));
    colors.GetHatch(3, &hatch);
    QCOMPARE(hatch, CCodeDescPair("30", ""));
    colors.GetHatch(5, &hatch);
    QCOMPARE(hatch, CCodeDescPair("20", "Maintenance"));
    // One request serves all the hatch boxes, and leaving them does not ask again.
    QCOMPARE(m_erp->callsTo(kProcedures).size(), std::size_t(1));
}

// ---------------------------------------------------------------------------
// Selection

void TestProperties::selectionCodeBoxes_data()
{
    // The columns are the box, the text typed, the message code if it is refused, and the value in
    // the working context afterwards. For a refused row that is the value from WindowContext().
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");

    QTest::newRow("centre") << IDC_SEL_SERVICE_CENTER << "C2"
                            << ""
                            << "C2";
    QTest::newRow("centre in other case") << IDC_SEL_SERVICE_CENTER << "c2"
                                          << "svplnm2745"
                                          << "C1";
    // "ALL" is accepted although the list of centres has no such code, and an emptied box is
    // stored as "ALL" too.
    QTest::newRow("centre ALL") << IDC_SEL_SERVICE_CENTER << "ALL"
                                << ""
                                << "ALL";
    QTest::newRow("centre emptied") << IDC_SEL_SERVICE_CENTER << ""
                                    << ""
                                    << "ALL";
    QTest::newRow("area") << IDC_SEL_SERVICE_AREA << "A1"
                          << ""
                          << "A1";
    // The scripted ERP does know "A2", but the list handed to the sheet does not, and the check
    // goes by the list in hand.
    QTest::newRow("area unknown") << IDC_SEL_SERVICE_AREA << "A2"
                                  << "svplnm2746"
                                  << "A1";
    QTest::newRow("employee, not the longer code") << IDC_SEL_EMPLOYEE_FROM << "E1"
                                                   << ""
                                                   << "E1";
    // Trailing blanks are cut off both for the lookup and for what is stored.
    QTest::newRow("employee with trailing blanks") << IDC_SEL_EMPLOYEE_TO << "E10  "
                                                   << ""
                                                   << "E10";
    QTest::newRow("employee unknown") << IDC_SEL_EMPLOYEE_FROM << "E7"
                                      << "svplnm2747"
                                      << "E1";
    QTest::newRow("employee emptied") << IDC_SEL_EMPLOYEE_FROM << ""
                                      << ""
                                      << "ALL";
    QTest::newRow("configuration") << IDC_SEL_CONFIGURATION_TO << "CF2"
                                   << ""
                                   << "CF2";
    QTest::newRow("configuration unknown") << IDC_SEL_CONFIGURATION_FROM << "CF9"
                                           << "svplnm2748"
                                           << "ALL";
}

void TestProperties::selectionCodeBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    CPropertiesSheet holder;
    std::string boxAfter;
    bool refocused = false;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kSelection));
        CWnd& page = *sheet.GetPage(kSelection);
        // The focus goes on to a check box, which has no check of its own that could add a
        // message.
        TypeAndLeave(page, box, typed.toStdString(), IDC_SEL_ORDER_FREE);
        refocused = HasFocus(page, box);
        boxAfter = Text(page, box);
        fixtures::Press(sheet, IDCANCEL);
    });
    if (!message.isEmpty()) {
        script.Box(IDOK, "erp text");
    }
    QCOMPARE(Run(holder), FALSE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Messages(),
             message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
    QCOMPARE(refocused, !message.isEmpty());
    const CSelection& s = g_propertiesContext.m_selection;
    std::string value;
    // Reads the one field that belongs to the box under test; the last case stands for the upper
    // configuration box.
    switch (box) {
    case IDC_SEL_SERVICE_CENTER: s.GetServiceCenter(value); break;
    case IDC_SEL_SERVICE_AREA: s.GetServiceArea(value); break;
    case IDC_SEL_EMPLOYEE_FROM: s.GetEmployeeFrom(value); break;
    case IDC_SEL_EMPLOYEE_TO: s.GetEmployeeTo(value); break;
    case IDC_SEL_CONFIGURATION_FROM: s.GetConfigurationFrom(value); break;
    default: s.GetConfigurationTo(value); break;
    }
    QCOMPARE(value, stored.toStdString());
    // A refused code stays in the box for the planner to mend.
    if (!message.isEmpty()) {
        QCOMPARE(boxAfter, typed.toStdString());
    }
}

void TestProperties::selectionCentreAndAreaReload()
{
    CSessionContext window = WindowContext();
    // Starts with a real code instead of "ALL", so that its reset by the change of centre can be
    // seen at the end.
    window.m_selection.SetConfigurationTo(std::string("CF2"));
    CPropertiesSheet holder;
    std::string areaDescription;
    int areaItems = 0;
    // Starts with a text the box cannot show, so the empty string expected later must really have
    // been read from it.
    std::string employeeFrom = "?";
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kSelection));
        CWnd& page = *sheet.GetPage(kSelection);
        QCOMPARE(Text(page, IDC_SEL_CENTER_DESCRIPTION), std::string("North centre"));
        QCOMPARE(Text(page, IDC_SEL_EMPLOYEE_FROM), std::string("E1"));
        QCOMPARE(Text(page, IDC_SEL_EMPLOYEE_TO), std::string());
        // Showing the page has loaded lists of its own. From here the counts are for the change of
        // centre alone.
        m_erp->clearCalls();
        TypeAndLeave(page, IDC_SEL_SERVICE_CENTER, "C2", IDC_SEL_ORDER_FREE);
        areaDescription = Text(page, IDC_SEL_AREA_DESCRIPTION);
        areaItems = page.GetControlAs<QComboBox>(IDC_SEL_SERVICE_AREA)->count();
        employeeFrom = Text(page, IDC_SEL_EMPLOYEE_FROM);
        // Leaving the same centre again reloads nothing.
        const std::size_t calls = m_erp->calls().size();
        // Typing the same centre and leaving must be recognised as no change. A reload here would
        // also set the area, engineers and configurations back to "ALL".
        TypeAndLeave(page, IDC_SEL_SERVICE_CENTER, "C2", IDC_SEL_ORDER_FREE);
        QCOMPARE(m_erp->calls().size(), calls);
        fixtures::Press(sheet, IDOK);
    });
    QCOMPARE(Run(holder, window), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    // The old area "A1" need not exist in the new centre, so the selection falls back to all areas
    // and the description says so.
    QCOMPARE(areaDescription, std::string("All Service Areas"));
    QCOMPARE(areaItems, 2);
    QCOMPARE(employeeFrom, std::string());
    const auto areaCalls = m_erp->callsTo(kServiceAreas);
    QCOMPARE(areaCalls.size(), std::size_t(1));
    QCOMPARE(areaCalls[0].bstr(5), std::string("C2"));
    // Engineers and configurations of the new centre, all of them.
    const auto employeeCalls = m_erp->callsTo(kEmployees);
    QCOMPARE(employeeCalls.size(), std::size_t(1));
    // The centre is searched for in the whole argument list, while the range of engineers is
    // checked by position: 6 and 7 must both be "ALL", although "E1" was the lower end before.
    QCOMPARE(employeeCalls[0].argList().find("C2") != std::string::npos, true);
    QCOMPARE(employeeCalls[0].bstr(6), std::string("ALL"));
    QCOMPARE(employeeCalls[0].bstr(7), std::string("ALL"));
    QCOMPARE(m_erp->callsTo(kConfigurationCodes).size(), std::size_t(1));
    const CSelection& s = holder.GetContext()->m_selection;
    std::string value;
    s.GetServiceArea(value);
    QCOMPARE(value, std::string("ALL"));
    s.GetEmployeeFrom(value);
    QCOMPARE(value, std::string("ALL"));
    s.GetConfigurationTo(value);
    QCOMPARE(value, std::string("ALL"));
    QCOMPARE(holder.GetServiceAreaList()->GetCount(), 2);
}

void TestProperties::selectionDatesAndStatuses()
{
    CPropertiesSheet holder;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            QVERIFY(ShowPage(sheet, kSelection));
            CWnd& page = *sheet.GetPage(kSelection);
            // From after to: refused, the pair shows the stored from again.
            SetPicker(page, IDC_SEL_FROM_DATE, kNow + 6 * kDay);
            // Moves straight to the other pair. Six days is past the stored upper end of five, so
            // the check sends the focus back to the picker just left.
            fixtures::Focus(page, IDC_SEL_TO_DATE);
            QVERIFY(HasFocus(page, IDC_SEL_FROM_DATE));
            // To equal to from: stored.
            SetPicker(page, IDC_SEL_TO_TIME, kNow - 5 * kDay, false);
            // Both halves now hold the lower end exactly. Moving the focus to a check box then
            // runs the check once, on the complete value, and an equal pair is accepted.
            SetPicker(page, IDC_SEL_TO_DATE, kNow - 5 * kDay);
            fixtures::Focus(page, IDC_SEL_ORDER_FREE);
            // Each press flips a box: the first two go from 1 to 0, the third from 0 to 1, as the
            // window's context starts with blocked switched off. Free planned activities are not
            // touched and stay at 1.
            for (int id : {IDC_SEL_PLANNED_FINAL, IDC_SEL_ORDER_CANCELED, IDC_SEL_ORDER_BLOCKED}) {
                fixtures::Press(page, id);
            }
            fixtures::Press(sheet, IDOK);
        })
        .Box(IDOK, "erp text");
    CSessionContext window = WindowContext();
    window.m_selection.SetBlocked(0);
    QCOMPARE(Run(holder, window), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Messages(), std::vector<std::string>{"svplnm2718"});
    const CSelection& s = holder.GetContext()->m_selection;
    time32_t t = 0;
    s.GetFromTime(&t);
    QCOMPARE(t, kNow - 5 * kDay);
    s.GetToTime(&t);
    QCOMPARE(t, kNow - 5 * kDay);
    QCOMPARE(s.GetFinalPlannedActivities(), 0);
    QCOMPARE(s.GetCanceledOrders(), 0);
    int blocked = 0;
    s.GetBlocked(&blocked);
    QCOMPARE(blocked, 1);
    QCOMPARE(s.GetFreePlannedActivities(), 1);
}

// ---------------------------------------------------------------------------
// OK and Cancel with a value in the box that has the focus

void TestProperties::enterRunsTheCheckOfTheFocusedBox()
{
    // Needed for the "XY" typed at the end: the check of the box loads the setting before the
    // sheet can close.
    m_erp->always(kLoadSetting).answer(1).text(2, "Extra yard");
    CPropertiesSheet holder;
    bool openAfterRefusal = false;
    bool openAfterEnter = false;
    DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            CWnd& page = *sheet.GetPage(kGeneral);
            fixtures::Focus(page, IDC_SYSTEM_SETTING);
            fixtures::SetText(page, IDC_SYSTEM_SETTING, "QQ");
            fixtures::Press(sheet, IDOK);  // refused: the sheet stays
            fixtures::Press(sheet, IDOK);  // right away again: not told twice
            openAfterRefusal = !sheet.IsEnded();
            // Sent as a key to the widget that has the focus, so that Enter takes the way it does
            // for a planner. Unlike the second press of OK, it does tell about the refused code
            // again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the planner presses Enter
            openAfterEnter = !sheet.IsEnded();
            fixtures::SetText(page, IDC_SYSTEM_SETTING, "XY");
            // Accepted this time: one press of Enter both loads the setting and ends the sheet
            // with OK.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        })
        .Box(IDOK, "erp text")
        .Box(IDOK, "erp text");
    QCOMPARE(Run(holder), TRUE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(openAfterRefusal);
    QVERIFY(openAfterEnter);
    QCOMPARE(Messages(), (std::vector<std::string>{"svplnm2744", "svplnm2744"}));
    QCOMPARE(Code(*holder.GetContext()), std::string("XY"));

    // A typed engineer counts when OK is pressed in its box.
    CPropertiesSheet second;
    DialogScript again;
    again.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kSelection));
        CWnd& page = *sheet.GetPage(kSelection);
        // The focus stays in the box, so nothing has stored the typed engineer when OK is pressed.
        // The check run by OK has to do it, or the code would be lost.
        fixtures::Focus(page, IDC_SEL_EMPLOYEE_TO);
        fixtures::SetText(page, IDC_SEL_EMPLOYEE_TO, "E10");
        fixtures::Press(sheet, IDOK);
    });
    QCOMPARE(Run(second), TRUE);
    QVERIFY2(again.Done(), again.Report().c_str());
    std::string to;
    second.GetContext()->m_selection.GetEmployeeTo(to);
    QCOMPARE(to, std::string("E10"));
}

void TestProperties::cancelNeedsNoValidValue()
{
    CPropertiesSheet holder;
    DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        QVERIFY(ShowPage(sheet, kSelection));
        CWnd& page = *sheet.GetPage(kSelection);
        fixtures::Focus(page, IDC_SEL_SERVICE_CENTER);
        fixtures::SetText(page, IDC_SEL_SERVICE_CENTER, "NOPE");
        // The unknown centre is still in the focused box. Cancel must end the sheet without
        // running that box's check, so no message step is scripted and no message code may have
        // been asked for.
        fixtures::Click(sheet, IDCANCEL);
    });
    QCOMPARE(Run(holder), FALSE);
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(Messages().empty());
}

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
