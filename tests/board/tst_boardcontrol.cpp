// The board control against the recording control: the calls it makes,
// the colours it picks, and what it finds and reads back.
#include "boardtesthelpers.h"

#include "board/boardref.h"
#include "tests/fixtures/guards.h"

#include <QtTest>

using namespace boardtest;
using dorvane::DateTime;
using R = COrderRecord;
using A = CActivityRecord;
using P = CPlannedActivityRecord;
using Strings = std::vector<std::string>;

using FieldList = QList<QPair<int, QString>>;

// Lets Strings be the type of a test data column and be fetched with QFETCH. FieldList needs no
// such line because Qt registers its own containers.
Q_DECLARE_METATYPE(Strings)

namespace {

// As a QStringList, a failed QCOMPARE reports the first index at which the two lists differ.
QStringList Q(const Strings& s)
{
    QStringList out;
    for (const std::string& t : s)
        out << QString::fromStdString(t);
    return out;
}

// A block as "row begin..end bar/group user1|user2|user4".
std::string Describe(const RecordingControl::Block& k)
{
    // User text 3 (index 2) is left out on purpose: it holds the record's tag, which
    // itemsBecomeBlocks compares separately.
    return std::to_string(k.row) + " " + k.begin + ".." + k.end + " " + std::to_string(k.bar) + "/" +
           std::to_string(k.group) + " " + k.user[0] + "|" + k.user[1] + "|" + k.user[3];
}

Strings Blocks(const RecordingControl& c)
{
    Strings out;
    for (const auto& k : c.blocks)
        out.push_back(Describe(k));
    return out;
}

// Builds an expected block in the form Describe gives, with the user texts already joined. D(0,
// At(8), At(10), 3, 0, "4711|E1|123") is a block on row 0 from 8:00 to 10:00 with bar 3 and group
// 0.
std::string D(int row, time32_t b, time32_t e, int bar, int group, const std::string& users)
{
    return std::to_string(row) + " " + TimeToText(b) + ".." + TimeToText(e) + " " + std::to_string(bar) + "/" +
           std::to_string(group) + " " + users;
}

// Data columns carry these values as int, so the enum needs no metatype registration.
enum Kind { Order, Activity, Planned };

}  // namespace

// Tests that need a board build their own, so the time fixture is the only state they share. Many
// expected numbers rest on the bar layout after Clear: bar 0 belongs to the control, bar 1 draws
// travel progress, bar 2 draws execution progress, and bars for items start at 3. Blocks are
// numbered from 0 in the order they are added, progress blocks included.
class TestBoardControl : public QObject {
    Q_OBJECT

    std::optional<fixtures::ZoneAndClock> m_time;

private slots:
    // QtTest runs this once before the other tests and before their data functions, so At() in
    // those functions already uses the fixture's zone.
    void initTestCase()
    {
        // At() reads local time, so the zone comes first.
        m_time.emplace(fixtures::kCentralEurope, 0);
        // Progress that has started but not finished is drawn up to the current time, so the clock
        // is fixed at 10:30. Expected blocks that end at "now" depend on this value.
        m_time->set(At(10, 30));
    }
    void cleanupTestCase() { m_time.reset(); }

    void clearEmptiesTheBoardAndDefinesTheFixedBars()
    {
        // FakeBoard has already cleared the board once and emptied the log. A row is added here so
        // that finding no rows after the second Clear proves something.
        FakeBoard f;
        f.board.AddEmployeeRow("Old", "E0");
        f.control->clearCalls();

        f.board.Clear("Service\nEngineer");
        // The part of SetBar that both fixed bars share, from attribute 2 on. The colour marker %1
        // occurs three times, as bar colour (5), start marker colour (19) and end marker colour
        // (24), and a single arg() call fills in all three.
        const std::string fixed = ", BSTR(\"\"), I2(25), I2(75), I4(%1), I2(0), I2(4), I2(0), I2(0), BSTR(\"\"), "
                                  "BOOL(false), I4(0), BSTR(\"Arial\"), I2(100), BOOL(false), BOOL(false), I2(0), "
                                  "I2(0), I4(%1), I2(100), I2(0), I2(0), I2(0), I4(%1), I2(100), I2(0))";
        // The order matters: ResetBoard leaves one bar, so BarCount must rise to 2 before SetBar
        // may address bar 1, and to 3 before bar 2. Redraw is switched off and not on again, so
        // Clear leaves that to whoever fills the board.
        const QStringList expected = {"ClearBoard()",
                                      "ResetBoard()",
                                      "Redraw(BOOL(false))",
                                      "ColumnHeading(I2(1), BSTR(\"Service\nEngineer\"))",
                                      "BlockCount(I4(0))",
                                      "BarCount(I4(2))",
                                      "SetBar(I4(1)" + QString::fromStdString(fixed).arg(0xFFFF),
                                      "BarCount(I4(3))",
                                      "SetBar(I4(2)" + QString::fromStdString(fixed).arg(0xFF)};
        QCOMPARE(Q(f.control->writes()), expected);
        QVERIFY(f.control->rows.empty());

        // The next order is block 0 on bar 3, and the control then has 4 bars.
        f.board.AddEmployeeRow("Anna", "E1");
        // Clear left three bars, 0 to 2, so the order's own bar becomes number 3 and raises the
        // count to 4.
        f.board.AddOrderToCurrentRow("", Make<R>({{R::kOrderNumber, "4711"}, {R::kPlannedStart, Sec(At(8))}}));
        QCOMPARE(f.control->callsOf("BarCount").back(), std::string("BarCount(I4(4))"));
        QCOMPARE(f.board.m_nCurrentBlock, 0);
        QCOMPARE(f.block(0).bar, 3);
        QCOMPARE(f.board.m_nBarNumber, 3);
    }

