// The scheduling control: its members by dispatch id, hit tests, gestures
// with real mouse events, painting and printing, offscreen.
#include "platform/sched/schedwidget.h"
#include "tests/fixtures/gestures.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/printed.h"
#include "tests/fixtures/schedclock.h"

#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <climits>
#include <map>

#include <cstdlib>
#include <ctime>

using namespace sched;
using com::Args;
using com::Variant;
using fixtures::PdfPage;
using fixtures::PdfText;

namespace {

// The cast keeps the low 16 bits, so a value above 32767 wraps: 40000 would arrive as -25536.
// Tests that pass larger counts or indexes use I4 instead, as indexesBeyondSixteenBits does.
Variant I2(int v)
{
    return Variant::I2(static_cast<std::int16_t>(v));
}
Variant I4(int v)
{
    return Variant::I4(v);
}
Variant S(const char* v)
{
    return Variant::BStr(v);
}
Variant B(bool v)
{
    return Variant::Bool(v);
}

// Stands in for the program that hosts the control. It keeps the events in the order they were
// sent, and through answer a test can play the handler and write replies into the arguments.
struct Recorder : SchedEventSink {
    struct Event {
        com::DISPID id;
        Args args;
    };
    std::vector<Event> events;
    std::function<void(com::DISPID, Args&)> answer;

    void OnEvent(com::DISPID id, Args& args) override
    {
        // The handler runs before the event is stored, so the recorded arguments hold its replies
        // too. tierClickAppliesTheAnsweredUnit relies on this when it finds its own 9 in args[1].
        if (answer)
            answer(id, args);
        events.push_back({id, args});
    }
    std::vector<com::DISPID> ids() const
    {
        std::vector<com::DISPID> r;
        for (const auto& e : events)
            r.push_back(e.id);
        return r;
    }
    // Searches from the newest event back. The pointer leads into the events vector, so it is good
    // only until the next event is recorded or the vector is cleared; null means no such event
    // came.
    const Event* last(com::DISPID id) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    }
    int count(com::DISPID id) const
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (const auto& e : events)
            n += e.id == id;
        return n;
    }
};

// A control with rows and blocks filled the way the board fills it.
class Board {
public:
    // The sink is set before the first call, so events from the set-up would be recorded as well.
    // Tests that compare whole event lists after earlier gestures clear the sink first. The scale
    // runs from Monday 4 March to 31 March 2024, and most of the test dates lie inside it.
    Board()
    {
        w.resize(900, 400);
        w.show();
        w.setEventSink(&sink);
        call(dispid::TimeScaleStart, {I2(0), S("2024-03-04 00:00:00")});
        call(dispid::TimeScaleEnd, {I2(0), S("2024-03-31 00:00:00")});
        call(dispid::ErpStartValue2, {I4(60)});
    }

    // One dispatch id serves for reading and writing. With the value among the arguments the call
    // sets the property; without it, and with a result type, the call reads it. So {I2(n + 1)}
    // sets a count and {} with VT_I4 returns it.
    Variant call(com::DISPID id, const Args& args, com::VARTYPE result = com::VT_EMPTY)
    {
        return com::Call(w.dispatch().get(), id, args, result);
    }
    // Hands back the HRESULT and drops the result, for tests that expect a call to be refused or
    // accepted.
    com::HRESULT tryCall(com::DISPID id, const Args& args, com::VARTYPE result = com::VT_EMPTY)
    {
        Variant out;
        return w.dispatch()->Invoke(id, args, result, &out);
    }
    // Raises the row count by one, asks the control which row is current, which is then the new
    // one, and fills it. Returns that index, 0 for the first row. Several tests count on the
    // default height of 20 pixels, for instance when they step 20 pixels up to reach the row
    // above.
    int addRow(const char* name, const char* key, int height = 20)
    {
        const int n = call(dispid::RowCount, {}, com::VT_I4).i4();
        call(dispid::RowCount, {I2(n + 1)});
        const int r = call(dispid::CurrentRow, {}, com::VT_I4).i4();
        call(dispid::SetRow, {I2(r), S(name), I2(0), S(key), S(""), S(""), S(""), I2(height), I4(0xFFFFFF), I4(0),
                              S("Arial"), I2(90), B(false), B(false)});
        return r;
    }
    // The old count is the index of the new bar. The control starts with a bar 0 of its own, so
    // the first call returns 1. In the long argument list the colour is at position 4 counted from
    // 0, the hatch at 5, the start marker at 16 and the end marker at 21; the order must stay as
    // it is.
    int addBar(int color, int hatch = 0, int startMarker = 0, int endMarker = 0)
    {
        const int n = call(dispid::BarCount, {}, com::VT_I4).i4();
        call(dispid::BarCount, {I2(n + 1)});
        call(dispid::SetBar, {I2(n),         S(""),    I2(75),          I2(0),   I4(color), I2(hatch),  I2(4),
                              I2(6),         I2(10),   S(""),           B(true), I4(0),     S("Arial"), I2(100),
                              B(false),      B(false), I2(startMarker), I2(0),   I4(0xFF),  I2(75),     I2(0),
                              I2(endMarker), I2(0),    I4(0xFF),        I2(75),  I2(0)});
        return n;
    }
    // A main block on its own bar; returns the block.
    int addBlock(int row, const char* begin, const char* end, int color = 0x00C000, int group = -1)
    {
        const int bar = group < 0 ? addBar(color) : 1;
        const int n = call(dispid::BlockCount, {}, com::VT_I4).i4();
        call(dispid::BlockCount, {I2(n + 1)});
        const int k = call(dispid::CurrentBlock, {}, com::VT_I4).i4();
        // The group argument is the block's own index for a main block. The later tests read back
        // the text ORD1 given here to see whether a block was left as it was.
        call(dispid::SetTimeBlock, {I2(k), I2(row), S(begin), S(end), S(""), I2(bar), I2(group < 0 ? k : group),
                                    S("ORD1"), S("E1"), S("tag"), S("0")});
        return k;
    }
    // The index goes as 32 bits, so blocks past 32767 can be read too.
    std::string text(com::DISPID id, int index) { return call(id, {I4(index)}, com::VT_BSTR).bstr(); }
    int number(com::DISPID id, int index) { return call(id, {I4(index)}, com::VT_I4).i4(); }
    // In viewport coordinates, as the mouse helpers need them. The result follows the scroll
    // position, so it has to be asked for again after scrolling.
    QPoint centre(int block) { return w.blockRect(block).center().toPoint(); }
    // Renders the viewport straight into an image, without waiting for a paint event. The format
    // has no transparency, so the pixel colours can be compared directly.
    QImage image()
    {
        QImage img(w.viewport()->size(), QImage::Format_RGB32);
        w.viewport()->render(&img);
        return img;
    }

    SchedWidget w;
    Recorder sink;
};

// Mouse events go to the viewport, since a scroll area receives them there; key events in these
// tests go to the widget itself.
QWidget* vp(Board& b)
{
    return b.w.viewport();
}

// The tiers of each timescale of the board: upper unit, lower unit, formats.
struct Scale {
    int upper, lower, upperFormat, lowerFormat;
};
// Timescale n is entry n - 1: hours, days, weeks, months, quarters, years by the lower unit. A
// format number counts per tier and unit: 2 gives "Monday, 4 March 2024" for days in the upper
// tier but "Mon 4" in the lower, as the print test expects.
const Scale kScales[] = {{UnitDay, UnitHour, 2, 0},   {UnitWeek, UnitDay, 6, 2},     {UnitMonth, UnitWeek, 5, 0},
                         {UnitYear, UnitMonth, 0, 5}, {UnitYear, UnitQuarter, 0, 3}, {UnitYear, UnitYear, 0, 0}};

// Takes 1 to 6; other values would read outside the table. The four settings are separate calls,
// so the board passes through mixed scales on the way, such as a new upper unit over the old lower
// one.
void SetScale(Board& b, int timescale)
{
    const Scale& s = kScales[timescale - 1];
    b.call(dispid::UpperTierUnit, {I2(0), I2(s.upper)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(s.lower)});
    b.call(dispid::UpperTierFormat, {I2(0), I2(s.upperFormat)});
    b.call(dispid::LowerTierFormat, {I2(0), I2(s.lowerFormat)});
}

// Sum of the three channel differences, from 0 to 765. Red and yellow are 255 apart. The marker
// test takes less than 40 as the same colour and asks for more than 60 between different ones.
int ColourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A marker as painted beside (or on) one end of a block: its main colour,
// how many pixels have it, and what is drawn there.
struct Marking {
    QColor colour;
    QImage shape;
    int area = 0;
};

