// The planning view offscreen against the demo ERP in a temporary database:
// the first load, Reload and its fallbacks, the remembered row height, the
// centre and area boxes, Change company, Get and Set Defaults, printing.
#include "viewtest.h"

#include "app/settingdlgs.h"
#include "dialogs/propertiessheet.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "model/loginsettings.h"
#include "platform/erpserver/store.h"
#include "platform/afx/afx.h"
#include "res/resource.h"
#include "tests/app/apptest.h"
#include "tests/fixtures/controls.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/layoutcheck.h"
#include "tests/fixtures/printed.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using fixtures::DialogScript;
using viewtest::ViewWindow;

namespace {

using Texts = std::vector<std::string>;

QComboBox* Box(CDorvaneView& view, int id)
{
    return view.GetControlAs<QComboBox>(id);
}

using fixtures::ComboItems;

// Takes the text by control id through the view, so it works for the description fields as well as
// for the boxes.
std::string Shown(CDorvaneView& view, int id)
{
    std::string text;
    view.GetDlgItemText(id, text);
    return text;
}

// The getters of CSelection write into an out parameter. Passing the getter as a member pointer
// turns the result into a value that can stand inside QCOMPARE, as in Code(s,
// &CSelection::GetServiceArea).
std::string Code(const CSelection& s, void (CSelection::*get)(std::string&) const)
{
    std::string out;
    (s.*get)(out);
    return out;
}

// Picks an item of a box from its list, as the planner does.
void Pick(QComboBox* box, const std::string& code)
{
    // findText matches the whole code and returns -1 when it is not in the list, which leaves the
    // box with nothing selected. Qt does not treat an index set in code as a choice by the user,
    // so the close-up notification is sent by hand afterwards. The order matters: the view must
    // find the new text when the notification arrives.
    box->setCurrentIndex(box->findText(QString::fromStdString(code)));
    afx::SendControlNotify(box, CBN_CLOSEUP);
}

// The engineers of the demo company, as the ERP counts them.
int DemoEngineers(const CSessionContext& context)
{
    // The number is asked from the ERP with the caller's context instead of being written down, so
    // the expectation follows the context the board was loaded for.
    CEmployeeList list;
    ErpLoadEmployees(context, &list);
    return list.GetCount();
}

// Saves a setting of the planner's in the ERP, as another window would.
void SaveSetting(int company, const std::string& code, int timescale, int dataView)
{
    // Starts from the planner's usual context for the company, so the saved setting differs from
    // it only in code, time scale and data view. A QCOMPARE that fails here marks the test as
    // failed but returns only from this helper; the calling test goes on.
    CSessionContext c = viewtest::PlannerContext(company);
    c.m_loginInfo.SetSettingCode(code);
    c.m_viewSettings.TimeView(timescale);
    c.m_viewSettings.DataView(dataView);
    QCOMPARE(ErpSaveUserSetting(c), 1);
}

// Rows added to the demo ERP for one test and taken out again after it.
class ExtraRows {
public:
    // Opens a second connection to the database the tests share, which must exist already. An
    // empty add inserts nothing, but the removal still runs at the end; its DELETE statements then
    // simply match no rows.
    ExtraRows(const std::string& database, std::string add, std::string remove)
        : m_store(database, erpserver::Store::OpenMode::ExistingOnly), m_remove(std::move(remove))
    {
        if (!add.empty())
            m_store.exec(add);
    }
    // Removing the rows in the destructor covers failures too: a failed QCOMPARE leaves the test
    // function early, and the rows must not stay behind for the tests that follow.
    ~ExtraRows() { m_store.exec(m_remove); }
    // A copy would run the removal a second time, possibly while the original's rows are still
    // needed.
    ExtraRows(const ExtraRows&) = delete;
    ExtraRows& operator=(const ExtraRows&) = delete;

private:
    erpserver::Store m_store;
    std::string m_remove;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase and cleanupTestCase
// run once around them, and init runs before each test function and again before each row of a
// data table. A slot ending in _data only fills the table for the slot of the same name.
class TestView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstLoadFillsTheBoardFromTheErp();
    void reloadFallsBackToDaysAndLoadsNothingForAnUnknownView_data();
    void reloadFallsBackToDaysAndLoadsNothingForAnUnknownView();
    void timescaleCommandsRescaleWithoutLoading();
    void rowHeightHoldsForOneReload();
    void centreBoxActsOnlyOnAChange();
    void areaBoxTakesThePickedArea();
    void boxesSelectOnlyAnExactCode();
    void formKeepsItsControlsApartAtEveryWidth_data();
    void formKeepsItsControlsApartAtEveryWidth();
    void changeCompanyToTheSameCompanyChangesNothing();
    void changeCompanyReloadsListsAndBoardOfThisWindowOnly();
    void changeCompanyKeepsOnlyACentreAndAreaTheNewCompanyHas_data();
    void changeCompanyKeepsOnlyACentreAndAreaTheNewCompanyHas();
    void getDefaultsTakesTheSettingAtTheNextReload();
    void getDefaultsKeepsTheContextWhenTheErpHasNoSetting();
    void setDefaultsSavesOrSaysItDidNot();
    void acceptedPropertiesBecomeCurrentSavedAndShown();
    void propertiesSheetSavesAndReloadsOrChangesNothing();
    void printGoesThroughThePrintDialogToAPdfFile();
    void reloadKeepsTheTimeInView();
    void rowHeadingsShowWholeWhereTheBoardHasRoom_data();
    void rowHeadingsShowWholeWhereTheBoardHasRoom();

private:
    // One demo ERP serves the whole run, from initTestCase to cleanupTestCase. What a test writes
    // to its database can therefore be met by a later one.
    std::unique_ptr<viewtest::DemoErp> m_erp;
};

void TestView::initTestCase()
{
    m_erp = std::make_unique<viewtest::DemoErp>();
}

void TestView::cleanupTestCase()
{
    m_erp.reset();
}

void TestView::init()
{
    // The current session context is static and shared by all windows, and several tests change
    // it. Resetting it here makes each test, and each data row, start from the same context.
    viewtest::DemoErp::ResetCurrent();
}

void TestView::firstLoadFillsTheBoardFromTheErp()
{
    // A script with no steps expects no dialog. It is set up before the window, so it covers the
    // load that the window does while it opens.
    DialogScript script;
    ViewWindow window;
    CDorvaneView& view = window.view();
    QVERIFY2(script.Done(), script.Report().c_str());

    // Every engineer of the company is a row, with their orders as blocks.
    const sched::SchedModel& model = window.model();
    // Comparing with the ERP's own count would also pass if both were zero, hence the lower bound
    // on the next line.
    QCOMPARE(model.rowCount(), DemoEngineers(view.m_context));
    QVERIFY(model.rowCount() > 10);
    QVERIFY(model.blockCount() > model.rowCount());
    QCOMPARE(model.columnHeading(1), std::string("Service\nEngineer"));
    QCOMPARE(view.m_board.m_nRowCount, model.rowCount());
    QCOMPARE(model.scale().upper.unit, 3);
    QCOMPARE(model.scale().lower.unit, 4);  // days
    QCOMPARE(view.m_context.m_viewSettings.TimeView(), int(CViewSettings::Days));

    // The boxes: every centre of the company, none selected for "ALL".
    QCOMPARE(ComboItems(Box(view, IDC_VIEW_SERVICE_CENTER)), (Texts{"MIDLANDS", "NORTH", "SOUTH"}));
    // "ALL" is not an entry of the list, so the box has index -1 for it and only the description
    // beside it tells the planner that nothing is filtered.
    QCOMPARE(Box(view, IDC_VIEW_SERVICE_CENTER)->currentIndex(), -1);
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), std::string("All Service Centers"));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_AREA_DESC), std::string("All Service Areas"));
}

