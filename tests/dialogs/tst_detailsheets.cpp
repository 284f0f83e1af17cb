// The read-only detail sheets of an order, an activity, a planned activity,
// a configuration and an engineer, shown offscreen through the modal hook
// and read back from their real widgets: caption and tabs, every box of
// every page against what the sheets' design says it shows, the display
// rules at their edges, the skills list, nothing editable, nothing clipped
// and nothing left behind once a sheet is closed.
#include "sheetexpectations.h"
#include "sheetreader.h"

#include "dialogs/activitysheet.h"
#include "dialogs/configurationsheet.h"
#include "dialogs/engineersheet.h"
#include "dialogs/ordersheet.h"
#include "dialogs/plannedactivitysheet.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/guards.h"

#include <QApplication>
#include <QtTest>

#include <set>

using namespace sheettest;

namespace {

// Tuesday 10 June 2025, 14:35:07 in the time zone below.
constexpr time32_t kTime = 1749558907;

// Selects, in Show, which holder, record type, expectation table and text prefix go together; a
// new kind needs its own case there. The data rows store it as an int and the tests cast it back.
enum Kind { OrderSheet, ActivitySheet, PlannedSheet, ConfigurationSheet, EngineerSheet };

// A record in which every field the sheet shows is told apart from every
// other: texts "<prefix><field>", times a minute apart, dates a day apart,
// a known status, check fields on and off by turns (on as "2" where any
// non-zero number ticks the box).
template <class Record> Record DistinctRecord(const char* prefix, const std::vector<Expect>& table)
{
    Record r;
    // Gives each field its own text first, so a box wired to the wrong field shows a visibly wrong
    // value: field 43 of an order becomes "O43". Fields that are not in the table keep this text
    // too.
    for (int k = 0; k < Record::kFieldCount; ++k)
        r.SetField(k, prefix + std::to_string(k));
    for (const Expect& e : table) {
        const int k = e.field;
        // Replaces the text only where the display rule needs a number or a known code. Empty
        // entries have field -1 and must stay in the default branch, or SetField would be given
        // that index.
        switch (e.rule) {
        // Field 16, for example, gets kTime + 960 seconds and so reads 14:51:07. The seconds never
        // differ between fields, but the minutes do.
        case Time: r.SetField(k, std::to_string(kTime + 60 * k)); break;
        case Date: r.SetField(k, std::to_string(kTime + 86400 * k)); break;
        // The code must be one that initTestCase puts into the status table; 10 reads "Planned"
        // there.
        case Status: r.SetField(k, "10"); break;
        case PlannedStatus: r.SetField(k, "5"); break;
        // Fields divisible by 3 are off: field 86 gets "1" and field 42 gets "0". Both states
        // therefore occur among an order's boxes.
        case CheckOne: r.SetField(k, k % 3 != 0 ? "1" : "0"); break;
        // An on field holds "2" here, so a box that wrongly tested for exactly 1 would stay
        // unticked and fail.
        case CheckNonzero: r.SetField(k, k % 3 != 0 ? "2" : "0"); break;
        default: break;
        }
    }
    return r;
}

// Writes "field=value" overrides into the record. Each is split at its first '=', so the value may
// itself contain '=', keeps its spaces, and may be empty: "18=" clears field 18.
template <class Record> void Apply(Record& r, const QStringList& overrides)
{
    for (const QString& o : overrides) {
        const qsizetype eq = o.indexOf('=');
        r.SetField(o.left(eq).toInt(), o.mid(eq + 1).toStdString());
    }
}

}  // namespace

// Both table-driven tests and the skills test go through Show, which already compares the whole
// sheet with its table; the slots then add checks of their own. The code tables filled in
// initTestCase are shared by all of them, so a test must not change them.
class TestDetailSheets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyBoxShowsItsField_data();
    void everyBoxShowsItsField();
    void rules_data();
    void rules();
    void skills_data();
    void skills();
    void closedSheetLeavesNothingBehind();