// Looks at a strip 30 pixels wide on one side of the block's middle and 4 pixels beyond its top
// and bottom. It finds the leading colour first, then the pixels near that colour, then the
// outline shape around them. The bar area has to be white, as the shape is whatever stands out
// from white.
Marking MarkingBeside(const QImage& img, const QRectF& block, bool start)
{
    const int cx = int(block.center().x());
    // The start strip covers cx - 30 to cx - 1 and the end strip cx to cx + 29, so the two never
    // share a pixel and a marker drawn on the block itself is still found.
    const QRect around(start ? cx - 30 : cx, int(block.top()) - 4, 30, int(block.height()) + 8);
    // Counts exact colours whose red and green differ by 12 or more. That leaves out white, greys
    // and yellow, but also a pure blue, whose red and green are both 0; a marker in such a colour
    // would go unseen here.
    std::map<QRgb, int> colours;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Greys, and the yellow bar with its label's shades of it.
            if (std::abs(c.red() - c.green()) >= 12)
                ++colours[c.rgb()];
        }
    Marking m;
    // The comparison is strict and the map is sorted, so on a tie the colour with the lower value
    // wins and the outcome is the same on each run.
    int most = 0;
    for (const auto& [rgb, n] : colours)
        if (n > most)
            m.colour = QColor(rgb), most = n;
    // The shape: whatever is not the white bar area around the pixels of
    // that colour, outline and all, wherever it is.
    QRect box;
    // This pass also takes shades up to 40 away from the main colour, so softened edge pixels
    // count towards the area. If no colour was found, nothing matches and the area stays 0, which
    // the caller's minimum of 12 pixels then reports.
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (most > 0 && ColourDistance(img.pixelColor(x, y), m.colour) < 40) {
                // Uniting with an empty rectangle gives the other one, so the first match starts
                // the box and later ones widen it.
                box |= QRect(x, y, 1, 1);
                ++m.area;
            }
    // One pixel more on each side, so that a thin outline in another colour becomes part of the
    // shape.
    box.adjust(-1, -1, 1, 1);
    // One bit per pixel: ShapeDifference reads the pixel index as set or not set. The fill is
    // needed because a new QImage has undefined content.
    m.shape = QImage(box.size(), QImage::Format_Mono);
    m.shape.fill(0);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (ColourDistance(img.pixelColor(x, y), Qt::white) > 60)
                m.shape.setPixel(x - box.left(), y - box.top(), 1);
    return m;
}

// Pixels set in one shape and not the other, their top left corners laid
// on each other.
int ShapeDifference(const QImage& a, const QImage& b)
{
    // A point outside an image counts as not set, so the part by which one shape is larger adds to
    // the difference instead of being read out of range.
    auto at = [](const QImage& i, int x, int y) { return x < i.width() && y < i.height() && i.pixelIndex(x, y); };
    int n = 0;
    for (int y = 0; y < std::max(a.height(), b.height()); ++y)
        for (int x = 0; x < std::max(a.width(), b.width()); ++x)
            n += at(a, x, y) != at(b, x, y);
    return n;
}

}  // namespace

// Qt Test runs the private slots as tests, with initTestCase first and a _data slot before its
// test to supply the rows. Each test makes its own Board for each row, so tests share no control
// state. What they do share is the time zone, the clock and the static print dialog hook.
class TestSched : public QObject {
    Q_OBJECT

    std::optional<fixtures::TimeZoneGuard> m_tz;
    // Optional, because the guards are to start in initTestCase and not when the test object is
    // built. They stay in force until that object is destroyed, the clock first and then the zone.
    std::optional<fixtures::SchedClockGuard> m_clock;

private slots:
    void initTestCase()
    {
        // The zone comes first: the QDateTime on the next line is made in local time and would
        // otherwise depend on the machine's zone.
        m_tz.emplace(fixtures::kCentralEurope);
        m_clock.emplace(QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    }

    void dateTimeTexts_data();
    void dateTimeTexts();
    void countsAddAndDropAtTheEnd();
    void clearKeepsScaleDatesAndColours();
    void scaleChangeKeepsTheTimeInView();
    void propertiesReadBack_data();
    void propertiesReadBack();
    void refusedCalls_data();
    void refusedCalls();
    void nextBlockOfRowFollowsMoves();
    void indexesBeyondSixteenBits();
    void hitTests();
    void extremeCoordinatesAndHeights();
    void lanesStackOverlappingBlocks();
    void clicksSendTheirEvents();
    void contextMenuIsLeftToTheParent();
    void tierClickAppliesTheAnsweredUnit();
    void rowBorderDragSetsHeight();
    void dragAndDrop();
    void dragPutBack_data();
    void dragPutBack();
    void onlyMainBlocksDrag();
    void redrawOffStopsRepainting();
    void paintShowsBlocksAndCurrentTime();
    void printsEveryRowOnPages();
    void printActionGoesThroughTheDialogHook();
    void dropLandsUnderThePointerWhateverScrolled_data();
    void dropLandsUnderThePointerWhateverScrolled();
    void homeAndScaleChangesFindTheCurrentTime();
    void printShowsTheScreenSpanLabelledWithItsTitle_data();
    void printShowsTheScreenSpanLabelledWithItsTitle();
    void markersShowOnNarrowBlocksAtEveryScale_data();
    void markersShowOnNarrowBlocksAtEveryScale();
    void resourceColumnWidensByDraggingItsEdge();
};

// The accepted form is date, space and time to the second. The texts are wall-clock times, so an
// hour skipped or repeated by the clock change in Central Europe has to be taken and come back
// unchanged.
void TestSched::dateTimeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "2024-03-11 08:30:05" << true;
    QTest::newRow("leap day") << "2024-02-29 00:00:00" << true;
    // On this night the clocks go from 02:00 to 03:00, so 02:30 does not exist in local time. A
    // conversion through the time zone would shift it, and the text read back would differ.
    QTest::newRow("spring-forward gap") << "2024-03-31 02:30:00" << true;
    QTest::newRow("repeated autumn hour") << "2024-10-27 02:30:00" << true;
    QTest::newRow("not a leap year") << "2023-02-29 00:00:00" << false;
    QTest::newRow("month 13") << "2024-13-01 00:00:00" << false;
    QTest::newRow("hour 24") << "2024-03-11 24:00:00" << false;
    QTest::newRow("date only") << "2024-03-11" << false;
    QTest::newRow("seconds text") << "1710145800" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSched::dateTimeTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Through the control: a block's begin comes back as the same text; an
    // unreadable text is refused and changes nothing.
    Board b;
    b.addRow("A", "E1");
    // The valid texts are mostly begins after this block's end on 5 March, for example 11 March.
    // The control has to take them all the same, since begin and end are set by separate calls.
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    const com::HRESULT hr = b.tryCall(dispid::BlockBegin, {I2(k), Variant::BStr(text.toStdString())});
    if (valid) {
        QCOMPARE(hr, com::S_OK);
        QCOMPARE(b.text(dispid::BlockBegin, k), text.toStdString());
    } else {
        QCOMPARE(hr, com::E_INVALIDARG);
        QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-05 10:00:00"));
    }
}

void TestSched::countsAddAndDropAtTheEnd()
{
    Board b;
    // With no rows there is no current one, which reads as -1 and not as an error.
    QCOMPARE(b.call(dispid::CurrentRow, {}, com::VT_I4).i4(), -1);
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    QCOMPARE(b.call(dispid::CurrentRow, {}, com::VT_I2).i2(), 1);
    const int k0 = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    // Each of the two blocks brought its own bar, which with the control's bar makes the 3 checked
    // below.
    const int k1 = b.addBlock(1, "2024-03-06 10:00:00", "2024-03-06 12:00:00");
    QCOMPARE(k0, 0);
    QCOMPARE(k1, 1);
    QCOMPARE(b.call(dispid::BarCount, {}, com::VT_I4).i4(), 3);  // bar 0 is the control's own

    // Raising by more than one adds at the end; the current one is the last.
    b.call(dispid::BlockCount, {I2(5)});
    QCOMPARE(b.call(dispid::CurrentBlock, {}, com::VT_I4).i4(), 4);
    QCOMPARE(b.number(dispid::BlockRow, 4), -1);
    QCOMPARE(b.text(dispid::BlockUser1, 1), std::string("ORD1"));

    // Lowering drops from the end and keeps the others as they were.
    b.call(dispid::BlockCount, {I2(1)});
    QCOMPARE(b.call(dispid::BlockCount, {}, com::VT_I4).i4(), 1);
    QCOMPARE(b.call(dispid::CurrentBlock, {}, com::VT_I4).i4(), 0);
    QCOMPARE(b.text(dispid::BlockBegin, 0), std::string("2024-03-05 10:00:00"));

    // Rows dropped take their blocks off the board.
    b.addBlock(1, "2024-03-06 10:00:00", "2024-03-06 12:00:00");
    b.call(dispid::RowCount, {I2(1)});
    QCOMPARE(b.number(dispid::BlockRow, 1), -1);
    QCOMPARE(b.text(dispid::RowKey, 0), std::string("E1"));
}

void TestSched::scaleChangeKeepsTheTimeInView()
{
    // Switching days to hours and back keeps the time in the middle of the
    // board where it was, not the scroll position's pixels.
    Board b;
    b.addRow("A", "E1");
    b.call(dispid::UpperTierUnit, {I2(0), I2(UnitWeek)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(UnitDay)});
    const LocalSeconds noon = *ParseDateTime("2024-03-20 12:00:00");
    // Scrolling to a time need not put it exactly in the middle, so the next line allows seven
    // days. The later checks compare with the time really found there and not with noon.
    b.w.scrollToTime(noon);
    const double middle = b.w.viewport()->width() / 2.0 + 85;
    const LocalSeconds before = b.w.timeAtX(middle);
    QVERIFY(std::abs(before - noon) < 7 * 86400);
    // Two calls make one switch, and the first leaves days over days for a moment. The time in the
    // middle has to survive that step as well as the whole switch.
    b.call(dispid::UpperTierUnit, {I2(0), I2(UnitDay)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(UnitHour)});
    // The tolerance is one lower unit each time: an hour after switching to hours, a day after
    // switching back to days.
    QVERIFY2(std::abs(b.w.timeAtX(middle) - before) <= 3600, qPrintable(QString::number(b.w.timeAtX(middle) - before)));
    b.call(dispid::UpperTierUnit, {I2(0), I2(UnitWeek)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(UnitDay)});
    QVERIFY(std::abs(b.w.timeAtX(middle) - before) <= 86400);
}