void TestView::reloadFallsBackToDaysAndLoadsNothingForAnUnknownView_data()
{
    QTest::addColumn<int>("timescale");
    QTest::addColumn<int>("dataView");
    QTest::addColumn<int>("storedTimescale");
    QTest::addColumn<int>("lowerUnit");
    QTest::addColumn<bool>("rows");

    // Time scales 0 and 7 are not known: the reload stores 2 in the context instead, and the board
    // gets days, lower unit 4. Time scale 4 is known, so it stays 4 and gives months, lower unit
    // 2. In the last row time scale 1 is kept and applied, but data view 9 loads no rows.
    QTest::newRow("timescale 0") << 0 << 1 << 2 << 4 << true;
    QTest::newRow("timescale 7") << 7 << 1 << 2 << 4 << true;
    QTest::newRow("months") << 4 << 1 << 4 << 2 << true;
    QTest::newRow("data view 9") << 1 << 9 << 1 << 5 << false;
}

void TestView::reloadFallsBackToDaysAndLoadsNothingForAnUnknownView()
{
    QFETCH(int, timescale);
    QFETCH(int, dataView);
    QFETCH(int, storedTimescale);
    QFETCH(int, lowerUnit);
    QFETCH(bool, rows);

    ViewWindow window;
    CDorvaneView& view = window.view();
    // The values go straight into the context, past the menu commands, so it is the reload itself
    // that has to deal with those it does not know.
    view.m_context.m_viewSettings.TimeView(timescale);
    view.m_context.m_viewSettings.DataView(dataView);
    view.OnFileReload();

    QCOMPARE(view.m_context.m_viewSettings.TimeView(), storedTimescale);
    QCOMPARE(window.model().scale().lower.unit, lowerUnit);
    QCOMPARE(window.model().rowCount() > 0, rows);
    // An unknown data view leaves the heading of the column empty as well, so the board does not
    // announce engineers or configurations it has not loaded.
    if (!rows)
        QCOMPARE(window.model().columnHeading(1), std::string());
}

void TestView::timescaleCommandsRescaleWithoutLoading()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    const int blocks = window.model().blockCount();
    view.m_board.AddEmployeeRow("Not from the ERP", "X1");  // a reload would drop it

    view.OnTimescaleQuarter();

    QCOMPARE(view.m_context.m_viewSettings.TimeView(), int(CViewSettings::Quarters));
    QCOMPARE(window.model().scale().upper.unit, 0);
    QCOMPARE(window.model().scale().lower.unit, 1);
    // The added row has no blocks, so the count taken before it was added still holds.
    QCOMPARE(window.model().blockCount(), blocks);
    // The marker row was appended last. With 30 engineers it would sit at index 30 of 31 rows, and
    // it must still be there after the rescale.
    QCOMPARE(view.m_board.FindRow("X1"), window.model().rowCount() - 1);
}