    void setTimeScale_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("values");  // upper unit, lower unit, upper format, lower format
        QTest::newRow("hours") << 1 << QList<int>{4, 5, 2, 0};
        QTest::newRow("days") << 2 << QList<int>{3, 4, 6, 2};
        QTest::newRow("weeks") << 3 << QList<int>{2, 3, 5, 0};
        QTest::newRow("months") << 4 << QList<int>{0, 2, 0, 5};
        QTest::newRow("quarters") << 5 << QList<int>{0, 1, 0, 3};
        QTest::newRow("years") << 6 << QList<int>{0, 0, 0, 0};
        // A number outside 1 to 6 is not ignored: all four properties are still written, with
        // zeros, just as for years.
        QTest::newRow("other: all four") << 0 << QList<int>{0, 0, 0, 0};
    }
    void setTimeScale()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, values);
        FakeBoard f;
        f.board.SetTimeScale(n);
        // The values follow the order of the writes: units first, then formats. For hours that is
        // upper unit 4, lower unit 5, upper format 2 and lower format 0. The changes are bracketed
        // by Redraw so that the scale is not drawn half changed.
        const QStringList expected = {"Redraw(BOOL(false))",
                                      QString("UpperTierUnit(I2(0), I2(%1))").arg(values[0]),
                                      QString("LowerTierUnit(I2(0), I2(%1))").arg(values[1]),
                                      QString("UpperTierFormat(I2(0), I2(%1))").arg(values[2]),
                                      QString("LowerTierFormat(I2(0), I2(%1))").arg(values[3]),
                                      "Redraw(BOOL(true))"};
        QCOMPARE(Q(f.control->writes()), expected);
    }

    void rowsAreAddedAtTheEnd()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna Berg", "E1");
        f.board.AddConfigurationRow(Make<CConfigurationRecord>(
            {{CConfigurationRecord::kCode, "CFG-7"}, {CConfigurationRecord::kDescription, "Boiler"}}));
        // Compared with calls() rather than writes(), because the CurrentRow read is part of the
        // contract: the board raises RowCount, asks which row is now current and fills that one.
        // The colour 514 is 0x202, background colour 2 of TestContext.
        const QStringList expected = {
            "RowCount(I4(1))",
            "CurrentRow()",
            "SetRow(I4(0), BSTR(\"Anna Berg\"), I2(0), BSTR(\"E1\"), BSTR(\"\"), BSTR(\"\"), BSTR(\"\"), I2(20), "
            "I4(514), I4(0), BSTR(\"Arial\"), I2(90), BOOL(false), BOOL(false))",
            "RowCount(I4(2))",
            "CurrentRow()",
            "SetRow(I4(1), BSTR(\"Boiler\"), I2(0), BSTR(\"CFG-7\"), BSTR(\"\"), BSTR(\"\"), BSTR(\"\"), I2(20), "
            "I4(514), I4(0), BSTR(\"Arial\"), I2(90), BOOL(false), BOOL(false))"};
        QCOMPARE(Q(f.control->calls()), expected);
        // The board's own counters must agree with the control: two rows, the last of them at
        // index 1.
        QCOMPARE(f.board.m_nRowCount, 2);
        QCOMPARE(f.board.m_nCurrentRow, 1);
    }

    void itemsBecomeBlocks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<FieldList>("fields");
        QTest::addColumn<Strings>("blocks");
        QTest::addColumn<QString>("barText");  // attribute 2 of the item's bar

        const QString s8 = QString::number(At(8)), s9 = QString::number(At(9)), s10 = QString::number(At(10));
        const QString s830 = QString::number(At(8, 30)), s845 = QString::number(At(8, 45));
        // The same moment the clock is fixed at, used as the end of progress that is still
        // running.
        const time32_t now = At(10, 30);

        // An order's user texts are its number, its engineer and, as text 4, its latest finish.
        // The latest finish is passed on as plain text, so "123" needs no meaning as a time here.
        QTest::newRow("order") << int(Order) << FieldList{{R::kOrderNumber, "4711"}, {R::kEngineerCode, "E1"},
                                                          {R::kStatus, "10"},        {R::kPlannedStart, s8},
                                                          {R::kPlannedFinish, s10},  {R::kLatestFinish, "123"}}
                               << Strings{D(0, At(8), At(10), 3, 0, "4711|E1|123")} << "";
        // A finish of "0" counts as no finish, so the block begins and ends at 8:00.
        QTest::newRow("order without finish: ends at its start")
            << int(Order) << FieldList{{R::kOrderNumber, "4711"}, {R::kPlannedStart, s8}, {R::kPlannedFinish, "0"}}
            << Strings{D(0, At(8), At(8), 3, 0, "4711||")} << "";
        // The start decides whether there is a block at all; a finish alone is not enough.
        QTest::newRow("order without start: nothing")
            << int(Order) << FieldList{{R::kOrderNumber, "4711"}, {R::kPlannedFinish, s10}} << Strings{} << "";
        // One order gives three blocks: the plan on its own bar 3, travel from 8:00 to 8:30 on the
        // shared bar 1, and execution on the shared bar 2. The execution finish is "0", so that
        // block runs to 10:30. Progress blocks leave user text 4 empty.
        QTest::newRow("released order: travel up to execution, execution up to now")
            << int(Order) << FieldList{{R::kOrderNumber, "4711"},  {R::kEngineerCode, "E1"},  {R::kStatus, "15"},
                                       {R::kPlannedStart, s8},     {R::kPlannedFinish, s10},  {R::kTravelStart, s8},
                                       {R::kExecutionStart, s830}, {R::kExecutionFinish, "0"}}
            << Strings{D(0, At(8), At(10), 3, 0, "4711|E1|"), D(0, At(8), At(8, 30), 1, 0, "4711|E1|"),
                       D(0, At(8, 30), now, 2, 0, "4711|E1|")}
            << "";
        // Without an execution start the travel block has nothing to end at, so it runs up to now.
        QTest::newRow("released order, travelling: no execution block")
            << int(Order)
            << FieldList{{R::kOrderNumber, "4711"}, {R::kStatus, "15"}, {R::kPlannedStart, s8}, {R::kTravelStart, s830}}
            << Strings{D(0, At(8), At(8), 3, 0, "4711||"), D(0, At(8, 30), now, 1, 0, "4711||")} << "";
        // The same travel start as in the row above, but with status 10, so no progress is drawn.
        QTest::newRow("planned order keeps progress off")
            << int(Order)
            << FieldList{{R::kOrderNumber, "4711"}, {R::kStatus, "10"}, {R::kPlannedStart, s8}, {R::kTravelStart, s830}}
            << Strings{D(0, At(8), At(8), 3, 0, "4711||")} << "";
        // An activity carries its line where an order carries its engineer, and its bar shows
        // number and line. The execution has a finish, so its block ends at 8:45 instead of now.
        QTest::newRow("released activity with its execution")
            << int(Activity)
            << FieldList{{A::kOrderNumber, "4711"},  {A::kActivityLine, "20"},   {A::kStatus, "15"},
                         {A::kPlannedStart, s8},     {A::kPlannedFinish, s10},   {A::kLatestFinish, "99"},
                         {A::kExecutionStart, s830}, {A::kExecutionFinish, s845}}
            << Strings{D(0, At(8), At(10), 3, 0, "4711|20|99"), D(0, At(8, 30), At(8, 45), 2, 0, "4711|20|99")}
            << "4711/20";
        // User text 1 keeps the activity's trailing blank while the bar text drops it: "MAINT " is
        // stored, but "MAINT/3" is shown.
        QTest::newRow("planned activity: the key as user text 2")
            << int(Planned)
            << FieldList{{P::kConfiguration, "CFG-7"}, {P::kActivity, "MAINT "}, {P::kActivityNumber, "3"},
                         {P::kStatus, "15"},           {P::kPlannedStart, s9},   {P::kLatestFinish, "77"}}
            << Strings{D(0, At(9), At(9), 3, 0, "MAINT |ROWKEY|77")} << "MAINT/3";
    }
    void itemsBecomeBlocks()
    {
        QFETCH(int, kind);
        QFETCH(FieldList, fields);
        QFETCH(Strings, blocks);
        QFETCH(QString, barText);
        FakeBoard f;
        f.board.AddEmployeeRow("Row", "ROWKEY");
        std::string tag;
        if (kind == Order) {
            COrderRecord r;
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            // The tag is taken from the same record before it is added, to compare with user text
            // 3 of the blocks it creates.
            r.GetTag(tag);
            f.board.AddOrderToCurrentRow("", r);
        } else if (kind == Activity) {
            CActivityRecord r;
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            r.GetTag(tag);
            f.board.AddActivityToCurrentRow("", r);
        } else {
            CPlannedActivityRecord r;
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            r.GetTag(tag);
            // The key passed here is what comes back as user text 2.
            f.board.AddPlannedActivity("ROWKEY", r);
        }
        QCOMPARE(Q(Blocks(*f.control)), Q(blocks));
        QCOMPARE(f.board.m_nBlockCount, static_cast<int>(blocks.size()));
        // Progress blocks are included, so each of them must carry the tag of its order as well.
        for (const auto& k : f.control->blocks)
            QCOMPARE(k.user[2], tag);
        // An item adds one bar however many blocks it makes, since progress blocks use bars 1 and
        // 2. An item without a start adds none and leaves the three bars from Clear.
        QCOMPARE(f.control->bars.size(), blocks.empty() ? std::size_t(3) : std::size_t(4));
        if (!blocks.empty())
            QCOMPARE(f.control->barAttribute(3, 2), "BSTR(\"" + barText.toStdString() + "\")");
    }

    // The order gets bar 3 and the planned activity bar 4. The order's SetBar is compared whole;
    // for the planned activity only attributes 9 and 14 are checked, which are 14 and 90 where the
    // order has 10 and 100. The colour 16777215 is white, because the record has no status.
    void itemBarsCarryTheirKindsAttributes()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Row", "ROWKEY");
        f.board.AddOrder(0, Make<R>({{R::kPlannedStart, Sec(At(8))}}));
        f.board.AddPlannedActivity("ROWKEY", Make<P>({{P::kPlannedStart, Sec(At(8))}}));
        const auto bars = f.control->callsOf("SetBar");
        QCOMPARE(bars.size(), std::size_t(2));
        QCOMPARE(bars[0], std::string("SetBar(I4(3), BSTR(\"\"), I2(75), I2(0), I4(16777215), I2(0), I2(4), I2(6), "
                                      "I2(10), BSTR(\"\"), BOOL(true), I4(0), BSTR(\"Arial\"), I2(100), "
                                      "BOOL(false), BOOL(false), I2(0), I2(0), I4(16777215), I2(75), I2(0), I2(0), "
                                      "I2(0), I4(16777215), I2(75), I2(0))"));
        QCOMPARE(f.control->barAttribute(4, 9), std::string("I2(14)"));
        QCOMPARE(f.control->barAttribute(4, 14), std::string("I2(90)"));
    }

    void aRowThatWasNotFoundTakesNoBlock()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Row", "E1");
        f.control->clearCalls();
        // -1 is what FindRow gives when it finds no row, so the result of a search can be passed
        // straight on.
        f.board.AddOrder(-1, Make<R>({{R::kOrderNumber, "1"}, {R::kPlannedStart, Sec(At(8))}}));
        f.board.AddActivity(-1, Make<A>({{A::kOrderNumber, "1"}, {A::kPlannedStart, Sec(At(8))}}));
        // calls() also lists reads, so an empty list means that the control was not touched at
        // all.
        QVERIFY(f.control->calls().empty());
        QCOMPARE(f.board.m_nBlockCount, 0);
    }

    void colourRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<FieldList>("fields");
        // colour, style, start marker, end marker, marker colour, hatch
        QTest::addColumn<QList<int>>("look");

        const int S = CViewSettings::SchemeStatus, PR = CViewSettings::SchemePriorityTimeScale;
        // COLORREF keeps red in the low byte, so 0xFF is red and 0xFFFF, red plus green, is
        // yellow. They mark high, medium and low priority as red, yellow and green.
        const int white = 0xFFFFFF, red = 0xFF, yellow = 0xFFFF, green = 0xFF00;
        // Status colour i as TestContext sets it, so a wrong choice of colour shows up as a wrong
        // index.
        auto c = [](int i) { return 0x100 + i; };
        // The items in this test end at 10:00. One due time lies 10 hours after that end and the
        // other 48 hours after it, which puts them in the 24 hour and the 72 hour step.
        const QString soon = QString::number(At(20)), later = QString::number(At(10) + 48 * 3600);
        const QString s830 = QString::number(At(8, 30));

        QTest::newRow("order free") << int(Order) << S << FieldList{{R::kStatus, "5"}}
                                    << QList<int>{c(0), 2, 0, 0, c(0), 0};
        QTest::newRow("order planned") << int(Order) << S << FieldList{{R::kStatus, "10"}}
                                       << QList<int>{c(1), 2, 0, 0, c(1), 0};
        QTest::newRow("order released, not started")
            << int(Order) << S << FieldList{{R::kStatus, "15"}} << QList<int>{c(2), 2, 0, 0, c(2), 0};
        // Style changes from 2 to 4 once execution has started, while the colour stays that of the
        // status.
        QTest::newRow("order released, execution started")
            << int(Order) << S << FieldList{{R::kStatus, "15"}, {R::kExecutionStart, s830}}
            << QList<int>{c(2), 4, 0, 0, c(2), 0};
        QTest::newRow("order completed") << int(Order) << S << FieldList{{R::kStatus, "20"}}
                                         << QList<int>{c(3), 4, 0, 0, c(3), 0};
        QTest::newRow("order costed") << int(Order) << S << FieldList{{R::kStatus, "23"}}
                                      << QList<int>{c(4), 4, 0, 0, c(4), 0};
        QTest::newRow("order closed") << int(Order) << S << FieldList{{R::kStatus, "25"}}
                                      << QList<int>{c(5), 4, 0, 0, c(5), 0};
        QTest::newRow("order canceled") << int(Order) << S << FieldList{{R::kStatus, "35"}}
                                        << QList<int>{c(6), 4, 0, 0, c(6), 0};
        // An order with an unknown status is white with style 4; an activity in the same position
        // gets style 0.
        QTest::newRow("order unknown status")
            << int(Order) << S << FieldList{{R::kStatus, "7"}} << QList<int>{white, 4, 0, 0, white, 0};
        // Interruption and appointment together choose the markers: both give 1 and 1,
        // interruption alone gives 5 and 5, and an appointment alone gives 22 at the start and 21
        // at the end. The value "2" for interrupted does not count as interrupted.
        QTest::newRow("order interrupted with appointment")
            << int(Order) << S << FieldList{{R::kStatus, "15"}, {R::kInterrupted, "1"}, {R::kAppointment, "1"}}
            << QList<int>{c(2), 2, 1, 1, c(2), 0};
        QTest::newRow("order interrupted") << int(Order) << S << FieldList{{R::kStatus, "15"}, {R::kInterrupted, "1"}}
                                           << QList<int>{c(2), 2, 5, 5, c(2), 0};
        QTest::newRow("order appointment, proceeding")
            << int(Order) << S << FieldList{{R::kStatus, "15"}, {R::kInterrupted, "2"}, {R::kAppointment, "1"}}
            << QList<int>{c(2), 2, 22, 21, c(2), 0};
        // Blocking replaces the bar's colour, its style and even the appointment's markers. The
        // marker colour is still the one chosen by status, here c(1).
        QTest::newRow("order blocked: colour 7, markers 3, marker colour stays")
            << int(Order) << S << FieldList{{R::kStatus, "10"}, {R::kBlocked, "1"}, {R::kAppointment, "1"}}
            << QList<int>{c(7), 4, 3, 3, c(1), 0};
        // For a blocked order, emergency moves the colour from 7 to 8, but not once the order is
        // completed, as the next row shows.
        QTest::newRow("order blocked emergency free")
            << int(Order) << S << FieldList{{R::kStatus, "5"}, {R::kBlocked, "1"}, {R::kEmergency, "1"}}
            << QList<int>{c(8), 4, 3, 3, c(0), 0};
        QTest::newRow("order blocked emergency completed")
            << int(Order) << S << FieldList{{R::kStatus, "20"}, {R::kBlocked, "1"}, {R::kEmergency, "1"}}
            << QList<int>{c(7), 4, 3, 3, c(3), 0};
        QTest::newRow("order hatch ignored")
            << int(Order) << S << FieldList{{R::kStatus, "10"}} << QList<int>{c(1), 2, 0, 0, c(1), 0};

        // Under the status scheme a released activity has green marker colours instead of its
        // status colour, which an order does not have.
        QTest::newRow("activity released: green markers")
            << int(Activity) << S << FieldList{{A::kStatus, "15"}} << QList<int>{c(2), 2, 0, 0, green, 0};
        QTest::newRow("activity released, executing")
            << int(Activity) << S << FieldList{{A::kStatus, "15"}, {A::kExecutionStart, s830}}
            << QList<int>{c(2), 4, 0, 0, green, 0};
        QTest::newRow("activity unknown status")
            << int(Activity) << S << FieldList{{A::kStatus, "0"}} << QList<int>{white, 0, 0, 0, white, 0};
        // The hatch is the position of the service procedure in the style pairs. "PB  " matches
        // the second pair, "PB ", because trailing blanks are ignored, so the hatch is 2.
        QTest::newRow("activity appointment and hatch")
            << int(Activity) << S
            << FieldList{{A::kStatus, "10"}, {A::kAppointment, "1"}, {A::kServiceProcedure, "PB  "}}
            << QList<int>{c(1), 2, 22, 21, c(1), 2};
        // For an activity, emergency alone is enough for colour 8, without it being blocked. A
        // closed activity keeps its status colour, as the next row shows.
        QTest::newRow("activity emergency planned")
            << int(Activity) << S << FieldList{{A::kStatus, "10"}, {A::kEmergency, "1"}}
            << QList<int>{c(8), 2, 0, 0, c(1), 0};
        QTest::newRow("activity emergency closed")
            << int(Activity) << S << FieldList{{A::kStatus, "25"}, {A::kEmergency, "1"}}
            << QList<int>{c(5), 4, 0, 0, c(5), 0};

        // Planned activities have status colours of their own, 9 to 11 for status 5, 10 and 15.
        QTest::newRow("planned activity free")
            << int(Planned) << S << FieldList{{P::kStatus, "5"}} << QList<int>{c(9), 0, 0, 0, c(9), 0};
        QTest::newRow("planned activity released")
            << int(Planned) << S << FieldList{{P::kStatus, "10"}} << QList<int>{c(10), 0, 0, 0, c(10), 0};
        // A planned activity takes its hatch from the service type: "PC" is the third style pair,
        // so the hatch is 3.
        QTest::newRow("planned activity final, appointment, hatch")
            << int(Planned) << S << FieldList{{P::kStatus, "15"}, {P::kAppointment, "1"}, {P::kServiceType, "PC"}}
            << QList<int>{c(11), 4, 22, 21, c(11), 3};
        QTest::newRow("planned activity other status")
            << int(Planned) << S << FieldList{{P::kStatus, "20"}} << QList<int>{white, 0, 0, 0, white, 0};

        QTest::newRow("priority: order due soon")
            << int(Order) << PR << FieldList{{R::kStatus, "5"}, {R::kLatestFinish, soon}}
            << QList<int>{red, 2, 0, 0, red, 0};
        QTest::newRow("priority: order due in two days")
            << int(Order) << PR << FieldList{{R::kStatus, "10"}, {R::kLatestFinish, later}}
            << QList<int>{yellow, 2, 0, 0, yellow, 0};
        // An item without a due time counts as low priority, so it turns green rather than keeping
        // its status colour.
        QTest::newRow("priority: order without due time")
            << int(Order) << PR << FieldList{{R::kStatus, "15"}} << QList<int>{green, 2, 0, 0, green, 0};
        // Priority colours apply while an order is still open; from completion on, the status
        // colour stands even if the due time is near.
        QTest::newRow("priority: completed order keeps its status colour")
            << int(Order) << PR << FieldList{{R::kStatus, "20"}, {R::kLatestFinish, soon}}
            << QList<int>{c(3), 4, 0, 0, c(3), 0};
        // Blocking overrides the bar's priority colour, but the markers still show the priority.
        QTest::newRow("priority: blocked order")
            << int(Order) << PR << FieldList{{R::kStatus, "5"}, {R::kLatestFinish, soon}, {R::kBlocked, "1"}}
            << QList<int>{c(7), 4, 3, 3, red, 0};
        // Priority replaces the green marker colour that a released activity has under the status
        // scheme.
        QTest::newRow("priority: released activity, markers too")
            << int(Activity) << PR << FieldList{{A::kStatus, "15"}, {A::kLatestFinish, soon}}
            << QList<int>{red, 2, 0, 0, red, 0};
        QTest::newRow("priority: free planned activity")
            << int(Planned) << PR << FieldList{{P::kStatus, "5"}, {P::kLatestFinish, later}}
            << QList<int>{yellow, 0, 0, 0, yellow, 0};
        // Status 15 is the final state of a planned activity, so its due time no longer affects
        // the colour.
        QTest::newRow("priority: final planned activity keeps its colour")
            << int(Planned) << PR << FieldList{{P::kStatus, "15"}, {P::kLatestFinish, soon}}
            << QList<int>{c(11), 4, 0, 0, c(11), 0};
    }
    void colourRules()
    {
        QFETCH(int, kind);
        QFETCH(int, scheme);
        QFETCH(FieldList, fields);
        QFETCH(QList<int>, look);
        // The scheme must be in the context before items are added, because an item's colours are
        // chosen while it is being added.
        FakeBoard f(scheme);
        // The middle pair has a trailing blank so that the comparison has to trim the stored code
        // as well as the record's.
        f.board.m_stylePairs[0] = CCodeDescPair("PA", "");
        f.board.m_stylePairs[1] = CCodeDescPair("PB ", "");
        f.board.m_stylePairs[2] = CCodeDescPair("PC", "");
        f.board.AddEmployeeRow("Row", "E1");
        const std::string start = Sec(At(8)), finish = Sec(At(10));
        if (kind == Order) {
            COrderRecord r = Make<R>({{R::kPlannedStart, start}, {R::kPlannedFinish, finish}});
            // The row's fields are set after the common start and finish, so a data row could also
            // override those.
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            f.board.AddOrder(0, r);
        } else if (kind == Activity) {
            CActivityRecord r = Make<A>({{A::kPlannedStart, start}, {A::kPlannedFinish, finish}});
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            f.board.AddActivity(0, r);
        } else {
            CPlannedActivityRecord r = Make<P>({{P::kPlannedStart, start}, {P::kPlannedFinish, finish}});
            for (const auto& [i, v] : fields)
                r.SetField(i, v.toStdString());
            f.board.AddPlannedActivity("E1", r);
        }
        // Bar 3 is the first bar after the fixed ones and so belongs to the one item added here.
        auto attr = [&](int n) { return QString::fromStdString(f.control->barAttribute(3, n)); };
        QCOMPARE(attr(5), QString("I4(%1)").arg(look[0]));
        QCOMPARE(attr(7), QString("I2(%1)").arg(look[1]));
        QCOMPARE(attr(17), QString("I2(%1)").arg(look[2]));
        QCOMPARE(attr(22), QString("I2(%1)").arg(look[3]));
        QCOMPARE(attr(19), QString("I4(%1)").arg(look[4]));
        // Both marker colours are compared with the same entry, as the rules do not colour the
        // start and the end differently.
        QCOMPARE(attr(24), QString("I4(%1)").arg(look[4]));
        QCOMPARE(attr(6), QString("I2(%1)").arg(look[5]));
    }

    // The index counts from 1, with 0 meaning no match, which also serves as the value for no
    // hatch in colourRules.
    void styleIndex_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "PA" << 1;
        QTest::newRow("trailing blanks on both sides") << "PB  " << 2;
        QTest::newRow("case counts") << "pa" << 0;
        QTest::newRow("leading blank counts") << " PA" << 0;
        // The code is in the fourth and the fifth pair; the search stops at the first of them.
        QTest::newRow("code in two pairs: the lower") << "PD" << 4;
        // Pairs 3 and 6 are empty, so a plain comparison would return 3 for a record that has no
        // code at all.
        QTest::newRow("empty code matches no empty pair") << "" << 0;
        QTest::newRow("unknown") << "PZ" << 0;
    }
    void styleIndex()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        // No control is bound: the lookup needs only the style pairs.
        CBoardControl board;
        board.m_stylePairs = {CCodeDescPair("PA", ""), CCodeDescPair("PB ", ""), CCodeDescPair("", ""),
                              CCodeDescPair("PD", ""), CCodeDescPair("PD", ""),  CCodeDescPair("", "")};
        QCOMPARE(board.GetStyleIndex(code.toStdString()), index);
    }

    void parseTimeRange()
    {
        DateTime b(2000, 1, 1, 0, 0, 0), e = b;
        // A start of "0" or an empty start means there is no range, even when a finish is given.
        // The result is then false and the begin passed in keeps its old value.
        QVERIFY(!CBoardControl::ParseTimeRange("0", Sec(At(9)), &b, &e));
        QVERIFY(!CBoardControl::ParseTimeRange("", "", &b, &e));
        QCOMPARE(b, DateTime(2000, 1, 1, 0, 0, 0));
        // An empty finish is not an error: the end is set to the begin, which gives the
        // zero-length blocks seen in itemsBecomeBlocks.
        QVERIFY(CBoardControl::ParseTimeRange(Sec(At(8)), "", &b, &e));
        QCOMPARE(b, DateTime(2024, 5, 6, 8, 0, 0));
        QCOMPARE(e, b);
        // A leading blank and a trailing letter do not stop the number from being read.
        QVERIFY(CBoardControl::ParseTimeRange(" " + Sec(At(8)) + "x", Sec(At(9, 15)), &b, &e));
        QCOMPARE(e, DateTime(2024, 5, 6, 9, 15, 0));
    }

    // FindRow ignores trailing blanks in both the key and the row key, while FindRowExact compares
    // them as they stand. Leading blanks and case count in both.
    void findRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("exactRow");
        QTest::newRow("plain") << "E2" << 1 << 1;
        QTest::newRow("key with a trailing blank") << "E2 " << 1 << -1;
        // The row was added as "E3 ", so FindRow finds it under "E3" at index 2 and the exact
        // search does not.
        QTest::newRow("row key with a trailing blank") << "E3" << 2 << -1;
        QTest::newRow("row key with a trailing blank, exactly") << "E3 " << 2 << 2;
        QTest::newRow("duplicate codes: the first") << "E1" << 0 << 0;
        QTest::newRow("leading blank") << " E2" << -1 << -1;
        QTest::newRow("case") << "e2" << -1 << -1;
        QTest::newRow("none") << "E9" << -1 << -1;
    }
    void findRows()
    {
        QFETCH(QString, key);
        QFETCH(int, row);
        QFETCH(int, exactRow);
        FakeBoard f;
        // "E1" is added twice, as rows 0 and 3, to show that both searches return the first one.
        for (const char* code : {"E1", "E2", "E3 ", "E1"})
            f.board.AddEmployeeRow("N", code);
        QCOMPARE(f.board.FindRow(key.toStdString()), row);
        QCOMPARE(f.board.FindRowExact(key.toStdString()), exactRow);
    }

    void findBlocksOfARecord()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddEmployeeRow("Ben", "E2");
        // Each of these orders has an execution start, but only status 15 turns it into a progress
        // block. That is why the second order takes up blocks 1 and 2.
        auto order = [](const char* number, const char* engineer, int status = 10) {
            return Make<R>({{R::kOrderNumber, number},
                            {R::kEngineerCode, engineer},
                            {R::kStatus, std::to_string(status)},
                            {R::kPlannedStart, Sec(At(8))},
                            {R::kExecutionStart, Sec(At(8))}});
        };
        f.board.AddOrder(0, order("4711 ", "E2 "));    // 0, found under E2 on E1's row
        f.board.AddOrder(0, order("4711", "E1", 15));  // 1 and its progress block 2
        f.board.AddOrder(1, order("4711", "E1"));      // 3
        // These become blocks 4 and 5. They differ only in the trailing blank of the order number,
        // and both have a blank after the line.
        f.board.AddActivity(1,
                            Make<A>({{A::kOrderNumber, "4711 "}, {A::kActivityLine, "10 "}, {A::kPlannedStart, "5"}}));
        f.board.AddActivity(1,
                            Make<A>({{A::kOrderNumber, "4711"}, {A::kActivityLine, "10 "}, {A::kPlannedStart, "5"}}));

        const COrderRecord key = Make<R>({{R::kOrderNumber, "4711"}});
        // The trailing blanks stored with block 0, in "4711 " and "E2 ", do not prevent the match.
        QCOMPARE(f.board.FindOrderBlock(0, key, "E2"), 0);
        // The engineer passed in is trimmed too. The answer is the order's own block 1, not its
        // progress block 2, which carries the same texts.
        QCOMPARE(f.board.FindOrderBlock(0, key, "E1  "), 1);
        QCOMPARE(f.board.FindOrderBlock(1, key, "E1"), 3);
        // The record's own order number is not trimmed, so "4711 " finds nothing although the
        // blocks' numbers are trimmed.
        QCOMPARE(f.board.FindOrderBlock(0, Make<R>({{R::kOrderNumber, "4711 "}}), "E1"), -1);
        QCOMPARE(f.board.FindOrderBlock(-1, key, "E1"), -1);
        // The activity's user text 1 is compared as it stands.
        QCOMPARE(f.board.FindActivityBlock(1, Make<A>({{A::kOrderNumber, "4711"}, {A::kActivityLine, "10"}})), 5);
        // With the blank in the order number the other activity, block 4, is found. The line "10"
        // still matches the stored "10 ", so only the line is compared without its trailing blank.
        QCOMPARE(f.board.FindActivityBlock(1, Make<A>({{A::kOrderNumber, "4711 "}, {A::kActivityLine, "10"}})), 4);
        QCOMPARE(f.board.FindActivityBlock(-1, Make<A>({{A::kOrderNumber, "4711"}, {A::kActivityLine, "10"}})), -1);

        // A block that a release took away is not found any more.
        f.board.SetBlockMark(1, 1);
        // Progress block 2 is not marked and still carries the order's texts, yet it is not
        // offered in place of block 1.
        QCOMPARE(f.board.FindOrderBlock(0, key, "E1"), -1);
    }

    void collectTheOtherBlocksOfARecord()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddEmployeeRow("Ben", "E2");
        // Status 15 with a travel and an execution start gives three blocks each time this record
        // is added.
        auto released = Make<R>({{R::kOrderNumber, "4711"},
                                 {R::kStatus, "15"},
                                 {R::kPlannedStart, Sec(At(8))},
                                 {R::kTravelStart, Sec(At(8))},
                                 {R::kExecutionStart, Sec(At(8, 30))}});
        f.board.AddOrder(0, released);                                                        // 0, progress 1, 2
        f.board.AddOrder(1, Make<R>({{R::kOrderNumber, "4711 "}, {R::kPlannedStart, "9"}}));  // 3
        f.board.AddOrder(1, Make<R>({{R::kOrderNumber, "4712"}, {R::kPlannedStart, "9"}}));   // 4
        f.board.AddOrder(1, released);                                                        // 5, progress 6, 7

        // The order's own progress blocks are not other blocks of it; those
        // of another of its blocks are.
        QCOMPARE(f.board.CollectOrderBlocks(0, released), 4);
        // The blocks found are 3, 5, 6 and 7, in ascending order. Block 3 belongs to them because
        // "4711 " is compared without its trailing blank.
        QCOMPARE(f.board.GetFoundBlock(0), 3);
        QCOMPARE(f.board.GetFoundBlock(3), 7);
        // Positions outside the list, here 4 in a list of four and -1, give -1 instead of failing.
        QCOMPARE(f.board.GetFoundBlock(4), -1);
        QCOMPARE(f.board.GetFoundBlock(-1), -1);
        // Seen from block 3 the others are 0, 1, 2, 5, 6 and 7. Each collection replaces the
        // result of the one before.
        QCOMPARE(f.board.CollectOrderBlocks(3, released), 6);

        // A released-away block goes with its progress blocks.
        f.board.SetBlockMark(5, 1);
        // Marking block 5 also drops its progress blocks 6 and 7, which have no mark of their own,
        // so only block 3 is left.
        QCOMPARE(f.board.CollectOrderBlocks(0, released), 1);

        // Activities match on order number and line, both right-trimmed.
        f.board.AddActivity(0, Make<A>({{A::kOrderNumber, "9"}, {A::kActivityLine, "10"}, {A::kPlannedStart, "5"}}));
        f.board.AddActivity(1, Make<A>({{A::kOrderNumber, "9 "}, {A::kActivityLine, "10 "}, {A::kPlannedStart, "5"}}));
        f.board.AddActivity(1, Make<A>({{A::kOrderNumber, "9"}, {A::kActivityLine, "20"}, {A::kPlannedStart, "5"}}));
        QCOMPARE(f.board.CollectActivityBlocks(8, CActivityRecord()), 1);
        QCOMPARE(f.board.GetFoundBlock(0), 9);
    }

    void foundBlocksHoldMoreThanAHundred()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        // These orders have no status and so no progress blocks, which keeps block numbers equal
        // to the loop count.
        for (int i = 0; i < 150; ++i)
            f.board.AddOrder(0, Make<R>({{R::kOrderNumber, "4711"}, {R::kPlannedStart, "9"}}));
        QCOMPARE(f.board.CollectOrderBlocks(0, COrderRecord()), 149);
        // Position 148 is the last of the 149 found blocks and must be block 149, so nothing was
        // cut off at the end.
        QCOMPARE(f.board.GetFoundBlock(148), 149);
    }

    void intervalsOverlap_data()
    {
        QTest::addColumn<QList<int>>("hours");  // begin1, end1, begin2, end2
        QTest::addColumn<bool>("overlap");
        QTest::newRow("inside") << QList<int>{8, 12, 9, 10} << true;
        QTest::newRow("crossing the end") << QList<int>{8, 10, 9, 11} << true;
        QTest::newRow("crossing the begin") << QList<int>{9, 11, 8, 10} << true;
        QTest::newRow("same begin") << QList<int>{8, 10, 8, 9} << true;
        QTest::newRow("same interval") << QList<int>{8, 10, 8, 10} << true;
        // An interval does not include its end, so work that starts at 10:00 does not collide with
        // work that ends then.
        QTest::newRow("touching") << QList<int>{8, 10, 10, 11} << false;
        QTest::newRow("touching before") << QList<int>{10, 11, 8, 10} << false;
        QTest::newRow("apart") << QList<int>{8, 9, 10, 11} << false;
    }
    void intervalsOverlap()
    {
        QFETCH(QList<int>, hours);
        QFETCH(bool, overlap);
        auto t = [](int h) { return DateTime(2024, 5, 6, h, 0, 0); };
        QCOMPARE(CBoardControl::IntervalsOverlap(t(hours[0]), t(hours[1]), t(hours[2]), t(hours[3])), overlap);
        // The same pair in reverse order must give the same answer, so that it makes no difference
        // which interval is the new one.
        QCOMPARE(CBoardControl::IntervalsOverlap(t(hours[2]), t(hours[3]), t(hours[0]), t(hours[1])), overlap);
    }

    // Intervals are minutes after 8:00, so 60 to 90 means 9:00 to 9:30.
    void checkOverlap_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QList<int>>("interval");  // begin and end, minutes after 8:00
        QTest::addColumn<QString>("text");         // empty: no overlap
        // Row 0: 4711 8:00-10:00 (block 0) released, travel 8:00-8:30 (1),
        // execution 8:30-now 10:30 (2); 4712 11:00-12:00 (3); 4713
        // 13:00-14:00 released away (4).
        QTest::newRow("between two blocks") << 0 << -1 << QList<int>{155, 175} << "";
        // 10:30 to 11:00 fills the gap exactly: it begins where the execution progress of 4711
        // ends and ends where 4712 begins.
        QTest::newRow("touching both") << 0 << -1 << QList<int>{150, 180} << "";
        QTest::newRow("inside 4711") << 0 << -1 << QList<int>{60, 90} << "Overlapped with  4711";
        // Block 2 also covers 9:00 to 9:30. Skipping block 0 must therefore skip its progress
        // blocks too, or an order could never be moved within its own time.
        QTest::newRow("inside 4711, skipped with its progress") << 0 << 0 << QList<int>{60, 90} << "";
        // 10:15 to 10:20 lies after the planned finish at 10:00, but the running execution reaches
        // to 10:30 and still occupies the row.
        QTest::newRow("execution progress counts") << 0 << -1 << QList<int>{135, 140} << "Overlapped with  4711";
        QTest::newRow("same begin as 4712") << 0 << -1 << QList<int>{180, 200} << "Overlapped with  4712";
        QTest::newRow("4712 skipped") << 0 << 3 << QList<int>{180, 200} << "";
        // 13:10 to 13:20 lies inside 4713, but a marked block no longer takes up any time.
        QTest::newRow("marked 4713") << 0 << -1 << QList<int>{310, 320} << "";
        QTest::newRow("other row") << 1 << -1 << QList<int>{60, 90} << "";
        QTest::newRow("no row") << -1 << -1 << QList<int>{60, 90} << "";
    }
    void checkOverlap()
    {
        QFETCH(int, row);
        QFETCH(int, skip);
        QFETCH(QList<int>, interval);
        QFETCH(QString, text);
        FakeBoard f;
        OverlapRow(f);
        auto t = [](int minutes) { return TimeToDateTime(At(8) + minutes * 60); };
        // Filled beforehand to show that the text is left alone when there is no overlap.
        std::string out = "unchanged";
        QCOMPARE(f.board.CheckOverlap(row, skip, t(interval[0]), t(interval[1]), &out), !text.isEmpty());
        QCOMPARE(QString::fromStdString(out), text.isEmpty() ? QString("unchanged") : text);
    }

    void checkBlockOverlap()
    {
        FakeBoard f;
        OverlapRow(f);
        std::string text;
        QVERIFY(!f.board.CheckBlockOverlap(0, &text));  // its own progress blocks
        QVERIFY(!f.board.CheckBlockOverlap(3, &text));
        QVERIFY(text.empty());
        // Only the begin moves, so 4712 now runs from 10:00 to 12:00. It merely touches the plan
        // of 4711, which ends at 10:00, but crosses its execution progress.
        f.board.SetBlockBegin(3, TimeToText(At(10)));
        QVERIFY(f.board.CheckBlockOverlap(3, &text));  // execution progress of 4711 until 10:30
        QCOMPARE(text, std::string("Overlapped with  4711"));
        // Overlap counts within one row only; the times are unchanged, and moving the block to the
        // other row is enough to clear it.
        f.board.SetBlockRow(3, 1);
        QVERIFY(!f.board.CheckBlockOverlap(3, &text));
    }

    void readOrdersBack_data()
    {
        QTest::addColumn<int>("dataView");
        QTest::addColumn<QString>("engineer");       // field 8
        QTest::addColumn<QString>("configuration");  // field 1
        QTest::newRow("by employee: engineer from user text 2") << 1 << "E1"
                                                                << "keep";
        QTest::newRow("by configuration: configuration from the row") << 3 << "TAG-ENG"
                                                                      << "E2";
        QTest::newRow("other view") << 2 << "TAG-ENG"
                                    << "keep";
    }
    // Engineer and row use different values in each place they are stored, so the result shows its
    // source: "E1" comes from user text 2, "E2" from the key of the block's row and "TAG-ENG" from
    // the tag.
    void readOrdersBack()
    {
        QFETCH(int, dataView);
        QFETCH(QString, engineer);
        QFETCH(QString, configuration);
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddEmployeeRow("Ben", "E2");
        const COrderRecord loaded = Make<R>({{R::kOrderNumber, "4711"},
                                             {R::kEngineerCode, "TAG-ENG"},
                                             {R::kStatus, "15"},
                                             {R::kBlocked, "1"},
                                             {R::kLocationCity, "Linz"},
                                             {R::kPlannedStart, Sec(At(8))},
                                             {R::kPlannedFinish, Sec(At(10))}});
        f.board.AddOrder(0, loaded);
        // The planner dropped it on Ben's row at 9:00-11:00.
        f.board.SetBlockUser2(0, "E1");
        // The moves go straight to the control, so the tag still holds the old engineer and the
        // old times when the order is read back.
        f.board.SetBlockRow(0, 1);
        f.board.SetBlockBegin(0, TimeToText(At(9)));
        f.board.SetBlockEnd(0, TimeToText(At(11)));

        // Filled beforehand to tell fields that are overwritten from those left alone. The
        // configuration is replaced only in view 3, and the currency survives in each view.
        COrderRecord out = Make<R>({{R::kConfiguration, "keep"}, {R::kCurrency, "EUR"}});
        f.board.GetBlockOrder(0, dataView, &out);
        QCOMPARE(out.Field(R::kOrderNumber), std::string("4711"));
        QCOMPARE(QString::fromStdString(out.Field(R::kEngineerCode)), engineer);
        QCOMPARE(QString::fromStdString(out.Field(R::kConfiguration)), configuration);
        // The times come from the block as it stands now, 9:00 to 11:00, and not from the 8:00 to
        // 10:00 the order was loaded with.
        QCOMPARE(out.Field(R::kPlannedStart), Sec(At(9)));
        QCOMPARE(out.Field(R::kPlannedFinish), Sec(At(11)));
        // Status, blocked flag and city have no place of their own on the block, so they travel
        // through the tag in user text 3.
        QCOMPARE(out.Field(R::kStatus), std::string("15"));
        QCOMPARE(out.Field(R::kBlocked), std::string("1"));
        QCOMPARE(out.Field(R::kLocationCity), std::string("Linz"));
        QCOMPARE(out.Field(R::kCurrency), std::string("EUR"));
    }

    void readActivitiesAndPlannedActivitiesBack()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddActivity(0, Make<A>({{A::kOrderNumber, "4711"},
                                        {A::kActivityLine, "20"},
                                        {A::kStatus, "10"},
                                        {A::kServiceProcedure, "PB"},
                                        {A::kPlannedStart, Sec(At(8))},
                                        {A::kPlannedFinish, Sec(At(9))}}));
        // The configuration in the record differs from the key passed in, and it is the key that
        // has to come back.
        f.board.AddPlannedActivity("CFG-7", Make<P>({{P::kConfiguration, "CFG-OLD"},
                                                     {P::kActivity, "MAINT"},
                                                     {P::kActivityNumber, "3"},
                                                     {P::kStatus, "5"},
                                                     {P::kPlannedStart, Sec(At(12))}}));
        // The planned activity had no finish and so ended at its start; the end set here is what
        // must be read back as its planned finish.
        f.board.SetBlockEnd(1, TimeToText(At(13)));

        CActivityRecord activity = Make<A>({{A::kDescription, "keep"}});
        f.board.GetBlockActivity(0, &activity);
        QCOMPARE(activity.Field(A::kOrderNumber), std::string("4711"));
        QCOMPARE(activity.Field(A::kActivityLine), std::string("20"));
        QCOMPARE(activity.Field(A::kServiceProcedure), std::string("PB"));
        QCOMPARE(activity.Field(A::kPlannedStart), Sec(At(8)));
        QCOMPARE(activity.Field(A::kPlannedFinish), Sec(At(9)));
        // The description is not among the values carried by the block, so the caller's text has
        // to survive.
        QCOMPARE(activity.Field(A::kDescription), std::string("keep"));

        CPlannedActivityRecord planned;
        f.board.GetBlockPlannedActivity(1, &planned);
        QCOMPARE(planned.Field(P::kConfiguration), std::string("CFG-7"));
        QCOMPARE(planned.Field(P::kActivity), std::string("MAINT"));
        QCOMPARE(planned.Field(P::kActivityNumber), std::string("3"));
        QCOMPARE(planned.Field(P::kPlannedStart), Sec(At(12)));
        QCOMPARE(planned.Field(P::kPlannedFinish), Sec(At(13)));

        // Only code and name can be read from a row, so the other fields of the record must stay
        // as they were.
        CEmployeeRecord employee = Make<CEmployeeRecord>({{CEmployeeRecord::kServiceArea, "keep"}});
        f.board.GetRowEmployee(0, &employee);
        QCOMPARE(employee.Field(CEmployeeRecord::kCode), std::string("E1"));
        QCOMPARE(employee.Field(CEmployeeRecord::kName), std::string("Anna"));
        QCOMPARE(employee.Field(CEmployeeRecord::kServiceArea), std::string("keep"));
        // The same row read as a configuration: its key becomes the code and its name the
        // description.
        CConfigurationRecord configuration;
        f.board.GetRowConfiguration(0, &configuration);
        QCOMPARE(configuration.Field(CConfigurationRecord::kCode), std::string("E1"));
        QCOMPARE(configuration.Field(CConfigurationRecord::kDescription), std::string("Anna"));
    }

    void markOrder_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::addColumn<QString>("appointment");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // The expected markers are the ones colourRules expects when such an order is added, so
        // marking a block and loading it again look alike. Both "0" and an empty text count as no
        // appointment.
        QTest::newRow("interrupt") << true << "0" << 5 << 5;
        QTest::newRow("interrupt with appointment") << true << "1" << 1 << 1;
        QTest::newRow("proceed") << false << "" << 0 << 0;
        QTest::newRow("proceed with appointment") << false << "1" << 22 << 21;
    }
    void markOrder()
    {
        QFETCH(bool, interrupt);
        QFETCH(QString, appointment);
        QFETCH(int, start);
        QFETCH(int, end);
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddOrder(0, Make<R>({{R::kOrderNumber, "1"}, {R::kPlannedStart, "9"}}));
        // Empties the log so that the comparison starts with the marking itself.
        f.control->clearCalls();
        COrderRecord order = Make<R>({{R::kStatus, "15"},
                                      {R::kInterrupted, interrupt ? "1" : "2"},
                                      {R::kAppointment, appointment.toStdString()}});
        std::string tag;
        order.GetTag(tag);
        if (interrupt)
            f.board.MarkOrderInterrupted(0, order);
        else
            f.board.MarkOrderProceeding(0, order);
        // The markers belong to the bar, so the block's bar is read first; the answer is 3. The
        // new tag goes into user text 3, since reading the order back would otherwise bring up the
        // old state.
        const QStringList expected = {"Redraw(BOOL(false))",
                                      "BlockBar(I4(0))",
                                      QString("BarStartMarker(I4(3), I2(%1))").arg(start),
                                      QString("BarEndMarker(I4(3), I2(%1))").arg(end),
                                      QString::fromStdString("BlockUser3(I4(0), BSTR(\"" + tag + "\"))"),
                                      "Redraw(BOOL(true))"};
        QCOMPARE(Q(f.control->calls()), expected);
    }

    void markingAProgressBlockMarksItsOrder()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        auto released = Make<R>({{R::kOrderNumber, "1"},
                                 {R::kStatus, "15"},
                                 {R::kPlannedStart, Sec(At(8))},
                                 {R::kTravelStart, Sec(At(8))},
                                 {R::kExecutionStart, Sec(At(9))}});
        f.board.AddOrder(0, released);  // 0 with progress 1 and 2
        // The same order a second time, with its own bar 4, to show that marking stays with the
        // block that was picked and does not spread by order number.
        f.board.AddOrder(0, released);  // 3 with progress 4 and 5
        released.SetField(R::kInterrupted, "1");
        std::string tag;
        released.GetTag(tag);
        // Block 4 is the travel progress of the second order and is drawn with bar 1, which other
        // orders share. The board therefore has to go back to the order's own block 3 and mark
        // that one's bar.
        f.board.MarkOrderInterrupted(4, released);

        // The shared travel bar keeps its markers; the order's own bar takes them.
        QCOMPARE(f.control->barAttribute(1, 17), std::string("I2(0)"));
        QCOMPARE(f.control->barAttribute(4, 17), std::string("I2(5)"));
        QCOMPARE(f.control->barAttribute(4, 22), std::string("I2(5)"));
        // The first order's bar keeps its markers although the order number is the same.
        QCOMPARE(f.control->barAttribute(3, 17), std::string("I2(0)"));
        // The new tag must reach the progress blocks too, so that reading any of the three gives
        // the same order.
        for (int k : {3, 4, 5})
            QCOMPARE(f.block(k).user[2], tag);
        QVERIFY(f.block(0).user[2] != tag);
    }

    void colorBlockByDueDate_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("dataView");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("flags");  // "blocked", "emergency" or ""
        QTest::addColumn<int>("endHours");   // the block's new end, hours after 6 May 2024 0:00
        QTest::addColumn<int>("block");
        QTest::addColumn<QList<int>>("colours");  // bar colour, marker colour; empty: no change

        const int red = 0xFF, yellow = 0xFFFF, green = 0xFF00;
        // Priority depends on the hours between the block's end and the due time, so moving the
        // end moves the colour. An end at hour 35 leaves 1 hour and gives red, 36 - 48 leaves 48
        // hours and gives yellow, and 36 - 100 leaves 100 hours and gives green.
        const int PR = CViewSettings::SchemePriorityTimeScale;
        // Due at 7 May 12:00 (36 hours after 6 May 0:00).
        QTest::newRow("status scheme: nothing") << 1 << 1 << "10"
                                                << "" << 35 << 0 << QList<int>{};
        QTest::newRow("order ending just before its due time") << PR << 1 << "10"
                                                               << "" << 35 << 0 << QList<int>{red, red};
        QTest::newRow("order ending two days before") << PR << 3 << "5"
                                                      << "" << 36 - 48 << 0 << QList<int>{yellow, yellow};
        QTest::newRow("order far ahead") << PR << 1 << "15"
                                         << "" << 36 - 100 << 0 << QList<int>{green, green};
        // A completed order is past priority colouring, but its status colour is still written to
        // the bar and both markers.
        QTest::newRow("completed order keeps its status colour") << PR << 1 << "20"
                                                                 << "" << 35 << 0 << QList<int>{0x103, 0x103};
        // The flag decides the bar's colour, while the markers follow the priority. The emergency
        // row works the same way with colour 8.
        QTest::newRow("blocked order keeps the blocked colour") << PR << 1 << "10"
                                                                << "blocked" << 35 << 0 << QList<int>{0x107, red};
        QTest::newRow("emergency order") << PR << 1 << "10"
                                         << "emergency" << 35 << 0 << QList<int>{0x108, red};
        QTest::newRow("activity") << PR << 2 << "15"
                                  << "" << 35 << 0 << QList<int>{red, red};
        // 0x10B is status colour 11, which a final planned activity keeps.
        QTest::newRow("planned activity, final") << PR << 4 << "15"
                                                 << "" << 35 << 0 << QList<int>{0x10B, 0x10B};
        // Without a data view the status is not consulted, so even status 20 gets the plain
        // priority colour.
        QTest::newRow("no data view: priority alone") << PR << 0 << "20"
                                                      << "" << 35 << 0 << QList<int>{red, red};
        // Block 1 is the travel progress, drawn with a bar that orders share; recolouring it would
        // change the progress of others.
        QTest::newRow("progress block keeps its fixed colour") << PR << 1 << "15"
                                                               << "" << 35 << 1 << QList<int>{};
    }
    void colorBlockByDueDate()
    {
        QFETCH(int, scheme);
        QFETCH(int, dataView);
        QFETCH(QString, status);
        QFETCH(QString, flags);
        QFETCH(int, endHours);
        QFETCH(int, block);
        QFETCH(QList<int>, colours);
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        const std::string due = Sec(At(0) + 36 * 3600);
        // Begins one hour before the end that is set later, so the block has a positive length.
        const std::string begin = Sec(At(0) + (endHours - 1) * 3600);
        const std::string st = status.toStdString();
        // The data view decides which kind of record the block's tag is read as, so the item added
        // has to match it. Views 1, 3 and 0 use an order here.
        if (dataView == 2) {
            f.board.AddActivity(0, Make<A>({{A::kStatus, st}, {A::kPlannedStart, begin}, {A::kLatestFinish, due}}));
        } else if (dataView == 4) {
            f.board.AddPlannedActivity("E1",
                                       Make<P>({{P::kStatus, st}, {P::kPlannedStart, begin}, {P::kLatestFinish, due}}));
        } else {
            // The travel start makes a progress block only for status 15, which is the status of
            // the row that asks for block 1.
            f.board.AddOrder(0, Make<R>({{R::kStatus, st},
                                         {R::kPlannedStart, begin},
                                         {R::kLatestFinish, due},
                                         {R::kTravelStart, begin},
                                         {R::kBlocked, flags == "blocked" ? "1" : "0"},
                                         {R::kEmergency, flags == "emergency" ? "1" : "0"}}));
        }
        // The end is moved after the item was added, as when a planner drags it, so the colour has
        // to be worked out from the block and not from the record.
        f.board.SetBlockEnd(block, TimeToText(At(0) + endHours * 3600));
        f.control->clearCalls();

        // The scheme and view come from the context passed in; the board's own context has the
        // status scheme and would change nothing.
        f.board.ColorBlockByDueDate(block, TestContext(scheme, dataView));
        const Strings writes = f.control->writes();
        if (colours.isEmpty()) {
            // Reads are allowed here, because the board may have to look at the block before it
            // decides to leave it alone.
            QVERIFY(writes.empty());
            return;
        }
        const QStringList expected = {QString("BarColor(I4(3), I4(%1))").arg(colours[0]),
                                      QString("BarStartMarkerColor(I4(3), I4(%1))").arg(colours[1]),
                                      QString("BarEndMarkerColor(I4(3), I4(%1))").arg(colours[1])};
        QCOMPARE(Q(writes), expected);
    }

    void negativePriorityChangesNothing()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddOrder(0, Make<R>({{R::kPlannedStart, Sec(At(8))}, {R::kLatestFinish, Sec(At(9))}}));
        f.control->clearCalls();
        CSessionContext context = TestContext(CViewSettings::SchemePriorityTimeScale, 0);
        // The block ends at 8:00 and is due at 9:00, so it falls in the first step, whose priority
        // is now -1. That value means no colour, and the bar must be left as it is.
        context.m_colorConfig.SetTimescale(0, CCodeListEntry("24", "", -1));
        f.board.ColorBlockByDueDate(0, context);
        QVERIFY(f.control->writes().empty());
    }

    void failedCallsReachTheCaller()
    {
        FakeBoard f;
        f.board.AddEmployeeRow("Anna", "E1");
        // 110 is SetTimeBlock, so adding the row still works and the failure strikes while the
        // order is being added.
        f.control->failOn(110, com::E_INVALIDARG);
        try {
            f.board.AddOrder(0, Make<R>({{R::kPlannedStart, "9"}}));
            QFAIL("no exception");
        } catch (const com::ComError& e) {
            QCOMPARE(e.hr(), com::E_INVALIDARG);
        }

        // A board without a control must report this as an exception too, not go on silently.
        CBoardControl unbound;
        try {
            unbound.Clear("x");
            QFAIL("no exception");
        } catch (const com::ComError& e) {
            QCOMPARE(e.hr(), com::E_POINTER);
        }
    }

    void hitTests()
    {
        FakeBoard f;
        f.control->hitRow = 4;
        f.control->hitBlock = 7;
        int block = -1;
        QCOMPARE(f.board.HitTestRow(10, 20), 4);
        QVERIFY(f.board.HitTestBlock(10, 20, &block) > 0);
        QCOMPARE(block, 7);
        f.control->hitBlock = -1;
        // On a miss the caller's variable keeps its value. The logged call shows I4(3), so that
        // value is also what goes out as the third argument.
        block = 3;
        QVERIFY(f.board.HitTestBlock(10, 20, &block) <= 0);
        QCOMPARE(block, 3);
        QCOMPARE(f.control->callsOf("HitTestBlock").back(), std::string("HitTestBlock(I2(10), I2(20), I4(3))"));

        // Bound without a way to pass the block back, a hit test cannot answer.
        CSchedOCX plain;
        // Only the dispatch pointer is given here, without the second callable that FakeBoard
        // passes for calls that write into their arguments.
        plain.SetDispatch(f.control);
        QVERIFY_THROWS_EXCEPTION(com::ComError, plain.HitTestBlock(1, 1, &block));
    }