void TestSched::clearKeepsScaleDatesAndColours()
{
    Board b;
    b.call(dispid::UpperTierUnit, {I2(0), I2(2)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(3)});
    // The two colours have different bytes throughout, so a value read back with its bytes swapped
    // would not pass.
    b.call(dispid::BarAreaColor, {I4(0x123456)});
    b.call(dispid::TimeScaleColor, {I2(0), I4(0x654321)});
    b.call(dispid::ColumnHeading, {I2(1), S("Service\nEngineer")});
    b.addRow("A", "E1");
    b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    // Both calls run one after the other, so what is checked below has to outlast the two
    // together: units, dates and colours stay, while rows and blocks go and one bar, the control's
    // own, is left.
    b.call(dispid::ClearBoard, {});
    b.call(dispid::ResetBoard, {});
    QCOMPARE(b.call(dispid::RowCount, {}, com::VT_I4).i4(), 0);
    QCOMPARE(b.call(dispid::BlockCount, {}, com::VT_I4).i4(), 0);
    QCOMPARE(b.call(dispid::BarCount, {}, com::VT_I4).i4(), 1);
    QCOMPARE(b.number(dispid::UpperTierUnit, 0), 2);
    QCOMPARE(b.number(dispid::LowerTierUnit, 0), 3);
    QCOMPARE(b.text(dispid::TimeScaleStart, 0), std::string("2024-03-04 00:00:00"));
    QCOMPARE(b.call(dispid::BarAreaColor, {}, com::VT_I4).i4(), 0x123456);
    QCOMPARE(b.number(dispid::TimeScaleColor, 0), 0x654321);
    // The next row and block are numbered from 0 again.
    QCOMPARE(b.addRow("B", "E2"), 0);
    QCOMPARE(b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00"), 0);
}

// Each value differs from what the board holds before the call, and the indexes refer to the two
// rows, the one block and its bar 1 that propertiesReadBack adds.
void TestSched::propertiesReadBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");  // -1: a scalar property
    QTest::addColumn<QVariant>("value");
    QTest::newRow("row name") << dispid::RowName << 0 << QVariant("Miller, Jo\xc3\xa9");
    // The blank at the end is part of the key and must not be trimmed.
    QTest::newRow("row key") << dispid::RowKey << 0 << QVariant("E100 ");
    QTest::newRow("row height") << dispid::RowHeight << 0 << QVariant(33);
    QTest::newRow("block row") << dispid::BlockRow << 0 << QVariant(1);
    QTest::newRow("block end") << dispid::BlockEnd << 0 << QVariant("2024-03-07 16:45:00");
    QTest::newRow("block bar") << dispid::BlockBar << 0 << QVariant(1);
    QTest::newRow("user 1") << dispid::BlockUser1 << 0 << QVariant("SO-1");
    QTest::newRow("user 2") << dispid::BlockUser2 << 0 << QVariant("E7");
    // The literal is cut in pieces because a hex escape takes in all hex digits that follow:
    // "\x01b" would be the single character 0x1B, and c is a hex digit too.
    QTest::newRow("user 3 with separators") << dispid::BlockUser3 << 0
                                            << QVariant("a\x01"
                                                        "b\x01\x01"
                                                        "c");
    QTest::newRow("user 4") << dispid::BlockUser4 << 0 << QVariant("1710145800");
    QTest::newRow("block mark") << dispid::BlockMark << 0 << QVariant(1);
    QTest::newRow("bar colour") << dispid::BarColor << 1 << QVariant(0x00FFFF);
    QTest::newRow("bar start marker") << dispid::BarStartMarker << 1 << QVariant(22);
    QTest::newRow("bar start marker colour") << dispid::BarStartMarkerColor << 1 << QVariant(0xFF00);
    QTest::newRow("bar end marker") << dispid::BarEndMarker << 1 << QVariant(21);
    QTest::newRow("bar end marker colour") << dispid::BarEndMarkerColor << 1 << QVariant(0xFF);
    QTest::newRow("bar mark") << dispid::BarMark << 1 << QVariant(1);
    QTest::newRow("heading") << dispid::ColumnHeading << 1 << QVariant("Service\nEngineer");
    QTest::newRow("upper unit") << dispid::UpperTierUnit << 0 << QVariant(0);
    QTest::newRow("lower format") << dispid::LowerTierFormat << 0 << QVariant(5);
    QTest::newRow("scale end") << dispid::TimeScaleEnd << 0 << QVariant("2024-04-30 00:00:00");
    QTest::newRow("current mark") << dispid::TimeScaleCurrent << 0 << QVariant("2024-03-11 09:15:00");
    QTest::newRow("display mode") << dispid::DisplayMode << -1 << QVariant(3);
    QTest::newRow("resource header colour") << dispid::ResourceHeaderColor << -1 << QVariant(0xC0C0C0);
    QTest::newRow("resource view colour") << dispid::ResourceViewColor << -1 << QVariant(0xE0FFFF);
    QTest::newRow("redraw") << dispid::Redraw << -1 << QVariant(false);
    QTest::newRow("print enable") << dispid::PrintEnable << -1 << QVariant(true);
    QTest::newRow("first ERP number") << dispid::ErpStartValue1 << -1 << QVariant(6);
    // 100000 does not fit in 16 bits, so it shows that the value is kept as a full number.
    QTest::newRow("second ERP number") << dispid::ErpStartValue2 << -1 << QVariant(100000);
}

// Sets one property and reads it back by the same id. The value's type in the data row decides
// both how it is sent and which result type is asked for.
void TestSched::propertiesReadBack()
{
    QFETCH(int, id);
    QFETCH(int, index);
    QFETCH(QVariant, value);
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    Variant v;
    com::VARTYPE type = com::VT_I4;
    if (value.typeId() == QMetaType::QString) {
        v = Variant::BStr(value.toString().toStdString());
        type = com::VT_BSTR;
    } else if (value.typeId() == QMetaType::Bool) {
        v = Variant::Bool(value.toBool());
        type = com::VT_BOOL;
    } else {
        v = Variant::I4(value.toInt());
    }
    // A scalar property takes the value alone and is read without arguments; an indexed one gets
    // its index in front in both calls.
    Args put = index < 0 ? Args{v} : Args{I2(index), v};
    Args get = index < 0 ? Args{} : Args{I2(index)};
    b.call(id, put);
    QCOMPARE(b.call(id, get, type), v);
}

