// The Properties sheet on the ERP server with a demo database: a new setting
// stored with the sheet's edits and named in the settings file, the switch
// to another setting, Delete, the demo's service procedures and the areas of
// a chosen centre, all as the ERP keeps them.
#include "propertiestest.h"

#include "app/settingdlgs.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "model/loginsettings.h"
#include "platform/erpserver/classes.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/textprint.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::DialogScript;
using namespace propertiestest;

namespace {

constexpr int kCompany = 100;
// Monday 2 March 2026, 10:30 in the time zone of the test.
constexpr time32_t kNow = 1772443800;

// Builds a fresh context on each call, so the one used to connect and the one shown in the sheet
// are equal but separate objects. The setting code ABC set here is the one the test saves,
// switches back to and deletes.
CSessionContext PlannerContext()
{
    CSessionContext c;
    c.m_loginInfo = fixtures::DemoPlannerLogin(kCompany);
    c.m_loginInfo.SetSettingCode("ABC");
    c.m_loginInfo.SetSettingDescription("Board north");
    c.SetDefaults();
    return c;
}

// Asks the ERP for its list on each call instead of reading the sheet's state. Sorting makes the
// result independent of the order in which the ERP lists the settings, so it can be compared with
// a literal vector.
std::vector<std::string> SettingCodes(const CSessionContext& c)
{
    CSettingList list;
    ErpListUserSettings(c, &list);
    std::vector<std::string> codes;
    for (const CSettingPair& p : list) {
        codes.push_back(p.GetCode());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

// Qt Test runs initTestCase first and cleanupTestCase last. The guards are members, so the fixed
// clock and the page size are in place before the first slot connects to the ERP.
class TestPropertiesDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsCentresAndProceduresFromTheErp();

private:
    fixtures::ZoneAndClock m_time{fixtures::kCentralEurope, kNow};
    // Lists come in pages of two.
    fixtures::EnvironmentGuard m_pageSize{"DORVANE_ERP_PAGE_SIZE", "2"};
    QTemporaryDir m_dir;
    QString m_oldDir;
};

void TestPropertiesDemo::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    dorvane::RegisterResources();
    QVERIFY(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    // The old directory has to be read before this call, because cleanup goes back to it.
    QDir::setCurrent(m_dir.path());  // where a save writes the settings file
    // An empty string means success; any other text shows up in the failure message. The database
    // must exist before the connection below.
    QCOMPARE(fixtures::MakeDemoErp(m_dir.filePath("erp.sqlite").toStdString(), {kCompany, 200}), std::string());
    QCOMPARE(ErpConnect(PlannerContext()), 1);
}

void TestPropertiesDemo::cleanupTestCase()
{
    ErpDisconnect();
    erpserver::UnregisterClasses();
    unsetenv("DORVANE_ERP_DATABASE");
    // Leaves the temporary directory before m_dir is destroyed and removes it.
    QDir::setCurrent(m_oldDir);
}

void TestPropertiesDemo::settingsCentresAndProceduresFromTheErp()
{
    CSessionContext window = PlannerContext();
    // ABC must be in the ERP before the sheet opens, or the later switch back to it would find
    // nothing stored.
    QCOMPARE(ErpSaveUserSetting(window), 1);
    CServiceCenterList centres;
    QCOMPARE(ErpLoadServiceCenters(window, &centres), 1);
    QVERIFY(centres.GetCount() > 1);
    CServiceCenterRecord centre;
    QVERIFY(centres.GetAt(0, centre));
    // The centre goes into a copy, so window keeps its own selection and the sheet gets the centre
    // only when the script types it.
    CSessionContext atCentre = window;
    atCentre.m_selection.SetServiceCenter(centre);
    CServiceAreaList centreAreas;
    QCOMPARE(ErpLoadServiceAreas(atCentre, &centreAreas), 1);
    QVERIFY(centreAreas.GetCount() > 0);
    CCodeDescList procedures;
    QCOMPARE(ErpLoadServiceProcedures(window, &procedures), 1);

    CPropertiesSheet holder;
    holder.SetContext(window);
    holder.SetServiceCenterList(centres);
    // The sheet starts with no areas, so those counted later must come from choosing the centre.
    CServiceAreaList none;
    holder.SetServiceAreaList(none);
    int procedureEntries = 0;
    int areaEntries = 0;
    std::vector<std::string> afterNew;
    std::string iniAfterNew;
    int timeViewAfterSwitch = 0;
    DialogScript script;
    // The handlers run inside DoModal and write to the locals above by reference. A failing
    // QVERIFY in a handler returns from that handler only, not from the test method.
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
            QVERIFY(ShowPage(sheet, kColors));
            procedureEntries = sheet.GetPage(kColors)->GetControlAs<QComboBox>(IDC_COLOR_CROSS_HATCH)->count();
            QVERIFY(ShowPage(sheet, kSelection));
            CWnd& selection = *sheet.GetPage(kSelection);
            TypeAndLeave(selection, IDC_SEL_SERVICE_CENTER, centre.GetCode(), IDC_SEL_ORDER_FREE);
            areaEntries = selection.GetControlAs<QComboBox>(IDC_SEL_SERVICE_AREA)->count();
            QCOMPARE(Text(selection, IDC_SEL_CENTER_DESCRIPTION), centre.GetDescription());
            QVERIFY(ShowPage(sheet, kDisplay));
            // This edit is made before New, so it is stored with QRT and not with ABC. The pick
            // passes 4, and the time view expected at the end is 5.
            PickAndLeave(*sheet.GetPage(kDisplay), IDC_DISPLAY_TIME_VIEW, 4, IDC_DISPLAY_DATA_VIEW);
            QVERIFY(ShowPage(sheet, kGeneral));
            CWnd& general = *sheet.GetPage(kGeneral);
            fixtures::Press(general, IDC_SYSTEM_NEW);
            afterNew = SettingCodes(window);
            CLoginInfo ini;
            IniReadLoginSettings(kLoginSettingsFileName, &ini);
            ini.GetSettingCode(iniAfterNew);
            // Back to the first setting, which the ERP holds with days.
            TypeAndLeave(general, IDC_SYSTEM_SETTING, "ABC", IDC_SYSTEM_NEW);
            // ABC was saved before the edit, so its time view is 2 here; a 5 would mean the edit
            // had leaked into the old setting.
            timeViewAfterSwitch = g_propertiesContext.m_viewSettings.TimeView();
            // Delete it, then take the new one.
            fixtures::Press(general, IDC_SYSTEM_DELETE);
            TypeAndLeave(general, IDC_SYSTEM_SETTING, "QRT", IDC_SYSTEM_NEW);
            fixtures::Press(sheet, IDOK);
        })
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            // Typed in lower case, while the checks expect QRT in the ERP, the settings file and
            // the result.
            fixtures::SetText(d, IDC_NEW_CODE, "qrt");
            fixtures::SetText(d, IDC_NEW_DESCRIPTION, "Quarters");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "The user setting has been saved.")
        .Box(IDYES, "Do you want to delete this user setting?")
        .Box(IDOK, "The user setting has been deleted.");
    QCOMPARE(holder.DoModal(), TRUE);
    // Fails with the script's report if an expected dialog or message box did not appear.
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(procedureEntries, procedures.GetCount());
    QCOMPARE(areaEntries, centreAreas.GetCount());
    QCOMPARE(afterNew, (std::vector<std::string>{"ABC", "QRT"}));
    QCOMPARE(iniAfterNew, std::string("QRT"));
    QCOMPARE(timeViewAfterSwitch, 2);
    // ABC is gone after the delete, and OK has not brought it back.
    QCOMPARE(SettingCodes(window), std::vector<std::string>{"QRT"});

    // What OK hands back is the new setting as the ERP stored it.
    const CSessionContext& result = *holder.GetContext();
    std::string code;
    result.m_loginInfo.GetSettingCode(code);
    QCOMPARE(code, std::string("QRT"));
    QCOMPARE(result.m_viewSettings.TimeView(), 5);
    std::string centreCode;
    result.m_selection.GetServiceCenter(centreCode);
    QCOMPARE(centreCode, centre.GetCode());
    QCOMPARE(holder.GetServiceAreaList()->GetCount(), centreAreas.GetCount());
}

// Supplies main with the application object that widgets need. The moc include is required because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPropertiesDemo)
#include "tst_properties_demo.moc"