void TestView::rowHeightHoldsForOneReload()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    // The event reports the new height, 34, as its second argument. The first and the last row are
    // checked next because the height goes to the whole board and not to one row.
    viewtest::SendEvent(view, sched::event::RowHeightChanged, {com::Variant::I4(2), com::Variant::I2(34)});
    QCOMPARE(window.model().row(0).lineHeight, 34);
    QCOMPARE(window.model().row(window.model().rowCount() - 1).lineHeight, 34);

    view.OnFileReload();
    QCOMPARE(window.model().row(0).lineHeight, 34);
    QCOMPARE(window.model().row(5).lineHeight, 34);

    // The first reload used up the remembered height, so this one brings the rows back to the
    // default of 20.
    view.OnFileReload();
    QCOMPARE(window.model().row(0).lineHeight, 20);
    QCOMPARE(window.model().row(5).lineHeight, 20);
}

void TestView::centreBoxActsOnlyOnAChange()
{
    DialogScript script;
    ViewWindow window;
    CDorvaneView& view = window.view();
    QComboBox* centres = Box(view, IDC_VIEW_SERVICE_CENTER);
    QComboBox* areas = Box(view, IDC_VIEW_SERVICE_AREA);
    const Texts allAreas = ComboItems(areas);

    // Leaving the box with nothing picked, as it was: nothing changes.
    view.m_context.m_selection.SetEmployeeFrom(std::string("E0003"));
    // The employee code set just before is a marker. A change of centre puts the ranges back to
    // "ALL", as the next step shows, so finding E0003 afterwards proves that the view saw no
    // change.
    afx::SendControlNotify(centres, CBN_KILLFOCUS);
    QCOMPARE(Code(view.m_context.m_selection, &CSelection::GetEmployeeFrom), std::string("E0003"));
    QCOMPARE(ComboItems(areas), allAreas);

    // Another centre: its areas, every range back to "ALL".
    Pick(centres, "NORTH");
    // A reference into the view's context and not a copy, so every later comparison reads the
    // selection as it is at that moment.
    const CSelection& s = view.m_context.m_selection;
    QCOMPARE(Code(s, &CSelection::GetServiceCenter), std::string("NORTH"));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), std::string("Northern Service Centre, Leeds"));
    QCOMPARE(ComboItems(areas), (Texts{"N-HULL", "N-LEEDS", "N-YORK"}));
    QCOMPARE(areas->currentIndex(), -1);
    QCOMPARE(Code(s, &CSelection::GetServiceArea), std::string("ALL"));
    QCOMPARE(Code(s, &CSelection::GetEmployeeFrom), std::string("ALL"));
    QCOMPARE(Code(s, &CSelection::GetConfigurationTo), std::string("ALL"));

    // The same centre again keeps the area that was picked since.
    Pick(areas, "N-YORK");
    // Picking sends the close-up notification, and the loss of focus follows it. Both arrive with
    // the centre the context already has, and neither may clear the area.
    Pick(centres, "NORTH");
    afx::SendControlNotify(centres, CBN_KILLFOCUS);
    QCOMPARE(Code(s, &CSelection::GetServiceArea), std::string("N-YORK"));

    // A text typed rather than picked counts as no centre.
    centres->lineEdit()->setFocus();
    // "SOU" is the start of SOUTH but no code of its own. The view must not complete it to the
    // centre that begins with it.
    QTest::keyClicks(centres->lineEdit(), "SOU");
    afx::SendControlNotify(centres, CBN_KILLFOCUS);
    QCOMPARE(Code(s, &CSelection::GetServiceCenter), std::string("ALL"));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), std::string("All Service Centers"));
    // The list of areas is emptied here and not filled with the areas of the whole company.
    QCOMPARE(areas->count(), 0);
    QCOMPARE(Code(s, &CSelection::GetServiceArea), std::string("ALL"));

    // None of this reloads the board; the next Reload shows the centre.
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestView::areaBoxTakesThePickedArea()
{
    // Replaces the context that init() set. The lambda is called on the spot to build the
    // argument, and all this has to happen before the window exists, because the window takes its
    // start values from the current context.
    viewtest::DemoErp::ResetCurrent([] {
        CSessionContext c = viewtest::PlannerContext();
        c.m_selection.SetServiceCenter(std::string("SOUTH"));
        return c;
    }());
    ViewWindow window;
    CDorvaneView& view = window.view();
    QComboBox* areas = Box(view, IDC_VIEW_SERVICE_AREA);
    QCOMPARE(ComboItems(areas), (Texts{"S-OXF", "S-READ", "S-SOTON"}));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), std::string("Southern Service Centre, Reading"));
    QCOMPARE(window.model().rowCount(), 12);  // the centre's engineers

    Pick(areas, "S-OXF");
    QCOMPARE(Code(view.m_context.m_selection, &CSelection::GetServiceArea), std::string("S-OXF"));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_AREA_DESC), std::string("Oxford and Banbury"));

    view.OnFileReload();
    // Fewer than the 12 engineers of the centre shows that the area narrowed the load; more than
    // none shows that its code was understood.
    QVERIFY(window.model().rowCount() > 0);
    QVERIFY(window.model().rowCount() < 12);
}

