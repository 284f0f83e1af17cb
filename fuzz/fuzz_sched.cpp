// The Gantt widget's dispatch: any sequence of calls, painting and hit tests
// between them. A call may fail; nothing may crash, overflow or allocate
// without bound.
#include "fuzzcalls.h"
#include "platform/sched/scheddispatch.h"
#include "platform/sched/schedwidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

using namespace sched::dispid;

// Every operation but PrintAction, which opens the print dialog.
const std::vector<com::DISPID> kKnown = {PrintEnable,      Redraw,
                                         BarCount,         ResourceHeaderColor,
                                         RowCount,         ResourceViewColor,
                                         ResetBoard,       CurrentRow,
                                         DisplayMode,      BlockCount,
                                         ClearBoard,       CurrentBlock,
                                         BarAreaColor,     SetRow,
                                         SetTimeBlock,     SetBar,
                                         GetNextBlock,     HitTestRow,
                                         HitTestBlock,     TimeScaleColor,
                                         UpperTierUnit,    UpperTierFormat,
                                         LowerTierUnit,    LowerTierFormat,
                                         TimeScaleStart,   TimeScaleEnd,
                                         TimeScaleCurrent, BarColor,
                                         BarStartMarker,   BarStartMarkerColor,
                                         BarEndMarker,     BarEndMarkerColor,
                                         BarMark,          ColumnHeading,
                                         RowName,          RowKey,
                                         RowHeight,        BlockRow,
                                         BlockBegin,       BlockEnd,
                                         BlockBar,         BlockUser1,
                                         BlockUser2,       BlockUser3,
                                         BlockUser4,       BlockMark,
                                         ErpStartValue1,   ErpStartValue2};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives to the end of the process and is never destroyed: at exit
    // libFuzzer leaves no order in which Qt could tear down cleanly.
    static int count = *argc;
    new QApplication(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sched::SchedWidget widget;
    widget.resize(640, 400);
    fuzz::ByteReader in(data, size);
    const auto noObject = [](fuzz::ByteReader&) { return com::Variant::Dispatch(nullptr); };
    for (int step = 0; step < 64 && !in.atEnd(); ++step) {
        if (in.u8() % 4 == 3) {
            // Paint, then hit-test a point.
            QImage image(widget.viewport()->size(), QImage::Format_RGB32);
            widget.viewport()->render(&image);
            const int x = in.i32();
            const int y = in.i32();
            (void)widget.hitTestRow(x, y);
            (void)widget.hitTestBlock(x, y);
            continue;
        }
        fuzz::Call call = fuzz::ReadCall(in, kKnown, noObject);
        if (call.id == PrintAction)
            continue;
        com::Variant result;
        (void)widget.dispatch()->InvokeRef(call.id, call.args, call.result, &result);
    }
    return 0;
}