private:
    // A failed comparison inside does not stop the caller, which still gets a view back. Callers
    // therefore ask QTest::currentTestFailed() before they use the result.
    SheetView Show(Kind kind, const QStringList& overrides);

    // The literal times in rules_data depend on this zone: 1749558907 is 12:35:07 UTC, and
    // 14:35:07 in Central European summer time.
    fixtures::TimeZoneGuard m_tz{fixtures::kCentralEurope};
    // The user's formats of the C locale.
    fixtures::EnvironmentGuard m_locale{"LC_ALL", "C"};
};

void TestDetailSheets::initTestCase()
{
    QVERIFY(dorvane::RegisterResources());
    // The two tables give the same codes different texts on purpose: 10 is "Planned" in one and
    // "Released" in the other, 15 is "Released" and "Final". A sheet that looked a status up in
    // the wrong table would show the wrong word.
    CCodeTable statuses, planned;
    for (const auto& [n, text] :
         std::vector<std::pair<int, std::string>>{{5, "Free"}, {10, "Planned"}, {15, "Released"}})
        statuses.AddHead(CCodeTableEntry(n, text));
    for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{{5, "Free"}, {10, "Released"}, {15, "Final"}})
        planned.AddHead(CCodeTableEntry(n, text));
    // The tables are globals of the program, so they are emptied first to leave just the three
    // known codes in each. Codes such as 7 and 99 must stay unknown for the rows that expect a
    // blank status.
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
    QCOMPARE(StatusTableFill(statuses), 1);
    QCOMPARE(PlannedStatusTableFill(planned), 1);
}

void TestDetailSheets::cleanupTestCase()
{
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
}

// Shows a distinct record of the kind with the overrides, and checks what
// the sheet shows against its table.
SheetView TestDetailSheets::Show(Kind kind, const QStringList& overrides)
{
    // The holder argument is a null pointer that only carries a type; it is never dereferenced.
    // The sheet itself is created inside ShowAndRead.
    const auto run = [&overrides](auto* holder, auto record, const std::vector<Expect>& table, const char* prefix) {
        using Holder = std::remove_pointer_t<decltype(holder)>;
        using Record = decltype(record);
        Record r = DistinctRecord<Record>(prefix, table);
        // Must follow DistinctRecord, which would otherwise overwrite the values the test row asks
        // for.
        Apply(r, overrides);
        SheetView view = ShowAndRead<Holder>(r);
        // Compares against the record with its overrides, so the expected texts follow them and
        // boxes that were not overridden are checked as well.
        CompareWithTable(view, table, r);
        return view;
    };
    switch (kind) {
    case OrderSheet: return run(static_cast<COrderSheet*>(nullptr), COrderRecord(), OrderSpec(), "O");
    case ActivitySheet: return run(static_cast<CActivitySheet*>(nullptr), CActivityRecord(), ActivitySpec(), "A");
    case PlannedSheet:
        return run(static_cast<CPlannedActivitySheet*>(nullptr), CPlannedActivityRecord(), PlannedActivitySpec(), "P");
    case ConfigurationSheet:
        return run(static_cast<CConfigurationSheet*>(nullptr), CConfigurationRecord(), ConfigurationSpec(), "C");
    case EngineerSheet: return run(static_cast<CEngineerSheet*>(nullptr), CEmployeeRecord(), EngineerSpec(), "E");
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return {};
}

void TestDetailSheets::everyBoxShowsItsField_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("order") << int(OrderSheet) << "Service Order"
                           << QStringList{"General", "Times", "Sales", "Extern", "Invoicing", "Financials"};
    QTest::newRow("activity") << int(ActivitySheet) << "Service Order Activity"
                              << QStringList{"General", "Times", "Requirements", "Actuals", "Call"};
    QTest::newRow("planned activity") << int(PlannedSheet) << "Planned Activity"
                                      << QStringList{"General", "Planning", "Execution", "Subcontracting"};
    QTest::newRow("configuration") << int(ConfigurationSheet) << "Configuration"
                                   << QStringList{"General", "Service Data", "Location"};
    QTest::newRow("engineer") << int(EngineerSheet) << "Service Engineers" << QStringList{"Engineer", "Skills"};
}