private:
    // Sets up the row that the overlap tests share: 4711 as block 0 with travel 1 and execution 2,
    // then 4712 as block 3 and 4713 as block 4. The execution block ends at 10:30 only because the
    // clock is fixed there.
    static void OverlapRow(FakeBoard& f)
    {
        f.board.AddEmployeeRow("Anna", "E1");
        f.board.AddEmployeeRow("Ben", "E2");
        f.board.AddOrder(0, Make<R>({{R::kOrderNumber, "4711"},
                                     {R::kStatus, "15"},
                                     {R::kPlannedStart, Sec(At(8))},
                                     {R::kPlannedFinish, Sec(At(10))},
                                     {R::kTravelStart, Sec(At(8))},
                                     {R::kExecutionStart, Sec(At(8, 30))}}));
        f.board.AddOrder(
            0, Make<R>({{R::kOrderNumber, "4712"}, {R::kPlannedStart, Sec(At(11))}, {R::kPlannedFinish, Sec(At(12))}}));
        f.board.AddOrder(
            0, Make<R>({{R::kOrderNumber, "4713"}, {R::kPlannedStart, Sec(At(13))}, {R::kPlannedFinish, Sec(At(14))}}));
        // Marks 4713 as released away, so its time from 13:00 to 14:00 counts as free.
        f.board.SetBlockMark(4, 1);
    }

    void aBoardReferenceKnowsWhenTheBoardHasGone()
    {
        dorvane::BoardRef none;
        QVERIFY(none.get() == nullptr);
        auto board = std::make_unique<CBoardControl>();
        const dorvane::BoardRef ref(board.get());
        QVERIFY(ref.get() == board.get());
        QVERIFY(ref.Is(board.get()));
        board.reset();
        QVERIFY(ref.get() == nullptr);
    }
};

// The board is tested without any window, so a core application is enough. The moc include after
// it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBoardControl)
#include "tst_boardcontrol.moc"