// The indexes are chosen against the board built in refusedCalls: rows 0 and 1, block 0 and bars 0
// and 1. So row 2 is the first that does not exist, and row 5 and bar 9 are missing too.
void TestSched::refusedCalls_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Args>("args");
    QTest::addColumn<int>("resultType");
    QTest::addColumn<int>("hr");
    QTest::newRow("unknown member") << 999 << Args{} << int(com::VT_EMPTY) << com::DISP_E_MEMBERNOTFOUND;
    QTest::newRow("too many arguments") << dispid::RowKey << Args{I2(0), S("x"), S("y")} << int(com::VT_EMPTY)
                                        << com::DISP_E_BADPARAMCOUNT;
    QTest::newRow("text for a number") << dispid::RowHeight << Args{I2(0), S("20")} << int(com::VT_EMPTY)
                                       << com::DISP_E_TYPEMISMATCH;
    QTest::newRow("number for a BOOL") << dispid::Redraw << Args{I2(1)} << int(com::VT_EMPTY)
                                       << com::DISP_E_TYPEMISMATCH;
    QTest::newRow("row out of range") << dispid::RowName << Args{I2(2)} << int(com::VT_BSTR) << com::E_INVALIDARG;
    QTest::newRow("negative block") << dispid::BlockBegin << Args{I2(-1)} << int(com::VT_BSTR) << com::E_INVALIDARG;
    QTest::newRow("block to a missing row")
        << dispid::BlockRow << Args{I2(0), I2(5)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("time block on a missing bar")
        << dispid::SetTimeBlock
        << Args{I2(0), I2(0), S("2024-03-05 10:00:00"), S("2024-03-05 11:00:00"), S(""), I2(9), I2(0), S(""), S(""),
                S(""), S("")}
        << int(com::VT_EMPTY) << com::E_INVALIDARG;
    // The row, the begin and the bar are good here and only the end is not. The new text "X" would
    // show up in the check of BlockUser1 if the call stored anything before refusing.
    QTest::newRow("time block with an unreadable end")
        << dispid::SetTimeBlock
        << Args{I2(0), I2(0), S("2024-03-05 10:00:00"), S("05.03.2024"), S(""), I2(1), I2(0), S("X"), S(""),
                S(""), S("")}
        << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("time scale 1") << dispid::UpperTierUnit << Args{I2(1), I2(3)} << int(com::VT_EMPTY)
                                  << com::E_INVALIDARG;
    QTest::newRow("unit 6") << dispid::LowerTierUnit << Args{I2(0), I2(6)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("display mode 1") << dispid::DisplayMode << Args{I2(1)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("negative count") << dispid::RowCount << Args{I2(-1)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    // Counts beyond the maximum would allocate for them.
    QTest::newRow("row count INT_MAX") << dispid::RowCount << Args{I4(INT_MAX)} << int(com::VT_EMPTY)
                                       << com::E_INVALIDARG;
    // One above the limit, the smallest count to be refused, next to INT_MAX, where adding to it
    // would overflow.
    QTest::newRow("row count above the maximum")
        << dispid::RowCount << Args{I4(sched::kMaxRows + 1)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("block count above the maximum")
        << dispid::BlockCount << Args{I4(sched::kMaxBlocks + 1)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("block count INT_MAX") << dispid::BlockCount << Args{I4(INT_MAX)} << int(com::VT_EMPTY)
                                         << com::E_INVALIDARG;
    QTest::newRow("bar count above the maximum")
        << dispid::BarCount << Args{I4(sched::kMaxBars + 1)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
    QTest::newRow("row height 0") << dispid::RowHeight << Args{I2(0), I2(0)} << int(com::VT_EMPTY) << com::E_INVALIDARG;
}

void TestSched::refusedCalls()
{
    QFETCH(int, id);
    QFETCH(Args, args);
    QFETCH(int, resultType);
    QFETCH(int, hr);
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    // The result type matters as well as the arguments, since the reading cases ask for a text and
    // the writing ones for nothing.
    QCOMPARE(b.tryCall(id, args, static_cast<com::VARTYPE>(resultType)), hr);
    // Nothing changed.
    QCOMPARE(b.number(dispid::BlockRow, k), 0);
    QCOMPARE(b.text(dispid::BlockEnd, k), std::string("2024-03-05 12:00:00"));
    QCOMPARE(b.text(dispid::BlockUser1, k), std::string("ORD1"));
    QCOMPARE(b.number(dispid::RowHeight, 0), 20);
    QCOMPARE(b.call(dispid::RowCount, {}, com::VT_I4).i4(), 2);
    QCOMPARE(b.call(dispid::BlockCount, {}, com::VT_I4).i4(), 1);
    QCOMPARE(b.call(dispid::BarCount, {}, com::VT_I4).i4(), 2);
    // Redraw on and days as the lower unit are what a new board has, so these two also catch a
    // refused setter that took effect after all.
    QCOMPARE(b.call(dispid::Redraw, {}, com::VT_BOOL).boolean(), true);
    QCOMPARE(b.number(dispid::LowerTierUnit, 0), int(UnitDay));
}

// GetNextBlock gives the next higher block number on a row. The search starts from -1 and ends
// with -1, and a row that does not exist is an error instead of an empty walk.
void TestSched::nextBlockOfRowFollowsMoves()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    // Block order, not time order.
    b.addBlock(0, "2024-03-08 10:00:00", "2024-03-08 12:00:00");  // 0
    b.addBlock(1, "2024-03-05 10:00:00", "2024-03-05 12:00:00");  // 1
    b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");  // 2
    b.addBlock(0, "2024-03-06 10:00:00", "2024-03-06 12:00:00");  // 3
    auto walk = [&](int row) {
        std::vector<int> seen;
        // Row 0 holds blocks 0, 2 and 3, so the calls with -1, 0, 2 and 3 return 0, 2, 3 and -1.
        // The loop has no other end than that -1.
        for (int k = b.call(dispid::GetNextBlock, {I2(-1), I2(row)}, com::VT_I2).i2(); k != -1;
             k = b.call(dispid::GetNextBlock, {I2(k), I2(row)}, com::VT_I2).i2())
            seen.push_back(k);
        return seen;
    };
    QCOMPARE(walk(0), (std::vector<int>{0, 2, 3}));
    QCOMPARE(walk(1), (std::vector<int>{1}));
    // Moving block 2 to row 1 places it by its number after block 1, although nothing but its row
    // has changed.
    b.call(dispid::BlockRow, {I2(2), I2(1)});
    QCOMPARE(walk(0), (std::vector<int>{0, 3}));
    QCOMPARE(walk(1), (std::vector<int>{1, 2}));
    QCOMPARE(b.tryCall(dispid::GetNextBlock, {I2(-1), I2(2)}), com::E_INVALIDARG);
}

void TestSched::indexesBeyondSixteenBits()
{
    Board b;
    b.addRow("A", "E1");
    b.addBar(0xFF);
    // 40000 is past the 16-bit limit of 32767. None of these blocks has a row yet.
    b.call(dispid::BlockCount, {I4(40000)});
    QCOMPARE(b.call(dispid::CurrentBlock, {}, com::VT_I4).i4(), 39999);
    // A 16-bit answer is refused rather than wrapped.
    QCOMPARE(b.tryCall(dispid::BlockCount, {}, com::VT_I2), com::DISP_E_TYPEMISMATCH);
    b.call(dispid::SetTimeBlock, {I4(39999), I2(0), S("2024-03-05 10:00:00"), S("2024-03-05 11:00:00"), S(""), I2(1),
                                  I4(39999), S("LAST"), S(""), S(""), S("")});
    // Blocks 0 to 39998 are on no row, so the first block found on row 0 is the last of all.
    QCOMPARE(b.call(dispid::GetNextBlock, {I4(-1), I2(0)}, com::VT_I4).i4(), 39999);
    QCOMPARE(b.text(dispid::BlockUser1, 39999), std::string("LAST"));
}

void TestSched::hitTests()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int k = b.addBlock(1, "2024-03-05 10:00:00", "2024-03-06 12:00:00");
    // The ghost lies in the other row and at other times, so a hit on k can't come from it.
    const int ghost = b.addBlock(0, "2024-03-07 00:00:00", "2024-03-08 00:00:00");
    b.call(dispid::BlockMark, {I2(ghost), I2(1)});
    const QPoint c = b.centre(k);
    const QRectF cell = b.w.rowRect(0);

    // The third argument is written by the call, hence InvokeRef and a variable that outlives it.
    // It starts as -1, so finding k there proves that the control filled it in.
    Args hit{I2(c.x()), I2(c.y()), I2(-1)};
    QCOMPARE(b.w.dispatch()->InvokeRef(dispid::HitTestBlock, hit, com::VT_I2, nullptr), com::S_OK);
    QCOMPARE(hit[2], I2(k));
    auto block = [&](QPoint p) { return b.call(dispid::HitTestBlock, {I2(p.x()), I2(p.y()), I2(0)}, com::VT_I2).i2(); };
    auto row = [&](QPoint p) { return b.call(dispid::HitTestRow, {I2(p.x()), I2(p.y())}, com::VT_I2).i2(); };
    // The return value says whether a block was hit and the third argument which one. Here k is 0
    // and the return value is still above 0, so the two must not be mixed up.
    QVERIFY(block(c) > 0);
    QCOMPARE(row(c), 1);
    QCOMPARE(block(c + QPoint(0, -20)), 0);                              // same time, the row above
    QCOMPARE(block(b.centre(ghost)), 0);                                 // a marked block is no longer here
    QCOMPARE(row(cell.center().toPoint()), 0);                           // resource column
    QCOMPARE(row(QPoint(c.x(), 5)), -1);                                 // time scale
    QCOMPARE(row(QPoint(c.x(), int(b.w.rowRect(1).bottom()) + 5)), -1);  // below the last row

    // Scrolled, the same block is found at its new place.
    b.w.horizontalScrollBar()->setValue(40);
    const QPoint moved = b.centre(k);
    QCOMPARE(moved.x(), c.x() - 40);
    Args again{I2(moved.x()), I2(moved.y()), I2(-1)};
    b.w.dispatch()->InvokeRef(dispid::HitTestBlock, again, com::VT_I2, nullptr);
    QCOMPARE(again[2], I2(k));
}

void TestSched::extremeCoordinatesAndHeights()
{
    // Rows whose heights add up beyond an int; hit tests at the ends of the
    // int range. Nothing may overflow (the sanitizer build checks it).
    Board b;
    b.addRow("A", "E1");
    b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    // 70000 rows of 32767 pixels make 2,293,690,000, above the largest int of 2,147,483,647, so
    // sums of row heights need a wider type.
    b.call(dispid::RowCount, {I4(70000)});
    for (int r = 0; r < 70000; ++r)
        b.call(dispid::RowHeight, {I4(r), I4(32767)});
    b.w.resize(600, 400);
    QCOMPARE(b.call(dispid::HitTestRow, {I4(10), I4(b.w.headerHeight() + 5)}, com::VT_I4).i4(), 0);
    // A y of INT_MAX would still fall within the rows' total height, as that is larger, yet the
    // answer has to be -1. The mixed pairs put a single coordinate at the end of its range, so
    // that each axis is tested by itself.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, INT_MIN}, {10, INT_MAX}, {INT_MIN, 100}, {300, INT_MIN}}) {
        QCOMPARE(b.call(dispid::HitTestRow, {I4(x), I4(y)}, com::VT_I4).i4(), -1);
        QCOMPARE(b.call(dispid::HitTestBlock, {I4(x), I4(y), I4(0)}, com::VT_I4).i4(), 0);
    }
    // Scrolled to the far end, the last rows are still reached and painted.
    b.w.verticalScrollBar()->setValue(b.w.verticalScrollBar()->maximum());
    QVERIFY(b.w.verticalScrollBar()->maximum() > 0);
    QVERIFY(b.call(dispid::HitTestRow, {I4(10), I4(300)}, com::VT_I4).i4() > 0);
    QVERIFY(!b.image().isNull());
}

void TestSched::lanesStackOverlappingBlocks()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int first = b.addBlock(0, "2024-03-05 08:00:00", "2024-03-05 16:00:00");
    // Begins at 16:00, when the first block ends. Touching is not overlapping, so the two can
    // share a lane.
    const int touching = b.addBlock(0, "2024-03-05 16:00:00", "2024-03-05 18:00:00");
    // From 12:00 to 20:00 it overlaps both others and needs a second lane, which makes the row 2 x
    // 20 = 40 pixels high.
    const int overlapping = b.addBlock(0, "2024-03-05 12:00:00", "2024-03-05 20:00:00");
    // Belongs to the overlapping block's group, so it must not open a third lane even though it
    // overlaps the first block.
    const int progress = b.addBlock(0, "2024-03-05 12:00:00", "2024-03-05 14:00:00", 0, overlapping);
    // Taken before the lanes are switched on: the row below has to move down by exactly the one
    // lane added above it.
    const double rowB = b.w.rowRect(1).top();

    b.call(dispid::DisplayMode, {I2(kDisplayLanes)});
    QCOMPARE(b.w.rowRect(0).height(), 40.0);  // two lanes of 20
    QCOMPARE(b.w.rowRect(1).top(), rowB + 20);
    QCOMPARE(b.w.blockRect(touching).top(), b.w.blockRect(first).top());
    QCOMPARE(b.w.blockRect(overlapping).top(), b.w.blockRect(first).top() + 20);
    // The progress block lies in its main block's lane.
    QVERIFY(b.w.blockRect(overlapping).united(b.w.blockRect(progress)).height() < 20);

    b.call(dispid::DisplayMode, {I2(kDisplaySingleLine)});
    QCOMPARE(b.w.rowRect(0).height(), 20.0);
    QCOMPARE(b.w.blockRect(overlapping).top(), b.w.blockRect(first).top());
}

void TestSched::clicksSendTheirEvents()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int k = b.addBlock(1, "2024-03-05 10:00:00", "2024-03-06 12:00:00");
    const QPoint c = b.centre(k);

    // The press is reported first, with button, modifier and position, and the selection after it.
    // The block's number comes as 32 bits, the button and the mask as 16.
    QTest::mouseClick(vp(b), Qt::LeftButton, Qt::ShiftModifier, c);
    QCOMPARE(b.sink.ids(), (std::vector<com::DISPID>{event::MouseDown, event::BlockSelected}));
    QCOMPARE(b.sink.events[0].args, (Args{I2(kLeftButton), I2(kShiftMask), I4(c.x()), I4(c.y())}));
    QCOMPARE(b.sink.events[1].args, (Args{I4(k)}));
    QCOMPARE(b.w.selectedBlock(), k);

    b.sink.events.clear();
    QTest::mouseDClick(vp(b), Qt::LeftButton, {}, c);
    QCOMPARE(b.sink.count(event::BlockDetails), 1);
    QCOMPARE(b.sink.last(event::BlockDetails)->args, (Args{I4(k)}));

    // The centre of the cell in the resource column, where a click means the row and not a block.
    const QPoint name = b.w.rowRect(1).center().toPoint();
    b.sink.events.clear();
    QTest::mouseClick(vp(b), Qt::LeftButton, {}, name);
    QCOMPARE(b.sink.ids(), (std::vector<com::DISPID>{event::MouseDown, event::RowSelected}));
    QCOMPARE(b.sink.events[1].args, (Args{I4(1), I2(1)}));
    QTest::mouseDClick(vp(b), Qt::LeftButton, {}, name);
    QCOMPARE(b.sink.last(event::RowDetails)->args, (Args{I4(1), I2(1)}));

    // The right button reports its press and leaves the menu to the parent.
    b.sink.events.clear();
    QTest::mousePress(vp(b), Qt::RightButton, {}, c);
    QTest::mouseRelease(vp(b), Qt::RightButton, {}, c);
    QCOMPARE(b.sink.ids(), (std::vector<com::DISPID>{event::MouseDown}));
    QCOMPARE(b.sink.events[0].args[0], I2(kRightButton));

    // The lane switch in the corner asks the handler to toggle the mode.
    b.sink.events.clear();
    // The point is worked out from the column width and the header height, so it moves with the
    // corner if either changes.
    QTest::mouseClick(vp(b), Qt::LeftButton, {},
                      QRect(b.w.resourceWidth() - 24, b.w.headerHeight() - 22, 18, 17).center());
    QCOMPARE(b.sink.last(event::ToggleDisplayMode)->args, (Args{I2(0)}));
    QCOMPARE(b.call(dispid::DisplayMode, {}, com::VT_I4).i4(), kDisplaySingleLine);  // the handler decides
}

void TestSched::contextMenuIsLeftToTheParent()
{
    // Collects the reason of each context menu event that reaches it. A widget that ignores such
    // an event passes it on to its parent, and that is what is tested here.
    struct Parent : QWidget {
        std::vector<QContextMenuEvent::Reason> menus;
        void contextMenuEvent(QContextMenuEvent* e) override { menus.push_back(e->reason()); }
    } parent;
    parent.resize(900, 400);
    Board b;
    // The parent is declared before the board, so the board is destroyed first and its widget
    // leaves the parent by itself. The other way round the parent would delete a widget that is a
    // member of b.
    b.w.setParent(&parent);
    parent.show();
    b.addRow("A", "E1");
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-06 12:00:00");
    const QPoint c = b.centre(k);
    QTest::mouseClick(vp(b), Qt::LeftButton, {}, c);  // selects the block

    b.sink.events.clear();
    // Made by hand, because a simulated right click does not bring a context menu event with it.
    // sendEvent delivers it at once, so the counts can be checked right after.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, c, vp(b)->mapToGlobal(c));
    QApplication::sendEvent(vp(b), &mouse);
    QCOMPARE(b.sink.count(event::MouseDown), 0);  // the press reported it already

    // From the keyboard the parent first learns the selected block's point.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), b.w.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&b.w, &key);
    QCOMPARE(b.sink.count(event::MouseDown), 1);
    QCOMPARE(b.sink.events[0].args, (Args{I2(0), I2(0), I4(c.x()), I4(c.y())}));
    QCOMPARE(parent.menus,
             (std::vector<QContextMenuEvent::Reason>{QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}));
}

void TestSched::tierClickAppliesTheAnsweredUnit()
{
    Board b;
    b.call(dispid::UpperTierUnit, {I2(0), I2(UnitWeek)});
    b.call(dispid::LowerTierUnit, {I2(0), I2(UnitDay)});
    // Plays the handler: the control passes the unit as args[1], and what stands there after the
    // event is the unit to apply.
    b.sink.answer = [](com::DISPID id, Args& args) {
        if (id == event::UpperTierNext)
            args[1] = I2(UnitMonth);
        if (id == event::LowerTierNext)
            args[1] = I2(9);  // not a unit: ignored
    };
    const int x = b.w.resourceWidth() + 100;
    // Four pixels below the top lies in the upper tier; four above the header's lower end, further
    // down, lies in the lower one.
    QTest::mouseClick(vp(b), Qt::LeftButton, {}, QPoint(x, 4));
    const auto* upper = b.sink.last(event::UpperTierNext);
    QVERIFY(upper);
    QCOMPARE(upper->args[0].type(), com::VT_BSTR);
    QCOMPARE(b.number(dispid::UpperTierUnit, 0), int(UnitMonth));

    QTest::mouseClick(vp(b), Qt::LeftButton, {}, QPoint(x, b.w.headerHeight() - 4));
    QVERIFY(b.sink.last(event::LowerTierNext));
    // The refused 9 is in the recorded arguments, so the handler did answer, and the unit stayed
    // at days because the control turned the answer down.
    QCOMPARE(b.sink.last(event::LowerTierNext)->args[1], I2(9));
    QCOMPARE(b.number(dispid::LowerTierUnit, 0), int(UnitDay));
}

void TestSched::rowBorderDragSetsHeight()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const QRectF cell = b.w.rowRect(0);
    // Just inside the lower edge of the first cell, in the resource column: close enough to take
    // hold of the border and not the row.
    const QPoint border(40, int(cell.bottom()) - 1);
    QTest::mousePress(vp(b), Qt::LeftButton, {}, border);
    QTest::mouseMove(vp(b), border + QPoint(0, 15));
    QTest::mouseRelease(vp(b), Qt::LeftButton, {}, border + QPoint(0, 15));
    const auto* e = b.sink.last(event::RowHeightChanged);
    QVERIFY(e);
    const int height = e->args[1].i2();
    // 20 pixels and a drag of 15 make 35. The range from 33 to 36 leaves room for where exactly
    // the border was held.
    QVERIFY2(height >= 33 && height <= 36, qPrintable(QString::number(height)));
    QCOMPARE(b.number(dispid::RowHeight, 0), height);
    QCOMPARE(b.number(dispid::RowHeight, 1), 20);  // the handler sets the others
    QCOMPARE(b.sink.count(event::RowSelected), 0);
}