void TestDetailSheets::everyBoxShowsItsField()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, tabs);
    const SheetView view = Show(Kind(kind), {});
    // The QVERIFY and QCOMPARE macros return only from the function they stand in, so a failure in
    // CompareWithTable has to be picked up here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(view.scriptDone, view.scriptReport.c_str());
    QCOMPARE(view.answer, 1);
    QCOMPARE(view.caption, caption);
    QCOMPARE(view.tabs, tabs);
    // Lists all clipped controls at once, one to a line, instead of stopping at the first.
    QVERIFY2(view.clipped.isEmpty(), qPrintable(view.clipped.join('\n')));
}

// Overrides of the distinct record ("field=value") and what given boxes
// then show ("page/control=text", "[x]" or "[ ]" for a check box).
void TestDetailSheets::rules_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("overrides");
    QTest::addColumn<QStringList>("shown");
    // Written out by hand, not produced by TimeFormat, because Expected already uses that function
    // and would repeat a mistake made in it.
    const QString at = "06/10/2025 14:35:07";

    QTest::newRow("order: times in the user's format, 0 and text as none")
        << int(OrderSheet) << QStringList{"16=1749558907", "17=0", "18=", "19=soon"}
        << QStringList{"1/1256=" + at, "1/1257=", "1/1261=", "1/1291="};
    // Field 58 is shown as plain text, so the number must appear unchanged and not as a formatted
    // time.
    QTest::newRow("order: cancel date as sent")
        << int(OrderSheet) << QStringList{"58=1749558907"} << QStringList{"0/1277=1749558907"};
    QTest::newRow("order: unknown status")
        << int(OrderSheet) << QStringList{"5=7"} << QStringList{"0/1280=", "1/1286=", "5/1280="};
    QTest::newRow("order: status text") << int(OrderSheet) << QStringList{"5=15"}
                                        << QStringList{"0/1280=Released", "1/1286=Released"};
    QTest::newRow("order: check fields 0") << int(OrderSheet) << QStringList{"10=0", "59=0", "60=0", "61=0"}
                                           << QStringList{"0/1273=[ ]", "0/1140=[ ]", "0/1241=[ ]", "4/1242=[ ]"};
    QTest::newRow("order: check fields 1") << int(OrderSheet) << QStringList{"10=1", "59=1", "60=1", "61=1"}
                                           << QStringList{"0/1273=[x]", "0/1140=[x]", "0/1241=[x]", "4/1242=[x]"};
    // Fields 10, 86 and 21 tick their box only for exactly 1, so 2 leaves them off; fields 59, 60
    // and 61 tick it for any non-zero number.
    QTest::newRow("order: check fields 2 (exactly 1 or any non-zero)")
        << int(OrderSheet) << QStringList{"10=2", "59=2", "60=2", "61=2", "86=2", "21=2"}
        << QStringList{"0/1273=[ ]", "0/1140=[x]", "0/1241=[x]", "4/1242=[x]", "0/1436=[ ]", "1/1146=[ ]"};
    QTest::newRow("order: cancel text and invoice text are two flags")
        << int(OrderSheet) << QStringList{"60=1", "61=0"} << QStringList{"0/1241=[x]", "4/1242=[ ]"};
    QTest::newRow("order: location with a code")
        << int(OrderSheet) << QStringList{"2=LOC1  ", "67=Name", "68=Street", "69=12", "70=City"}
        << QStringList{"3/1315=LOC1", "3/1395=Name", "3/1396=Street", "3/1406=12", "3/1397=City"};
    // Spaces and a tab count as blank once trimmed, so the four address boxes stay empty even
    // though fields 67 to 70 are filled.
    QTest::newRow("order: no location without a code")
        << int(OrderSheet) << QStringList{"2=  \t", "67=Name", "68=Street", "69=12", "70=City"}
        << QStringList{"3/1315=", "3/1395=", "3/1396=", "3/1406=", "3/1397="};
    QTest::newRow("order: duration unit") << int(OrderSheet) << QStringList{"89=h", "14=3", "15=1"}
                                          << QStringList{"1/1465=[h]", "1/1288=3", "1/1466=[h]", "1/1289=1"};
    // The brackets belong to the box and not to the field, so an empty unit still shows "[]".
    QTest::newRow("order: no duration unit")
        << int(OrderSheet) << QStringList{"89="} << QStringList{"1/1465=[]", "1/1466=[]"};

    QTest::newRow("activity: appointment 1 and 2")
        << int(ActivitySheet) << QStringList{"44=1", "51=2"} << QStringList{"1/1146=[x]", "0/1140=[x]"};
    QTest::newRow("activity: appointment 2") << int(ActivitySheet) << QStringList{"44=2"} << QStringList{"1/1146=[ ]"};
    QTest::newRow("activity: coverage time 0 and a time")
        << int(ActivitySheet) << QStringList{"15=0", "45=1749558907"} << QStringList{"1/1258=", "1/1256=" + at};
    // Field 58 appears on four of the five pages; on Times the matching box, 1214, has no field
    // and must stay empty.
    QTest::newRow("activity: narrow order box only off Times")
        << int(ActivitySheet) << QStringList{"58=short"}
        << QStringList{"0/1201=short", "1/1214=", "2/1226=short", "3/1233=short", "4/1238=short"};
    QTest::newRow("activity: unknown status")
        << int(ActivitySheet) << QStringList{"27=99"} << QStringList{"0/1202=", "4/1239="};
    QTest::newRow("activity: duration unit")
        << int(ActivitySheet) << QStringList{"72=min", "43=90"} << QStringList{"1/1427=[min]", "1/1255=90"};

    QTest::newRow("planned activity: unknown status")
        << int(PlannedSheet) << QStringList{"26=7"} << QStringList{"0/1138="};
    QTest::newRow("planned activity: status text")
        << int(PlannedSheet) << QStringList{"26=15"} << QStringList{"0/1138=Final"};
    QTest::newRow("planned activity: appointment exactly 1, text any non-zero")
        << int(PlannedSheet) << QStringList{"25=2", "4=2"} << QStringList{"1/1146=[ ]", "0/1140=[x]"};
    QTest::newRow("planned activity: flags 1")
        << int(PlannedSheet) << QStringList{"25=1", "4=1"} << QStringList{"1/1146=[x]", "0/1140=[x]"};
    QTest::newRow("planned activity: flags 0")
        << int(PlannedSheet) << QStringList{"25=0", "4=0"} << QStringList{"1/1146=[ ]", "0/1140=[ ]"};
    QTest::newRow("planned activity: subcontracting item in the wide box")
        << int(PlannedSheet) << QStringList{"28=ITEM-7"} << QStringList{"3/1186=", "3/1187=ITEM-7"};

    // The same moment as in the time rows, but a date box drops the time of day.
    QTest::newRow("configuration: dates, 0 as none")
        << int(ConfigurationSheet) << QStringList{"3=1749558907", "4=0"} << QStringList{"1/1102=06/10/2025", "1/1103="};
    QTest::newRow("configuration: empty start date")
        << int(ConfigurationSheet) << QStringList{"3="} << QStringList{"1/1102="};
    QTest::newRow("configuration: page allowed 1")
        << int(ConfigurationSheet) << QStringList{"38=1"} << QStringList{"2/1437=[x]"};
    QTest::newRow("configuration: page allowed 2")
        << int(ConfigurationSheet) << QStringList{"38=2"} << QStringList{"2/1437=[ ]"};
}