void TestView::boxesSelectOnlyAnExactCode()
{
    // "NORTH " differs from a listed code only by its trailing blank. "N-YO" is the beginning of
    // N-YORK and equals no area code.
    viewtest::DemoErp::ResetCurrent([] {
        CSessionContext c = viewtest::PlannerContext();
        c.m_selection.SetServiceCenter(std::string("NORTH "));
        c.m_selection.SetServiceArea(std::string("N-YO"));
        return c;
    }());
    ViewWindow window;
    CDorvaneView& view = window.view();
    // Trailing blanks aside, the centre is in the list.
    QCOMPARE(Box(view, IDC_VIEW_SERVICE_CENTER)->currentText(), QString("NORTH"));
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), std::string("Northern Service Centre, Leeds"));
    // The area is not: nothing is selected, never the area that starts so.
    QCOMPARE(Box(view, IDC_VIEW_SERVICE_AREA)->currentIndex(), -1);
    // The description stays empty. "All Service Areas" belongs to the code "ALL", and the context
    // holds "N-YO", which is neither that nor a known area.
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_AREA_DESC), std::string());
}

void TestView::formKeepsItsControlsApartAtEveryWidth_data()
{
    QTest::addColumn<int>("width");  // 0: the narrowest the form allows

    QTest::newRow("narrowest") << 0;
    QTest::newRow("half a small screen") << 640;
    QTest::newRow("wide") << 1400;
}

void TestView::formKeepsItsControlsApartAtEveryWidth()
{
    // QFETCH makes a local copy of the value, so it can be replaced by the measured minimum
    // further down.
    QFETCH(int, width);

    ViewWindow window;
    CDorvaneView& view = window.view();
    QWidget& host = window.host();
    // Without margins the form is as wide as its host, which the comparison of the two widths
    // below relies on.
    host.layout()->setContentsMargins(0, 0, 0, 0);
    // The longest description of the demo's centres, and an area of it.
    Pick(Box(view, IDC_VIEW_SERVICE_CENTER), "MIDLANDS");
    Pick(Box(view, IDC_VIEW_SERVICE_AREA), "M-COV");
    QWidget* form = view.GetSafeHwnd();

    // The layouts are settled once before measuring, so the minimum width takes in the texts just
    // picked, and once more after the resize, so the positions checked are the final ones.
    fixtures::SettleLayouts(&host);
    if (width == 0)
        width = host.minimumSizeHint().width();
    host.resize(width, 700);
    fixtures::SettleLayouts(&host);

    // A host asked to be narrower than its contents allow would stay wider. This makes sure the
    // checks that follow run at the width the data row names.
    QCOMPARE(form->width(), width);
    const QStringList overlapping = fixtures::OverlappingControls(form);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join('\n')));
    // Labels are whole at every width; the descriptions of the centre and
    // area from the width of half a small screen on.
    QStringList cut = fixtures::CutTexts(form, false);
    // The two descriptions are measured by hand: the width of the text in the box's own font
    // against the room inside the box. At the narrowest width they may be cut, so they are left
    // out there.
    if (width >= 640) {
        for (int id : {IDC_VIEW_SERVICE_CENTER_DESC, IDC_VIEW_SERVICE_AREA_DESC}) {
            auto* box = view.GetControlAs<QLineEdit>(id);
            if (box->fontMetrics().horizontalAdvance(box->text()) > fixtures::TextRoom(box))
                cut << box->text();
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestView::changeCompanyToTheSameCompanyChangesNothing()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    // A row the ERP does not know. A reload would drop it, so finding it at the end shows that the
    // board was left alone.
    view.m_board.AddEmployeeRow("Not from the ERP", "X1");
    const int rows = window.model().rowCount();
    DialogScript script;
    // The steps are laid down before the command is given, because the command returns only when
    // its dialogs have been answered.
    script
        .Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) {
            viewtest::TypeCompanyAndPressOk(d, viewtest::kCompany);
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDOK, "Company is not changed.");

    view.OnOptionsChangeCompany();

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(window.model().rowCount(), rows);
    QCOMPARE(view.m_board.FindRow("X1"), rows - 1);
    QCOMPARE(view.m_context.m_loginInfo.GetCompany(), viewtest::kCompany);
}

void TestView::changeCompanyReloadsListsAndBoardOfThisWindowOnly()
{
    apptest::WorkFolder folder;
    // The planner's setting code is PLN. The other company needs a setting of that code for the
    // question about overwriting to come up.
    SaveSetting(viewtest::kOtherCompany, "PLN", CViewSettings::Days, CViewSettings::OrdersByEmployee);
    ViewWindow window;
    CDorvaneView& view = window.view();
    DialogScript script;
    script.Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) { viewtest::TypeCompanyAndPressOk(d, viewtest::kOtherCompany); })
        .Box(IDYES, "Setting already exist in the new company. \nDo you want to overwrite?");

    view.OnOptionsChangeCompany();

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(view.m_context.m_loginInfo.GetCompany(), viewtest::kOtherCompany);
    QCOMPARE(ComboItems(Box(view, IDC_VIEW_SERVICE_CENTER)), (Texts{"EAST", "WEST"}));
    // The areas are the new company's too.
    QCOMPARE(ComboItems(Box(view, IDC_VIEW_SERVICE_AREA)), (Texts{"E-IPS", "E-NORW", "W-BRIS", "W-GLOS"}));
    QCOMPARE(window.model().rowCount(), DemoEngineers(view.m_context));
    // The fixed number backs up the comparison above, which would also hold if the view had kept
    // the old company and both sides had counted its engineers.
    QCOMPARE(window.model().rowCount(), 12);
    // Other windows still start in the company of the current context.
    QCOMPARE(CSessionContext().m_loginInfo.GetCompany(), viewtest::kCompany);
}