void TestSched::dragAndDrop()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 14:00:00");
    // A failed QCOMPARE returns from this lambda only; the test is marked as failed but runs on.
    b.sink.answer = [&](com::DISPID id, Args&) {
        // At the start the block is still where it was.
        if (id == event::BlockMoving)
            QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-05 10:00:00"));
    };
    const QPoint from = b.centre(k);
    // A day is 60 pixels wide on the default scale, so 120 pixels turn 5 March 10:00 into 7 March
    // 10:00.
    const QPoint to(from.x() + 60 * 2, int(b.w.rowRect(1).center().y()));  // two days later, next row
    fixtures::DragTo(vp(b), from, to);
    QCOMPARE(b.sink.last(event::BlockMoving)->args, (Args{I4(k), I2(0), I2(0)}));
    fixtures::Drop(vp(b), to);
    // Dropped: moved at once, reported only after the mouse handling.
    QCOMPARE(b.number(dispid::BlockRow, k), 1);
    QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-07 10:00:00"));  // snapped to the hour
    QCOMPARE(b.text(dispid::BlockEnd, k), std::string("2024-03-07 14:00:00"));
    // Still 0 directly after the drop, and 1 once the event loop has run. Whoever handles
    // BlockMoved can therefore count on the mouse handling being finished.
    QCOMPARE(b.sink.count(event::BlockMoved), 0);
    QTRY_COMPARE(b.sink.count(event::BlockMoved), 1);
    QCOMPARE(b.sink.last(event::BlockMoved)->args, (Args{I4(k)}));
    QCOMPARE(b.sink.count(event::BlockSelected), 0);
}