void TestDetailSheets::rules()
{
    QFETCH(int, kind);
    QFETCH(QStringList, overrides);
    QFETCH(QStringList, shown);
    const SheetView view = Show(Kind(kind), overrides);
    if (QTest::currentTestFailed())
        return;
    // These literal texts are a second check beside the table. Expected calls the program's own
    // formatting and status lookups, so an error in those would show on both sides there and only
    // be caught here.
    for (const QString& s : shown) {
        // Only the first '/' and the first '=' separate. "1/1256=06/10/2025 14:35:07" gives page
        // 1, control 1256, and the rest as text, so slashes in a date do no harm.
        const qsizetype slash = s.indexOf('/'), eq = s.indexOf('=');
        const auto& page = view.pages.at(static_cast<std::size_t>(s.left(slash).toInt()));
        const int control = s.mid(slash + 1, eq - slash - 1).toInt();
        QVERIFY2(page.count(control), qPrintable(s));
        QCOMPARE(Shown(page.at(control)), s.mid(eq + 1));
    }
}

void TestDetailSheets::skills_data()
{
    QTest::addColumn<QByteArray>("skills");
    QTest::addColumn<QStringList>("rows");  // "code|description"
    QTest::newRow("none") << QByteArray() << QStringList();
    // Byte 1 separates skills and byte 2 separates the fields of one skill. The literals are split
    // after an escape because a following hex digit would join it: "\x02E" would be read as the
    // single character 0x2E.
    QTest::newRow("two skills") << QByteArray("EL\x02"
                                              "Electrics\x01"
                                              "HV\x02"
                                              "High voltage")
                                << QStringList{"EL|Electrics", "HV|High voltage"};
    QTest::newRow("a skill without a description keeps its place")
        << QByteArray("EL\x02\x01"
                      "HV\x02"
                      "High voltage\x01"
                      "PL\x02"
                      "Plumbing")
        << QStringList{"EL|", "HV|High voltage", "PL|Plumbing"};
    // The description is the second field even when it is empty; the third field must not move up
    // into its place.
    QTest::newRow("empty description field before a further field") << QByteArray("EL\x02\x02"
                                                                                  "Electrics")
                                                                    << QStringList{"EL|"};
    // Records with nothing in them give no row, whether they come before, between or after real
    // ones.
    QTest::newRow("empty records and a trailing separator") << QByteArray("\x01\x01"
                                                                          "EL\x02"
                                                                          "Electrics\x01\x01")
                                                            << QStringList{"EL|Electrics"};
    QTest::newRow("a skill without a code") << QByteArray("\x02"
                                                          "Welding")
                                            << QStringList{"|Welding"};
}