void TestView::changeCompanyKeepsOnlyACentreAndAreaTheNewCompanyHas_data()
{
    QTest::addColumn<std::string>("alsoInNewCompany");  // SQL
    QTest::addColumn<std::string>("center");
    QTest::addColumn<std::string>("centerShown");
    QTest::addColumn<std::string>("area");
    QTest::addColumn<std::string>("areaShown");
    QTest::addColumn<std::string>("employeeFrom");

    // The company is written into the SQL as 200 and has to agree with viewtest::kOtherCompany,
    // which the dialog is given below.
    const std::string centre = "INSERT INTO service_centers (company, code, description) VALUES "
                               "(200, 'NORTH', 'Northern Office, Norwich');";
    const std::string area = "INSERT INTO service_areas (company, code, description, service_center) VALUES "
                             "(200, 'N-LEEDS', 'Leeds office area', 'NORTH');";
    // Every row begins with NORTH, N-LEEDS and employee E0001 picked in the old company. Here the
    // new company has neither code, so centre, area and employee range all fall back to "ALL".
    QTest::newRow("neither") << std::string() << std::string("ALL") << std::string("All Service Centers")
                             << std::string("ALL") << std::string("All Service Areas") << std::string("ALL");
    // NORTH exists in company 200, so it stays, but with that company's description instead of the
    // one from Leeds. N-LEEDS does not exist there, so the area goes back to "ALL" and takes the
    // employee range with it.
    QTest::newRow("the centre only") << centre << std::string("NORTH") << std::string("Northern Office, Norwich")
                                     << std::string("ALL") << std::string("All Service Areas") << std::string("ALL");
    // Only when centre and area both exist in the new company does the employee range survive,
    // here as E0001.
    QTest::newRow("centre and area") << centre + area << std::string("NORTH")
                                     << std::string("Northern Office, Norwich") << std::string("N-LEEDS")
                                     << std::string("Leeds office area") << std::string("E0001");
}

void TestView::changeCompanyKeepsOnlyACentreAndAreaTheNewCompanyHas()
{
    QFETCH(std::string, alsoInNewCompany);
    QFETCH(std::string, center);
    QFETCH(std::string, centerShown);
    QFETCH(std::string, area);
    QFETCH(std::string, areaShown);
    QFETCH(std::string, employeeFrom);

    apptest::WorkFolder folder;
    // Declared before the window, so the rows are in place when the company changes and are
    // removed only after the window has been destroyed.
    ExtraRows extra(m_erp->DatabasePath(), alsoInNewCompany,
                    "DELETE FROM service_areas WHERE company = 200 AND code = 'N-LEEDS';"
                    "DELETE FROM service_centers WHERE company = 200 AND code = 'NORTH';");
    ViewWindow window;
    CDorvaneView& view = window.view();
    // The order of these steps matters: picking a centre resets the area and the ranges to "ALL",
    // so the area comes second and the employee last.
    Pick(Box(view, IDC_VIEW_SERVICE_CENTER), "NORTH");
    Pick(Box(view, IDC_VIEW_SERVICE_AREA), "N-LEEDS");
    view.m_context.m_selection.SetEmployeeFrom(std::string("E0001"));
    // A setting the new company does not have: the planner makes none.
    view.m_context.m_loginInfo.SetSettingCode("CCX");
    DialogScript script;
    // The new company has no setting CCX, so the planner is offered an existing one, declines, and
    // then cancels the dialog for a new one. Cancelling there does not undo the change of company,
    // as the checks below show.
    script.Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) { viewtest::TypeCompanyAndPressOk(d, viewtest::kOtherCompany); })
        .Box(IDNO, "Do you want to select the existing setting?")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) { fixtures::Press(d, IDCANCEL); });

    view.OnOptionsChangeCompany();

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(view.m_context.m_loginInfo.GetCompany(), viewtest::kOtherCompany);
    const CSelection& s = view.m_context.m_selection;
    QCOMPARE(Code(s, &CSelection::GetServiceCenter), center);
    QCOMPARE(Code(s, &CSelection::GetServiceArea), area);
    QCOMPARE(Code(s, &CSelection::GetEmployeeFrom), employeeFrom);
    QCOMPARE(Code(s, &CSelection::GetConfigurationFrom), std::string("ALL"));
    // The boxes show what the board was loaded for.
    const auto selected = [](QComboBox* box) {
        // No selection in a box stands for "ALL" in the context, so both can be compared with the
        // same expected value.
        return box->currentIndex() < 0 ? std::string("ALL") : box->currentText().toStdString();
    };
    QCOMPARE(selected(Box(view, IDC_VIEW_SERVICE_CENTER)), center);
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_CENTER_DESC), centerShown);
    QCOMPARE(selected(Box(view, IDC_VIEW_SERVICE_AREA)), area);
    QCOMPARE(Shown(view, IDC_VIEW_SERVICE_AREA_DESC), areaShown);
    QCOMPARE(window.model().rowCount(), DemoEngineers(view.m_context));
    // Without a centre the board must show all 12 engineers of the new company. With one, the
    // comparison with the ERP's count has to do.
    if (center == "ALL")
        QCOMPARE(window.model().rowCount(), 12);
}