void TestSched::dragPutBack_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QPoint>("dropOffset");  // from the block's centre; y relative to the header when negative
    // 120 to the right and 20 down is a good place, two days later in the next row. Without Esc
    // the drop would go through, so it must be Esc that puts the block back.
    QTest::newRow("Esc") << true << QPoint(120, 20);
    QTest::newRow("onto the time scale") << false << QPoint(120, -1);
    QTest::newRow("onto the resource column") << false << QPoint(-2000, 20);
    QTest::newRow("below the last row") << false << QPoint(120, 200);
}

void TestSched::dragPutBack()
{
    QFETCH(bool, escape);
    QFETCH(QPoint, dropOffset);
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-05 14:00:00");
    const QPoint from = b.centre(k);
    QPoint to = from + dropOffset;
    // A negative y does not mean an offset but the middle of the header. x is then kept at 5 or
    // more, so -2000 ends inside the resource column and not outside the widget.
    if (dropOffset.y() < 0)
        to.setY(b.w.headerHeight() / 2);
    to.setX(std::max(to.x(), 5));
    fixtures::DragTo(vp(b), from, to);
    // The drag has to have begun, or the checks below would pass without anything being put back.
    QCOMPARE(b.sink.count(event::BlockMoving), 1);
    if (escape)
        QTest::keyClick(&b.w, Qt::Key_Escape);
    fixtures::Drop(vp(b), to);
    // BlockMoved is sent from the event loop, so the loop has to run before a count of 0 proves
    // anything.
    QCoreApplication::processEvents();
    QCOMPARE(b.number(dispid::BlockRow, k), 0);
    QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-05 10:00:00"));
    QCOMPARE(b.sink.count(event::BlockMoved), 0);
}

void TestSched::onlyMainBlocksDrag()
{
    Board b;
    b.addRow("A", "E1");
    b.addRow("B", "E2");
    const int main = b.addBlock(0, "2024-03-05 00:00:00", "2024-03-06 00:00:00");
    // Lies on top of the first half of its main block and belongs to its group. Pulling at it must
    // not move it, nor the main block beneath.
    const int progress = b.addBlock(0, "2024-03-05 00:00:00", "2024-03-05 12:00:00", 0, main);
    const int marked = b.addBlock(1, "2024-03-08 00:00:00", "2024-03-09 00:00:00");
    // A main block has its own bar, so marking that bar leaves the other two blocks as they are.
    b.call(dispid::BarMark, {I2(b.number(dispid::BlockBar, marked)), I2(1)});
    for (int k : {progress, marked}) {
        const QPoint from = b.centre(k);
        fixtures::DragAndDrop(vp(b), from, from + QPoint(100, 0));
        QCoreApplication::processEvents();
    }
    QCOMPARE(b.sink.count(event::BlockMoving), 0);
    QCOMPARE(b.sink.count(event::BlockMoved), 0);
    QCOMPARE(b.text(dispid::BlockBegin, progress), std::string("2024-03-05 00:00:00"));
    QCOMPARE(b.text(dispid::BlockBegin, marked), std::string("2024-03-08 00:00:00"));
}

void TestSched::redrawOffStopsRepainting()
{
    // Counts the paint events on their way to the viewport. Returning false lets them through, so
    // the painting itself is not disturbed.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    Board b;
    // The first paints of a new window have to be over before the filter is installed, or they
    // would be counted as well.
    QVERIFY(QTest::qWaitForWindowExposed(&b.w));
    vp(b)->installEventFilter(&counter);
    b.call(dispid::Redraw, {B(false)});
    b.addRow("A", "E1");
    b.addBlock(0, "2024-03-05 10:00:00", "2024-03-06 12:00:00");
    // Paint events are posted and not sent at once, so the loop gets 50 ms to deliver one that
    // should not be there.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    b.call(dispid::Redraw, {B(true)});
    QTRY_VERIFY(counter.paints > 0);
}

void TestSched::paintShowsBlocksAndCurrentTime()
{
    Board b;
    b.call(dispid::BarAreaColor, {I4(0xFFFFFF)});
    b.addRow("A", "E1", 30);
    b.addRow("B", "E2", 30);
    const int plain = b.addBlock(0, "2024-03-05 00:00:00", "2024-03-06 12:00:00", 0x0000FF);  // red
    const int ghost = b.addBlock(1, "2024-03-05 00:00:00", "2024-03-06 12:00:00", 0x0000FF);
    b.call(dispid::BlockMark, {I2(ghost), I2(1)});
    b.call(dispid::TimeScaleCurrent, {I2(0), S("2024-03-08 12:00:00")});
    const QImage img = b.image();
    // Away from the label at the block's start.
    auto inside = [&](int k) {
        const QRectF r = b.w.blockRect(k);
        return QPoint(int(r.right()) - 6, int(r.top()) + 3);
    };
    // The exact colour, which also fixes the byte order: 0x0000FF is red.
    QCOMPARE(img.pixelColor(inside(plain)), QColor(255, 0, 0));
    const QColor washed = img.pixelColor(inside(ghost));
    QVERIFY(washed != QColor(255, 0, 0));
    // A marked block is painted paler: still reddish, but with green raised from 0 to above 150.
    QVERIFY(washed.green() > 150 && washed.red() > 200);
    // Noon on 8 March in the second row is clear of the blocks, which end on 6 March, so the
    // colour there is that of the current-time line.
    const int x = int(b.w.xOfTime(*ParseDateTime("2024-03-08 12:00:00")));
    const QColor line = img.pixelColor(x, int(b.w.rowRect(1).center().y()));
    QVERIFY2(line.red() > 180 && line.green() < 80, qPrintable(line.name()));

    // Hatch lines lie over the bar colour.
    b.call(dispid::SetBar, {I2(1), S(""),    I2(75), I2(0),      I4(0x00FFFF), I2(HatchCross), I2(4),    I2(6), I2(10),
                            S(""), B(false), I4(0),  S("Arial"), I2(100),      B(false),       B(false), I2(0), I2(0),
                            I4(0), I2(75),   I2(0),  I2(0),      I2(0),        I4(0),          I2(75),   I2(0)});
    const QImage hatched = b.image();
    // Three pixels off on each side keep the outline out of the count. The block is 36 hours or 90
    // pixels long, so the 40 columns counted lie well inside.
    const QRect r = b.w.blockRect(plain).toRect().adjusted(3, 3, -3, -3);
    int yellow = 0, other = 0;
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int xx = r.left(); xx < r.left() + 40; ++xx)
            (hatched.pixelColor(xx, y) == QColor(255, 255, 0) ? yellow : other)++;
    // Yellow alone would mean no hatch lines, and no yellow would mean that they replaced the
    // fill.
    QVERIFY(yellow > 0 && other > 0);
}

void TestSched::printsEveryRowOnPages()
{
    QTemporaryDir dir;
    Board b;
    b.call(dispid::ColumnHeading, {I2(1), S("Service\nEngineer")});
    for (int r = 0; r < 120; ++r) {
        // The pointers from qPrintable are valid until the end of this statement, which is long
        // enough for the call.
        b.addRow(qPrintable(QString("Engineer %1").arg(r)), qPrintable(QString("E%1").arg(r)));
        b.addBlock(r, "2024-03-05 08:00:00", "2024-03-07 12:00:00", 0x00A0FF);
    }
    const QString file = dir.filePath("board.pdf");
    QPdfWriter pdf(file);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    const int pages = b.w.printTo(pdf);
    QVERIFY(pages > 1);
    QVERIFY(QFileInfo(file).size() > 1000);

    // An empty board still prints its header on one page.
    Board empty;
    QImage page(800, 600, QImage::Format_RGB32);
    QPdfWriter one(dir.filePath("empty.pdf"));
    QCOMPARE(empty.w.printTo(one), 1);
}