void TestDetailSheets::skills()
{
    QFETCH(QByteArray, skills);
    QFETCH(QStringList, rows);
    // Field 12 of the employee record holds the skills. The engineer table does not list it, so
    // CompareWithTable leaves the list to this test.
    const SheetView view = Show(EngineerSheet, {"12=" + QString::fromLatin1(skills)});
    if (QTest::currentTestFailed())
        return;
    const Control& list = view.pages.at(1).at(IDC_SKILLS_LIST);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(list.headings, (QStringList{"Skill", "Description"}));
    QStringList shown;
    for (const QStringList& row : list.rows)
        shown << row.join('|');
    QCOMPARE(shown, rows);
}

void TestDetailSheets::closedSheetLeavesNothingBehind()
{
    // Taken before the first sheet exists. A single window left behind per round would raise the
    // later count by 20.
    const int before = QApplication::topLevelWidgets().size();
    for (int i = 0; i < 20; ++i) {
        fixtures::DialogScript script;
        script.Dialog<CPropertySheet>([i](CPropertySheet& sheet) {
            // Visits each page, so that all of them have been shown before the sheet closes and
            // the check below covers them all.
            for (int p = 0; p < sheet.GetPageCount(); ++p)
                sheet.SetActivePage(p);
            // Even rounds cancel and odd rounds press OK. Show is expected to answer 1 either way.
            sheet.PressButton(i % 2 ? PSBTN_OK : PSBTN_CANCEL);
        });
        COrderSheet sheet;
        QCOMPARE(sheet.Show(COrderRecord()), 1);
        QVERIFY(script.Done());
        // The holder still gives access to its sheet after Show has returned, so the pages can be
        // asked whether their windows are gone.
        for (int p = 0; p < sheet.m_pSheet->GetPageCount(); ++p)
            QVERIFY(!sheet.m_pSheet->GetPage(p)->IsCreated());
    }
    // Widgets released with deleteLater stay alive until their deferred delete event is delivered.
    // Without this call they could still be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TestDetailSheets)
#include "tst_detailsheets.moc"