void TestView::getDefaultsTakesTheSettingAtTheNextReload()
{
    apptest::WorkFolder folder;
    SaveSetting(viewtest::kCompany, "PLN", CViewSettings::Months, CViewSettings::OrdersByConfiguration);
    ViewWindow window;
    CDorvaneView& view = window.view();
    DialogScript script;

    // The window opened with the current context, which the saved setting has not touched. This
    // command brings the setting into the window's context and the current context at once, while
    // the board keeps its rows and heading until the reload.
    view.OnWindowGetDefaults();

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(view.m_context.m_viewSettings.DataView(), int(CViewSettings::OrdersByConfiguration));
    QCOMPARE(CSessionContext().m_viewSettings.TimeView(), int(CViewSettings::Months));
    QCOMPARE(window.model().columnHeading(1), std::string("Service\nEngineer"));
    view.OnFileReload();
    QCOMPARE(window.model().columnHeading(1), std::string("Configuration"));
    QCOMPARE(window.model().scale().lower.unit, 2);  // months
}

void TestView::getDefaultsKeepsTheContextWhenTheErpHasNoSetting()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    view.m_context.m_loginInfo.SetSettingCode("ZZZ");
    // A change that was never saved. It would be lost if the failed load wrote anything into the
    // context.
    view.m_context.m_viewSettings.TimeView(CViewSettings::Weeks);
    // Whole copies of the window's context and of the shared one are kept, so a change to any part
    // that their comparison covers shows up.
    const CSessionContext before = view.m_context;
    const dorvane::SessionContextParts current = CSessionContext::s_current;
    DialogScript script;
    script.Box(IDOK, "The setting could not be loaded from the ERP; the window keeps the setting it had.");

    view.OnWindowGetDefaults();

    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(view.m_context == before);
    QVERIFY(CSessionContext::s_current == current);
}