void TestSched::printActionGoesThroughTheDialogHook()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("printed.pdf");
    int shown = 0;
    // The hook takes the place of the print dialog: returning true goes on with printing. The
    // printer is turned to a PDF file, so no real one is needed.
    SchedWidget::setPrintDialogHook([&](QPrinter& printer, QWidget*) {
        ++shown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    Board b;
    b.addRow("A", "E1");
    b.addBlock(0, "2024-03-05 08:00:00", "2024-03-07 12:00:00");
    // Printing is off on a new board, and then the hook must not even be asked.
    b.call(dispid::PrintAction, {I2(1)});
    QCOMPARE(shown, 0);  // printing not enabled
    b.call(dispid::PrintEnable, {B(true)});
    b.call(dispid::PrintAction, {I2(1)});
    QCOMPARE(shown, 1);
    QVERIFY(QFileInfo(file).size() > 1000);
    // The hook is static and outlives this test, and the one above refers to local variables. It
    // is replaced by one that declines.
    SchedWidget::setPrintDialogHook([](QPrinter&, QWidget*) { return false; });
}

void TestSched::dropLandsUnderThePointerWhateverScrolled_data()
{
    QTest::addColumn<QString>("scroll");
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("keys") << "keys";
    QTest::newRow("held at the right edge") << "right";
    QTest::newRow("held at the bottom edge") << "bottom";
    QTest::newRow("held above the rows") << "top";
    QTest::newRow("held at the left edge") << "left";
    QTest::newRow("along the top row, no scroll") << "along";
}

void TestSched::dropLandsUnderThePointerWhateverScrolled()
{
    QFETCH(QString, scroll);
    Board b;
    SetScale(b, 1);  // hours: 40 pixels an hour
    for (int r = 0; r < 40; ++r)
        b.addRow(qPrintable(QString("Engineer %1").arg(r)), qPrintable(QString("E%1").arg(r)));
    // To scroll upwards there must be rows above: the board starts at row 10 and the block at row
    // 12. For "along" the block lies in row 10 itself, the one nearest the top edge.
    const int first = scroll == "top" ? 12 : scroll == "along" ? 10 : 0;
    const int k = b.addBlock(first, "2024-03-05 10:00:00", "2024-03-05 12:00:00");
    if (scroll == "top" || scroll == "along")
        b.w.scrollToRow(10);
    b.w.scrollToTime(*ParseDateTime("2024-03-05 09:00:00"));
    QVERIFY(QTest::qWaitForWindowExposed(&b.w));
    const QPoint from = b.centre(k);
    // The time under the pointer when the block is taken hold of, 11:00 for the middle of 10:00 to
    // 12:00. The place of the drop is worked out from it.
    const LocalSeconds grabbed = b.w.timeAtX(from.x());
    QPoint to = from + QPoint(80, 0);  // two hours later, same row
    if (scroll == "right")
        to.setX(vp(b)->width() - 4);
    else if (scroll == "bottom")
        to.setY(vp(b)->height() - 4);
    else if (scroll == "top")
        to.setY(b.w.headerHeight() + 4);
    else if (scroll == "left")
        to.setX(b.w.resourceWidth() + 4);
    const int h0 = b.w.horizontalScrollBar()->value();
    const int v0 = b.w.verticalScrollBar()->value();
    // The earliest time in view before the drag, for comparison when the board has scrolled to the
    // left.
    const LocalSeconds shownFrom = b.w.timeAtX(b.w.resourceWidth());
    fixtures::DragTo(vp(b), from, to);
    if (scroll == "wheel") {
        // One notch sideways: three lines of 40 pixels.
        QWheelEvent wheel(QPointF(to), QPointF(vp(b)->mapToGlobal(to)), QPoint(), QPoint(-120, 0), Qt::LeftButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp(b), &wheel);
        QCOMPARE(b.w.horizontalScrollBar()->value(), h0 + 120);
    } else if (scroll == "keys") {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&b.w, Qt::Key_Right);
        QCOMPARE(b.w.horizontalScrollBar()->value(), h0 + 120);
    } else if (scroll == "along") {
        // Moved along the row nearest an edge, not towards it: nothing scrolls.
        QTest::qWait(200);
        QCOMPARE(b.w.horizontalScrollBar()->value(), h0);
        QCOMPARE(b.w.verticalScrollBar()->value(), v0);
    } else {
        // Held still near the edge, the board keeps scrolling towards it.
        QTRY_VERIFY(std::abs(b.w.horizontalScrollBar()->value() - h0) > 100 ||
                    std::abs(b.w.verticalScrollBar()->value() - v0) > 60);
        const int h1 = b.w.horizontalScrollBar()->value(), v1 = b.w.verticalScrollBar()->value();
        QTest::qWait(100);
        QVERIFY(b.w.horizontalScrollBar()->value() != h1 || b.w.verticalScrollBar()->value() != v1);
    }
    // Read just before the drop, from the board as it is scrolled by then. The block has to land
    // here and not where the point was when the drag began.
    const int row = b.w.hitTestRow(to.x(), to.y());
    const LocalSeconds under = b.w.timeAtX(to.x());
    fixtures::Drop(vp(b), to);
    const int h2 = b.w.horizontalScrollBar()->value(), v2 = b.w.verticalScrollBar()->value();
    QTest::qWait(60);  // the drop ends the scrolling
    QCOMPARE(b.w.horizontalScrollBar()->value(), h2);
    QCOMPARE(b.w.verticalScrollBar()->value(), v2);

    // The block moves by as much time as lies between grip and drop. With wheel or keys the grip
    // is at 11:00, 80 pixels make it 13:00 and 120 scrolled pixels 16:00. That is 5 hours more, so
    // 10:00 becomes 15:00.
    const LocalSeconds begin = *ParseDateTime("2024-03-05 10:00:00") + (under - grabbed);
    // Rounds to the nearest hour by adding half an hour and cutting off the rest: 10:29 gives
    // 10:00, 10:30 gives 11:00.
    const LocalSeconds snapped = (begin + 1800) / 3600 * 3600;
    if (scroll == "wheel" || scroll == "keys")
        QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-05 15:00:00"));  // 2 hours moved, 3 scrolled
    QCOMPARE(b.text(dispid::BlockBegin, k), FormatDateTime(snapped));
    // The end is worked out from the snapped begin, so the block keeps its two hours.
    QCOMPARE(b.text(dispid::BlockEnd, k), FormatDateTime(snapped + 2 * 3600));
    QVERIFY(row >= 0);
    QCOMPARE(b.number(dispid::BlockRow, k), row);
    if (scroll == "bottom")
        QVERIFY(row > 18);  // a row that was not in view when the drag began
    if (scroll == "top")
        QVERIFY(row < 10);
    if (scroll == "left")
        QVERIFY(under < shownFrom);  // a time out of sight when the drag began
    if (scroll == "along") {
        QCOMPARE(row, 10);
        QCOMPARE(b.text(dispid::BlockBegin, k), std::string("2024-03-05 12:00:00"));
    }
}

void TestSched::homeAndScaleChangesFindTheCurrentTime()
{
    Board b;
    for (int r = 0; r < 40; ++r)
        b.addRow(qPrintable(QString("Engineer %1").arg(r)), qPrintable(QString("E%1").arg(r)));
    b.call(dispid::TimeScaleStart, {I2(0), S("2023-01-01 00:00:00")});
    b.call(dispid::TimeScaleEnd, {I2(0), S("2024-12-31 00:00:00")});
    SetScale(b, 2);
    b.call(dispid::TimeScaleCurrent, {I2(0), S("2024-03-11 09:00:00")});
    const LocalSeconds now = *ParseDateTime("2024-03-11 09:00:00");
    // Between the right edge of the resource column and the right edge of the viewport. A time
    // hidden behind the column does not count as in view.
    auto inView = [&] {
        const double x = b.w.xOfTime(now);
        return x >= b.w.resourceWidth() && x < vp(b)->width();
    };
    // The current time is 435 days after the start of the scale, far to the right at 60 pixels a
    // day. Nothing here scrolled to it, so the control has to bring it into view itself.
    QVERIFY(inView());

    // Years show the whole range; back at days the same day is in view.
    SetScale(b, 6);
    SetScale(b, 2);
    QVERIFY2(inView(), FormatDateTime(b.w.timeAtX(b.w.resourceWidth())).c_str());

    // Far away, with rows scrolled: Home brings the time back, the rows stay.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(&b.w, Qt::Key_PageDown);
    b.w.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const int rows = b.w.verticalScrollBar()->value();
    // Rows scrolled and the time out of sight: without these two checks Home could pass by doing
    // nothing, or by going to the first row unnoticed.
    QVERIFY(rows > 0);
    QVERIFY(!inView());
    QTest::keyClick(&b.w, Qt::Key_Home);
    QVERIFY(inView());
    QCOMPARE(b.w.verticalScrollBar()->value(), rows);
}

// The texts come from the tier formats in kScales. The texts not to be found lie past the right
// edge: at 60 pixels a day the 900-pixel widget shows at most 15 days from 4 March, so week 13
// can't be on the page.
void TestSched::printShowsTheScreenSpanLabelledWithItsTitle_data()
{
    QTest::addColumn<int>("timescale");
    QTest::addColumn<QStringList>("shown");     // texts on the page
    QTest::addColumn<QStringList>("notShown");  // beyond the span on screen
    QTest::newRow("hours") << 1 << QStringList{"Monday, 4 March 2024", "10:00", "ORD1"} << QStringList{"6 March"};
    QTest::newRow("days") << 2 << QStringList{"Week 10, 4 Mar \u2013 10 Mar 2024", "Mon 4", "ORD1"}
                          << QStringList{"Week 13"};
    QTest::newRow("weeks") << 3 << QStringList{"March 2024", "W10"} << QStringList{"2030"};
    QTest::newRow("months") << 4 << QStringList{"2024", "Mar 2024"} << QStringList{"2030"};
}

