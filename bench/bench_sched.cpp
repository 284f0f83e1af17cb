// Scheduling control benchmark: for each board size, in a fresh process,
// fills the control through its dispatch entry the way the board control
// does (row names, times and tags made as it goes, each block with a bar of
// its own), lets the window lay itself out, times the first frame, then
// scrolls through the middle of the board a step at a time and times each
// frame.
//
//   bench_sched                 the figures
//   bench_sched --png FILE      also renders a small realistic board to FILE
//   bench_sched --case R N      one size only (R rows of N blocks), in this process
#include "bench/benchsupport.h"
#include "platform/sched/schedwidget.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace sched;
using com::Args;
using com::Variant;
using Clock = std::chrono::steady_clock;

namespace {

Variant I2(int v)
{
    return Variant::I2(static_cast<std::int16_t>(v));
}
Variant I4(int v)
{
    return Variant::I4(v);
}
Variant S(std::string v)
{
    return Variant::BStr(std::move(v));
}
Variant B(bool v)
{
    return Variant::Bool(v);
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Filler {
    com::IDispatch* d;
    int bars = 1;
    int blocks = 0;
    int rows = 0;

    Variant call(com::DISPID id, Args args, com::VARTYPE r = com::VT_EMPTY) { return com::Call(d, id, args, r); }
    int row(const std::string& name, const std::string& key, int height = 20)
    {
        call(dispid::RowCount, {I4(++rows)});
        const int r = call(dispid::CurrentRow, {}, com::VT_I4).i4();
        call(dispid::SetRow, {I4(r), S(name), I2(0), S(key), S(""), S(""), S(""), I2(height), I4(0xFFFFFF), I4(0),
                              S("Arial"), I2(90), B(false), B(false)});
        return r;
    }
    void fixedBar(int n, int color)
    {
        call(dispid::BarCount, {I4(++bars)});
        call(dispid::SetBar, {I4(n),     S(""),    I2(25), I2(75),     I4(color), I2(0),     I2(4),    I2(0), I2(0),
                              S(""),     B(false), I4(0),  S("Arial"), I2(100),   B(false),  B(false), I2(0), I2(0),
                              I4(color), I2(100),  I2(0),  I2(0),      I2(0),     I4(color), I2(100),  I2(0)});
    }
    int block(int r, LocalSeconds b, LocalSeconds e, int color, int hatch, int style, int sm, int em, int mcolor,
              const std::string& label, const std::string& order, const std::string& tag, int group = -1, int fixed = 0)
    {
        return block(r, FormatDateTime(b), FormatDateTime(e), color, hatch, style, sm, em, mcolor, label, order, tag,
                     group, fixed);
    }
    int block(int r, const std::string& b, const std::string& e, int color, int hatch, int style, int sm, int em,
              int mcolor, const std::string& label, const std::string& order, const std::string& tag, int group = -1,
              int fixed = 0)
    {
        int bar = fixed;
        if (group < 0) {
            call(dispid::BarCount, {I4(++bars)});
            bar = bars - 1;
        }
        call(dispid::BlockCount, {I4(++blocks)});
        const int k = call(dispid::CurrentBlock, {}, com::VT_I4).i4();
        if (group < 0)
            call(dispid::SetBar,
                 {I4(bar),    S(label), I2(75), I2(0),      I4(color), I2(hatch),  I2(style), I2(6),  I2(10),
                  S(""),      B(true),  I4(0),  S("Arial"), I2(100),   B(false),   B(false),  I2(sm), I2(0),
                  I4(mcolor), I2(75),   I2(0),  I2(em),     I2(0),     I4(mcolor), I2(75),    I2(0)});
        call(dispid::SetTimeBlock, {I4(k), I4(r), S(b), S(e), S(""), I4(bar), I4(group < 0 ? k : group), S(order),
                                    S("E100"), S(tag), S("1710000000")});
        return k;
    }
};

// "<prefix><n>" without the string concatenations that trip GCC 12's
// -Wrestrict false positive at -O3.
std::string Numbered(const char* prefix, int n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

std::string Tag(int n)
{
    std::string t;
    for (int f = 0; f < 90; ++f) {
        t += std::to_string(n * 7 + f);
        t += '\x01';
    }
    return t;
}

// rows x perRow blocks over eight weeks; returns the fill time in ms. Each
// row's name and key and each block's times, order number and tag are made
// as the row or block goes in, as the board control makes them from its
// records.
double Fill(SchedWidget& w, int rows, int perRow)
{
    const LocalSeconds start = *ParseDateTime("2024-03-04 00:00:00");
    Filler f{w.dispatch().get()};
    const auto t0 = Clock::now();
    f.call(dispid::Redraw, {B(false)});
    f.call(dispid::ClearBoard, {});
    f.call(dispid::ResetBoard, {});
    f.call(dispid::ColumnHeading, {I2(1), S("Service\nEngineer")});
    f.fixedBar(1, 0x00FFFF);
    f.fixedBar(2, 0x0000FF);
    for (int r = 0; r < rows; ++r) {
        const int row = f.row(Numbered("Engineer ", r), Numbered("E", 10000 + r));
        for (int i = 0; i < perRow; ++i) {
            const LocalSeconds b = start + (i * 56 / perRow) * kDay + ((r + i) % 9 + 7) * kHour;
            f.block(row, FormatDateTime(b), FormatDateTime(b + (2 + (r * 3 + i) % 20) * kHour), 0x00C000 + i, i % 7, 4,
                    0, 0, 0, "", Numbered("SO-", r * 100 + i), Tag(r * perRow + i));
        }
    }
    f.call(dispid::TimeScaleStart, {I2(0), S("2024-03-04 00:00:00")});
    f.call(dispid::TimeScaleEnd, {I2(0), S("2024-04-29 00:00:00")});
    f.call(dispid::Redraw, {B(true)});
    return Ms(Clock::now() - t0);
}

struct FrameTimes {
    int verticalRange, horizontalRange;
    double first;
    double average;
    double worst;
    int frames;
};

// The first frame of the filled board (its layout included), then, once
// the window has handled what the fill left for it, a scroll from the
// middle of the board: each frame moves down three rows and one cell to
// the right (every fourth frame a page down instead) and paints the
// viewport.
FrameTimes PaintAndScroll(SchedWidget& w)
{
    QImage img(w.viewport()->size(), QImage::Format_RGB32);
    auto t0 = Clock::now();
    w.viewport()->render(&img);
    const double first = Ms(Clock::now() - t0);
    QCoreApplication::processEvents();

    QScrollBar* v = w.verticalScrollBar();
    QScrollBar* h = w.horizontalScrollBar();
    const FrameTimes ranges{v->maximum(), h->maximum(), 0, 0, 0, 0};
    v->setValue(v->maximum() / 2);
    h->setValue(h->maximum() / 2);
    QCoreApplication::processEvents();
    double total = 0, worst = 0;
    constexpr int kFrames = 40;
    for (int i = 0; i < kFrames; ++i) {
        v->setValue(v->value() + (i % 4 == 3 ? v->pageStep() : 3 * v->singleStep()));
        h->setValue(h->value() + h->singleStep());
        t0 = Clock::now();
        w.viewport()->render(&img);
        const double ms = Ms(Clock::now() - t0);
        total += ms;
        worst = std::max(worst, ms);
    }
    return {ranges.verticalRange, ranges.horizontalRange, first, total / kFrames, worst, kFrames};
}

// One board size, in this process.
int RunCase(int rows, int perRow)
{
    SchedWidget w;
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    const double fill = Fill(w, rows, perRow);
    const FrameTimes t = PaintAndScroll(w);
    std::printf("%6d rows x %d = %7d blocks: fill %8.1f ms, first frame %6.2f ms, scroll frame avg %6.2f ms, "
                "worst %6.2f ms (%d frames; scroll range %d x %d px)\n",
                rows, perRow, rows * perRow, fill, t.first, t.average, t.worst, t.frames, t.horizontalRange,
                t.verticalRange);
    std::printf("        peak memory of the process (VmHWM): %ld KiB\n", bench::StatusKb("VmHWM:"));
    if (t.verticalRange <= 0 || t.horizontalRange <= 0) {
        std::fprintf(stderr, "bench_sched: the board did not lay out (no scroll range)\n");
        return 1;
    }
    return 0;
}

void Realistic(const char* file)
{
    SchedWidget w;
    w.resize(1280, 560);
    w.show();
    w.model().setErpValue2(60);
    Filler f{w.dispatch().get()};
    f.call(dispid::Redraw, {B(false)});
    f.call(dispid::ColumnHeading, {I2(1), S("Service\nEngineer")});
    f.call(dispid::ResourceHeaderColor, {I4(0xE8DCCF)});
    f.call(dispid::TimeScaleColor, {I2(0), I4(0xF4ECE4)});
    f.fixedBar(1, 0x00FFFF);
    f.fixedBar(2, 0x0000FF);
    const char* names[] = {"Berger, Anna",  "Costa, Luis",    "Dubois, Claire", "Eriksen, Nils",  "Fischer, Jonas",
                           "Garcia, Marta", "Hansen, Per",    "Ivanova, Olga",  "Jansen, Pieter", "Keller, Sabine",
                           "Lopez, Diego",  "Moretti, Paolo", "Novak, Jana",    "Olsen, Kari",    "Petit, Marc",
                           "Quinn, Aoife",  "Rossi, Elena",   "Schmidt, Uwe"};
    // Status colours as a planner's setting might have them.
    const int free = 0xF0B070, planned = 0xE0A050, released = 0x40C0FF, completed = 0x60C060, blocked = 0x8080FF,
              emergency = 0x3030D0, costed = 0xA0A0A0;
    const LocalSeconds d0 = *ParseDateTime("2024-03-04 00:00:00");
    auto at = [&](int day, int hour) { return d0 + day * kDay + hour * kHour; };
    int n = 0;
    for (int r = 0; r < 18; ++r) {
        const int row = f.row(names[r], Numbered("E", 101 + r));
        for (int i = 0; i < 6; ++i) {
            const int day = (r * 3 + i * 5) % 26;
            const int len = 4 + (r + i) % 4 * 6;
            const int kind = (r + i * 2) % 9;
            int color = planned, hatch = 0, style = 4, sm = 0, em = 0, mc = 0;
            switch (kind) {
            case 0:
                color = free;
                style = 2;
                break;
            case 1:
                color = planned;
                style = 2;
                hatch = 3;
                break;
            case 2: color = released; break;
            case 3:
                color = completed;
                hatch = 4;
                break;
            case 4:
                color = blocked;
                sm = em = 3;
                mc = planned;
                break;
            case 5:
                color = planned;
                sm = 22;
                em = 21;
                mc = planned;
                style = 2;
                break;
            case 6:
                color = released;
                sm = em = 5;
                mc = released;
                break;
            case 7: color = emergency; break;
            default:
                color = costed;
                hatch = 5;
                break;
            }
            const std::string order = Numbered("SO-", 24000 + n++);
            const int k = f.block(row, at(day, 8), at(day, 8) + len * kHour, color, hatch, style, sm, em, mc,
                                  kind == 3 ? order + "/10" : "", order, "tag");
            if (kind == 2 || kind == 6) {
                f.block(row, at(day, 7), at(day, 8), 0, 0, 0, 0, 0, 0, "", order, "tag", k, 1);
                f.block(row, at(day, 8), at(day, 8) + len * kHour / 2, 0, 0, 0, 0, 0, 0, "", order, "tag", k, 2);
            }
        }
    }
    // One block taken out of view by a release to another row.
    f.call(dispid::BlockMark, {I4(3), I2(1)});
    f.call(dispid::TimeScaleStart, {I2(0), S("2024-03-04 00:00:00")});
    f.call(dispid::TimeScaleEnd, {I2(0), S("2024-04-01 00:00:00")});
    f.call(dispid::TimeScaleCurrent, {I2(0), S("2024-03-11 10:30:00")});
    f.call(dispid::Redraw, {B(true)});
    w.horizontalScrollBar()->setValue(0);
    w.model();
    QImage img(w.viewport()->size(), QImage::Format_RGB32);
    w.viewport()->render(&img);
    img.save(QString::fromLocal8Bit(file));
    f.call(dispid::DisplayMode, {I2(kDisplayLanes)});
    f.call(dispid::UpperTierUnit, {I2(0), I2(UnitMonth)});
    f.call(dispid::LowerTierUnit, {I2(0), I2(UnitWeek)});
    f.call(dispid::UpperTierFormat, {I2(0), I2(5)});
    f.call(dispid::LowerTierFormat, {I2(0), I2(0)});
    QImage lanes(w.viewport()->size(), QImage::Format_RGB32);
    w.viewport()->render(&lanes);
    QString second = QString::fromLocal8Bit(file);
    second.insert(second.lastIndexOf('.'), QStringLiteral("-lanes"));
    lanes.save(second);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
        QApplication app(argc, argv);
        return RunCase(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--png") == 0) {
        QApplication app(argc, argv);
        Realistic(argv[2]);
        std::printf("rendered %s\n", argv[2]);
    }
    // Each size in a fresh process, so that its first frame meets cold
    // caches and its peak memory is its own.
    struct Case {
        int rows, perRow;
    };
    int failures = 0;
    for (const Case c : {Case{50, 20}, Case{1000, 20}, Case{5000, 20}}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const std::string rows = std::to_string(c.rows), perRow = std::to_string(c.perRow);
            execl("/proc/self/exe", argv[0], "--case", rows.c_str(), perRow.c_str(), static_cast<char*>(nullptr));
            std::perror("bench_sched: exec");
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