void TestView::setDefaultsSavesOrSaysItDidNot()
{
    apptest::WorkFolder folder;
    ViewWindow window;
    CDorvaneView& view = window.view();
    view.m_context.m_loginInfo.SetSettingCode("WIN");
    view.m_context.m_viewSettings.TimeView(CViewSettings::Years);
    {
        // No step is scripted, because a save that succeeds puts up no message.
        DialogScript script;
        view.OnWindowSetDefaults();
        QVERIFY2(script.Done(), script.Report().c_str());
    }
    // Loaded into a fresh context, so the value compared comes from the ERP and not from the
    // memory of the window.
    CSessionContext loaded = viewtest::PlannerContext();
    loaded.m_loginInfo.SetSettingCode("WIN");
    QCOMPARE(ErpLoadUserSetting(&loaded), 1);
    QCOMPARE(loaded.m_viewSettings.TimeView(), int(CViewSettings::Years));

    // The ERP refuses a setting without a code.
    view.m_context.m_loginInfo.SetSettingCode("");
    DialogScript script;
    script.Box(IDOK, "The setting was not saved in the ERP.");
    view.OnWindowSetDefaults();
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestView::acceptedPropertiesBecomeCurrentSavedAndShown()
{
    apptest::WorkFolder folder;
    ViewWindow window;
    CDorvaneView& view = window.view();
    // The edits are made on a copy, as a properties dialog would hand them over. The view's own
    // context changes only when ApplyProperties takes them.
    CSessionContext edited = view.m_context;
    edited.m_loginInfo.SetSettingCode("PRP");
    edited.m_viewSettings.DataView(CViewSettings::OrdersByConfiguration);
    edited.m_selection.SetServiceCenter(std::string("NORTH"));
    edited.m_colorConfig.SetHatch(2, CCodeDescPair("INSP", "Inspection"));
    // A single area on purpose: NORTH has three in the ERP, so finding just this one in the box
    // afterwards shows that the view uses the list it is given and does not load its own.
    CServiceAreaList areas;
    areas.Add(CServiceAreaRecord("N-LEEDS", "Leeds and Bradford"));
    DialogScript script;

    view.ApplyProperties(edited, view.m_serviceCenters, areas);

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(CSessionContext().m_loginInfo.GetSettingCodeBuffer(), "PRP");
    CSessionContext saved = viewtest::PlannerContext();
    saved.m_loginInfo.SetSettingCode("PRP");
    QCOMPARE(ErpLoadUserSetting(&saved), 1);
    QCOMPARE(saved.m_viewSettings.DataView(), int(CViewSettings::OrdersByConfiguration));
    QCOMPARE(Box(view, IDC_VIEW_SERVICE_CENTER)->currentText(), QString("NORTH"));
    QCOMPARE(ComboItems(Box(view, IDC_VIEW_SERVICE_AREA)), (Texts{"N-LEEDS"}));
    // Hatch 2 of the colour configuration is found at index 1 of the board's pairs.
    QCOMPARE(view.m_board.m_stylePairs[1].GetCode(), std::string("INSP"));
    QCOMPARE(window.model().columnHeading(1), std::string("Configuration"));
}

void TestView::propertiesSheetSavesAndReloadsOrChangesNothing()
{
    apptest::WorkFolder folder;
    SaveSetting(viewtest::kCompany, "QTR", CViewSettings::Quarters, CViewSettings::OrdersByEmployee);
    ViewWindow window;
    CDorvaneView& view = window.view();
    // Stands in for the menu item and keeps what Enable was last told. It starts as FALSE, so TRUE
    // can only come from the view's handler.
    struct Recorder : CCmdUI {
        BOOL enabled = FALSE;
        void Enable(BOOL on) override { enabled = on; }
    } ui;
    view.OnUpdateFileProperties(&ui);
    QVERIFY(ui.enabled);

    // Cancel after edits: the window keeps its context, lists and board.
    const CSessionContext before = view.m_context;
    const int rowsBefore = window.model().rowCount();
    QVERIFY(rowsBefore > 0);
    DialogScript cancelled;
    cancelled.Dialog<CPropertySheet>([](CPropertySheet& sheet) {
        QVERIFY(sheet.SetActivePage(1));
        CWnd& display = *sheet.GetPage(1);
        fixtures::Focus(display, IDC_DISPLAY_DATA_VIEW);
        // Index 2 is orders by configuration, as the accepted run below confirms in the ERP.
        // Moving the focus to the next control leaves the box before Cancel is pressed, so the
        // edit is complete and still has to be dropped.
        display.GetControlAs<QComboBox>(IDC_DISPLAY_DATA_VIEW)->setCurrentIndex(2);
        fixtures::Focus(display, IDC_DISPLAY_TIME_VIEW);
        fixtures::Press(sheet, IDCANCEL);
    });
    view.OnFileProperties();
    QVERIFY2(cancelled.Done(), cancelled.Report().c_str());
    QVERIFY(view.m_context == before);
    QCOMPARE(window.model().rowCount(), rowsBefore);
    QCOMPARE(window.model().columnHeading(1), std::string("Service\nEngineer"));

    // OK after switching to another setting and changing its resource view:
    // saved in the ERP, named in the settings file, and on the board.
    DialogScript accepted;
    // QTR was saved as quarters with orders by employee. Typing its code and leaving the field
    // loads it into the sheet. The second page then changes only the data view, so the saved
    // result has to be quarters with orders by configuration.
    accepted.Dialog<CPropertySheet>([](CPropertySheet& sheet) {
        CWnd& general = *sheet.GetPage(0);
        fixtures::Focus(general, IDC_SYSTEM_SETTING);
        fixtures::SetText(general, IDC_SYSTEM_SETTING, "QTR");
        fixtures::Focus(general, IDC_SYSTEM_NEW);
        QVERIFY(sheet.SetActivePage(1));
        CWnd& display = *sheet.GetPage(1);
        // The window itself is on days, so the entry for quarters shows that the setting was
        // loaded when its field was left, well before OK.
        QCOMPARE(display.GetControlAs<QComboBox>(IDC_DISPLAY_TIME_VIEW)->currentIndex(), 4);
        fixtures::Focus(display, IDC_DISPLAY_DATA_VIEW);
        display.GetControlAs<QComboBox>(IDC_DISPLAY_DATA_VIEW)->setCurrentIndex(2);
        fixtures::Press(sheet, IDOK);
    });
    view.OnFileProperties();
    QVERIFY2(accepted.Done(), accepted.Report().c_str());
    QCOMPARE(view.m_context.m_loginInfo.GetSettingCodeBuffer(), "QTR");
    QCOMPARE(CSessionContext().m_loginInfo.GetSettingCodeBuffer(), "QTR");
    CSessionContext stored = viewtest::PlannerContext();
    stored.m_loginInfo.SetSettingCode("QTR");
    QCOMPARE(ErpLoadUserSetting(&stored), 1);
    QCOMPARE(stored.m_viewSettings.DataView(), int(CViewSettings::OrdersByConfiguration));
    // The time scale was not touched in the sheet. It must come through the save unchanged beside
    // the new data view.
    QCOMPARE(stored.m_viewSettings.TimeView(), int(CViewSettings::Quarters));
    CLoginInfo ini;
    // The settings file has to name the setting chosen in the sheet, beside the copy in the ERP
    // and the current context.
    QCOMPARE(IniReadLoginSettings(kLoginSettingsFileName, &ini), 1);
    std::string named;
    ini.GetSettingCode(named);
    QCOMPARE(named, std::string("QTR"));
    QCOMPARE(window.model().columnHeading(1), std::string("Configuration"));
}

void TestView::printGoesThroughThePrintDialogToAPdfFile()
{
    ViewWindow window;
    // The folder and the file in it are deleted when the test ends, whether it passes or fails.
    QTemporaryDir dir;
    const QString path = dir.filePath("board.pdf");
    DialogScript script;
    viewtest::PrintToPdf(script, path);

    window->OnFilePrint();

    QVERIFY2(script.Done(), script.Report().c_str());
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // A lower bound on the size rules out a file that has a valid start but hardly any drawing in
    // it.
    QVERIFY(pdf.size() > 5000);
    pdf.close();

    // Whose board it is, at the window's scale and span, labelled.
    const QString printed = fixtures::PdfText(path);
    QVERIFY2(printed.contains(QStringLiteral("Company: 100")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("Setting: PLN Planning")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("Mar 2026")), qPrintable(printed));  // the upper tier, with its year
    QVERIFY2(printed.contains(QStringLiteral("Week ")), qPrintable(printed));
}

void TestView::reloadKeepsTheTimeInView()
{
    ViewWindow window;
    sched::SchedWidget& board = *window->GetBoardWidget();
    // Scroll ranges and widths depend on the laid out window, so nothing is measured before it is
    // on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window.host()));
    const int rows = window.model().rowCount();
    QVERIFY(rows > 0);
    QVERIFY(board.headerHeight() > 0);  // laid out
    // With every row in view there would be nothing to scroll, and the checks on the vertical
    // position would prove nothing.
    QVERIFY2(board.verticalScrollBar()->maximum() > 0,
             qPrintable(QString("%1 rows in %2 pixels").arg(rows).arg(board.viewport()->height())));
    // Two pages to the right take the view away from the start of the range. A reload that jumped
    // back to the start would otherwise go unnoticed.
    board.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    board.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    board.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const int rowsScrolled = board.verticalScrollBar()->value();
    QVERIFY(rowsScrolled > 0);
    // The time at the first pixel to the right of the heading column, which is the left edge of
    // what the planner sees of the schedule.
    const sched::LocalSeconds shown = board.timeAtX(board.resourceWidth());
    auto left = [&] { return board.timeAtX(board.resourceWidth()); };

    window->OnFileReload();
    // Lets the event loop run, so work the view has put off until after the reload is done before
    // the position is read.
    QTest::qWait(20);
    QCOMPARE(window.model().rowCount(), rows);
    // The times are in seconds, so the left edge may move by an hour at most, which leaves room
    // for rounding to whole pixels.
    QVERIFY2(std::abs(left() - shown) <= 3600, sched::FormatDateTime(left()).c_str());
    QCOMPARE(board.verticalScrollBar()->value(), rowsScrolled);

    // Years, shown, and back to days: the same days again, not the end of
    // the range.
    window->OnTimescaleYear();
    QTest::qWait(20);
    QVERIFY(board.xOfTime(shown) < board.viewport()->width());
    window->OnTimescaleDay();
    QTest::qWait(20);
    // The tolerance is a whole day here: on the scale of years a pixel covers much more time, and
    // the position has been through that rounding.
    QVERIFY2(std::abs(left() - shown) <= 86400, sched::FormatDateTime(left()).c_str());
}

void TestView::rowHeadingsShowWholeWhereTheBoardHasRoom_data()
{
    QTest::addColumn<int>("width");  // of the window

    QTest::newRow("room for the headings") << 1400;
    QTest::newRow("a narrow window") << 600;
}

void TestView::rowHeadingsShowWholeWhereTheBoardHasRoom()
{
    QFETCH(int, width);

    ViewWindow window;
    window.host().resize(width, 800);
    fixtures::SettleLayouts(&window.host());
    sched::SchedWidget& board = *window->GetBoardWidget();
    // The column width while the rows are engineers. It is the least the view may use once the
    // longer configuration headings are loaded.
    const int engineers = board.resourceWidth();

    // "Passenger lift, 8 persons, Beacon Hill Conference Centre, ..."
    window->OnResourcesOrdersByConfiguration();
    QVERIFY(window.model().rowCount() > 0);
    const int shown = board.resourceWidth();
    QVERIFY2(shown >= engineers, qPrintable(QString("%1 after %2").arg(shown).arg(engineers)));
    // The width the control itself finds for its widest heading.
    board.fitResourceWidth();
    // fitResourceWidth changes the column as well as measuring it, so the width the view had
    // chosen is put back right after.
    const int widest = board.resourceWidth();
    board.setResourceWidth(shown);
    if (width >= 1400) {
        QVERIFY2(widest <= shown, qPrintable(QString("%1 for %2").arg(shown).arg(widest)));
    } else {
        QVERIFY2(widest > shown, qPrintable(QString("%1 for %2").arg(shown).arg(widest)));
        // In a narrow window the column stops at half the board, but does not shrink below its
        // earlier width. On a board 580 wide, an earlier width of 200 gives 290, and one of 320
        // stays 320.
        QCOMPARE(shown, std::max(engineers, board.width() / 2));
    }

    // A column the planner widened stays at a Reload.
    board.setResourceWidth(shown + 40);
    window->OnFileReload();
    // The extra 40 pixels tell the two outcomes apart: a reload that fitted the column again would
    // end at the earlier width.
    QCOMPARE(board.resourceWidth(), shown + 40);

    // Loaded while the window is not on the screen (as at the start): the
    // column keeps its width until the window is shown, then fits.
    board.setResourceWidth(engineers);
    window.host().hide();
    window->OnFileReload();
    QCOMPARE(board.resourceWidth(), engineers);
    window.host().show();
    // The fitting happens some time after the window is shown, so the comparison is repeated while
    // events are processed, until it holds or the time limit of Qt Test runs out.
    QTRY_COMPARE(board.resourceWidth(), shown);
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which is necessary because the Q_OBJECT class is declared in this source
// and not in a header.
QTEST_MAIN(TestView)
#include "tst_view.moc"