void TestSched::printShowsTheScreenSpanLabelledWithItsTitle()
{
    QFETCH(int, timescale);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    QTemporaryDir dir;
    Board b;
    // A longer range than the default, so that it goes far beyond the screen on the finer scales
    // and printing the whole range would show.
    b.call(dispid::TimeScaleEnd, {I2(0), S("2026-03-31 00:00:00")});
    b.call(dispid::ColumnHeading, {I2(1), S("Service\nEngineer")});
    SetScale(b, timescale);
    for (int r = 0; r < 60; ++r) {
        b.addRow(qPrintable(QString("Engineer %1").arg(r)), qPrintable(QString("E%1").arg(r)));
        b.addBlock(r, "2024-03-04 08:00:00", "2024-03-05 12:00:00", 0x00A0FF);
    }
    b.w.scrollToTime(*ParseDateTime("2024-03-04 06:00:00"));
    // Puts 06:00 exactly at the left edge. If it stands at x 400 with a column of 170 and a scroll
    // value of 1000, the new value is 400 - 170 + 1000 = 1230.
    b.w.horizontalScrollBar()->setValue(std::max(0, int(b.w.xOfTime(*ParseDateTime("2024-03-04 06:00:00"))) -
                                                        b.w.resourceWidth() + b.w.horizontalScrollBar()->value()));
    b.w.setPrintTitle(QStringLiteral("Company: 100    Setting: PLN Planning"));
    const QString file = dir.filePath("board.pdf");
    QPdfWriter pdf(file);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    const int pages = b.w.printTo(pdf);
    QVERIFY(pages >= 2);
    const QString text = PdfText(file);
    // Once per page, no more and no less.
    QVERIFY2(text.count(QStringLiteral("Setting: PLN Planning")) == pages, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Company: 100")));
    // The span printed is the span on screen.
    auto when = [](LocalSeconds t) {
        const Civil c = CivilFromSeconds(t);
        return QLocale().toString(ToQDate(t), QLocale::ShortFormat) + QString::asprintf(" %02d:%02d", c.hour, c.minute);
    };
    const QString span =
        when(b.w.timeAtX(b.w.resourceWidth())) + QStringLiteral(" \u2013 ") + when(b.w.timeAtX(vp(b)->width() - 1));
    // Compares the first 20 characters, which cover the start of the span but not the whole of its
    // end.
    QVERIFY2(text.contains(span.left(20)), qPrintable(span + "\n" + text));
    // The last of the 60 rows, so the pages run on to the end.
    QVERIFY2(text.contains(QStringLiteral("Engineer 59")), qPrintable(text));
    for (const QString& t : shown)
        QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));
    for (const QString& t : notShown)
        QVERIFY2(!text.contains(t), qPrintable(t + " in:\n" + text));
}

void TestSched::markersShowOnNarrowBlocksAtEveryScale_data()
{
    QTest::addColumn<int>("timescale");
    for (int t = 1; t <= 6; ++t)
        QTest::addRow("timescale %d", t) << t;
}

void TestSched::markersShowOnNarrowBlocksAtEveryScale()
{
    QFETCH(int, timescale);
    Board b;
    b.call(dispid::TimeScaleEnd, {I2(0), S("2026-03-31 00:00:00")});
    b.call(dispid::BarAreaColor, {I4(0xFFFFFF)});
    SetScale(b, timescale);
    // The board's marker pairs, each on a short block of the same colour as
    // its markers, as the board control defines them.
    const int pairs[][2] = {{5, 5}, {1, 1}, {3, 3}, {22, 21}};
    std::vector<int> blocks;
    for (int i = 0; i < 4; ++i) {
        b.addRow("A", "E1");
        // Half an hour is 20 pixels wide at hours but little more than one at days. The control
        // has to draw it wider than its time would be, and the check below asks for 3 pixels.
        const int k = b.addBlock(i, "2024-06-05 10:00:00", "2024-06-05 10:30:00", 0x00FFFF);
        b.call(dispid::BarStartMarker, {I2(b.number(dispid::BlockBar, k)), I2(pairs[i][0])});
        b.call(dispid::BarEndMarker, {I2(b.number(dispid::BlockBar, k)), I2(pairs[i][1])});
        // Markers and bar are all set to yellow, which MarkingBeside leaves out. A marker painted
        // just in that yellow would be found with no area, so each has to bring a colour of its
        // own.
        b.call(dispid::BarStartMarkerColor, {I2(b.number(dispid::BlockBar, k)), I4(0x00FFFF)});
        b.call(dispid::BarEndMarkerColor, {I2(b.number(dispid::BlockBar, k)), I4(0x00FFFF)});
        blocks.push_back(k);
    }
    b.w.scrollToTime(*ParseDateTime("2024-06-05 10:00:00"));
    const QImage img = b.image();
    // Each marker: the colour most of its pixels have beside the block (not
    // the bar area, the bar's yellow and its label, nor greys), and where
    // that colour is.
    std::vector<Marking> seen;
    for (int i = 0; i < 4; ++i) {
        const QRectF r = b.w.blockRect(blocks[i]);
        QVERIFY2(r.width() >= 3 && r.left() > b.w.resourceWidth(), "block out of sight");
        seen.push_back(MarkingBeside(img, r, true));
        // Looks at the end as well only where its marker differs; an equal one would be compared
        // with its twin and fail.
        if (pairs[i][0] != pairs[i][1])
            seen.push_back(MarkingBeside(img, r, false));
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        QVERIFY2(seen[i].area >= 12, qPrintable(QString("marker %1 covers %2 pixels").arg(i).arg(seen[i].area)));
        // Compares each marker with the ones before it, ten pairs for five markers. Both colour
        // and shape have to differ, so that neither alone tells them apart.
        for (std::size_t j = 0; j < i; ++j) {
            QVERIFY2(ColourDistance(seen[i].colour, seen[j].colour) > 60,
                     qPrintable(QString("markers %1 and %2 share a colour").arg(j).arg(i)));
            QVERIFY2(ShapeDifference(seen[i].shape, seen[j].shape) >= 8,
                     qPrintable(QString("markers %1 and %2 share a shape").arg(j).arg(i)));
        }
    }

    // The printed page shows the same markers.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("markers.pdf"));
    // At 96 dots per inch the page is laid out at about screen size, so that pixel counts on paper
    // and on screen can be compared.
    pdf.setResolution(96);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    QCOMPARE(b.w.printTo(pdf), 1);
    const QImage page = PdfPage(dir.filePath("markers.pdf"), dir.filePath("page"));
    QVERIFY(!page.isNull());
    for (const Marking& m : seen) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                n += ColourDistance(page.pixelColor(x, y), m.colour) < 40;
        // Half the pixels are enough, since drawing the page again softens the edges and some
        // shades fall outside the distance of 40.
        QVERIFY2(n >= m.area / 2, qPrintable(QString("%1: %2 of %3 pixels printed").arg(m.colour.name()).arg(n).arg(m.area)));
    }
}

void TestSched::resourceColumnWidensByDraggingItsEdge()
{
    Board b;
    const QString description = QStringLiteral("Passenger lift, 8 persons, hydraulic drive, machine room");
    b.addRow(qPrintable(description), "CFG-0001");
    const int k = b.addBlock(0, "2024-03-05 10:00:00", "2024-03-06 12:00:00");
    QTemporaryDir dir;
    // The row heading as the column shows it, read back from a print.
    auto heading = [&] {
        const QString file = dir.filePath("column.pdf");
        QPdfWriter pdf(file);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        b.w.printTo(pdf);
        const QStringList lines = PdfText(file).split('\n');
        for (const QString& line : lines)
            if (line.contains(QStringLiteral("Passenger")))
                return line.simplified();
        return QString();
    };
    QVERIFY2(!heading().contains(description), qPrintable(heading()));  // cut off at first

    // Taken before the drag, as the values to compare with: the width, the block's place and the
    // time at the left edge of the bar area.
    const int width = b.w.resourceWidth();
    const double blockX = b.w.blockRect(k).left();
    const LocalSeconds leftTime = b.w.timeAtX(width);
    const QPoint edge(width, int(b.w.rowRect(0).center().y()));
    QTest::mousePress(vp(b), Qt::LeftButton, {}, edge);
    // Two moves, so the width has to follow the pointer from where it was pressed; adding up each
    // move's distance from the start would give 310 and not 250.
    QTest::mouseMove(vp(b), edge + QPoint(60, 0));
    QTest::mouseMove(vp(b), edge + QPoint(250, 0));
    QTest::mouseRelease(vp(b), Qt::LeftButton, {}, edge + QPoint(250, 0));
    QCOMPARE(b.w.resourceWidth(), width + 250);
    QCOMPARE(b.w.rowRect(0).width(), double(width + 250));
    QCOMPARE(b.w.timeAtX(width + 250), leftTime);  // the board moves over, its time stays
    QCOMPARE(b.w.blockRect(k).left(), blockX + 250);
    QCOMPARE(b.w.hitTestRow(width + 200, edge.y()), 0);
    // Pressing and releasing near a row's cell must count as a drag of the edge and not as a click
    // on the row or a grip on a block.
    QCOMPARE(b.sink.count(event::RowSelected), 0);
    QCOMPARE(b.sink.count(event::BlockMoving), 0);
    // Wide enough, the heading is whole, its code beside it.
    QVERIFY2(heading().startsWith(description + QStringLiteral(" CFG-0001")), qPrintable(heading()));

    // Not narrower than a name's start, nor wider than leaves a bar area.
    fixtures::DragAndDrop(vp(b), QPoint(b.w.resourceWidth(), edge.y()), QPoint(5, edge.y()));
    QVERIFY(b.w.resourceWidth() >= 60 && b.w.resourceWidth() < 80);
    fixtures::DragAndDrop(vp(b), QPoint(b.w.resourceWidth(), edge.y()), QPoint(5000, edge.y()));
    QVERIFY(b.w.resourceWidth() <= vp(b)->width() - 80);
    const int widest = b.w.resourceWidth();

    // A double-click on the edge fits the column to the widest heading,
    // from wider or narrower alike.
    for (int from : {widest, 60}) {
        b.w.setResourceWidth(from);
        QTest::mouseDClick(vp(b), Qt::LeftButton, {}, QPoint(b.w.resourceWidth(), edge.y()));
        QVERIFY2(heading().startsWith(description + QStringLiteral(" CFG-0001")), qPrintable(heading()));
        QVERIFY(b.w.resourceWidth() < widest);
    }
    // The edge lies at the end of the row's cell, so a double-click there could be taken for one
    // on the row.
    QCOMPARE(b.sink.count(event::RowDetails), 0);
    QCOMPARE(b.sink.count(event::RowSelected), 0);
}

// Supplies main with a QApplication and runs the slots. The moc file is included below because a
// class with Q_OBJECT stands in this source file; without it the class's meta-object code would be
// missing at link time.
QTEST_MAIN(TestSched)
#include "tst_sched.moc"
