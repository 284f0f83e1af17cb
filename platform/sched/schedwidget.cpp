/*
 * Draws a scheduling board with rows down the side and time across the top, turns mouse and key
 * input into changes of its model, and reports them to an event sink. A model change marks the
 * cached layout dirty and requests one repaint; the next method that needs pixel positions
 * rebuilds the layout through ensureLayout. Painting, printing and block hit tests each fill a
 * Frame and hand it to a Renderer. A press picks a gesture, moves advance it, and the release
 * carries it out. Event handlers may change the model while they run, so state is copied or
 * checked again around such calls.
 */
#include "platform/sched/schedwidget.h"

#include "platform/sched/schedpainter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace sched {

namespace {

// Holds the one hook shared by every widget in the process. As a function-local static it is built
// on first use, with the ordinary print dialog as its default.
SchedWidget::PrintDialogHook& PrintHook()
{
    static SchedWidget::PrintDialogHook hook = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return hook;
}

// One clock for all widgets, replaceable through setClock so that "now" can be supplied from
// outside. It must stay callable, since the constructor and scrollToCurrentTime call it without a
// test.
SchedWidget::Clock& TheClock()
{
    static SchedWidget::Clock clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

// A time of the board as the planner's locale writes it, to the minute.
QString WhenText(LocalSeconds t, const QLocale& loc)
{
    const Civil c = CivilFromSeconds(t);
    return loc.toString(ToQDate(t), QLocale::ShortFormat) + ' ' + QString::asprintf("%02d:%02d", c.hour, c.minute);
}

}  // namespace

SchedWidget::SchedWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The board opens on 28 days counted from the start of today. The listener goes in after these
    // two calls, so setting the first range does not run modelChanged on a half-built widget.
    const LocalSeconds today = UnitStart(FromQDateTime(TheClock()()), UnitDay, 0);
    m_model.setScaleStart(today);
    m_model.setScaleEnd(today + 28 * kDay);
    m_model.setListener([this](int changes) { modelChanged(changes); });
    m_dispatch = com::MakeObject<SchedDispatch>(&m_model, this);
    m_edgeTimer = new QTimer(this);
    m_edgeTimer->setInterval(30);
    connect(m_edgeTimer, &QTimer::timeout, this, [this] { edgeScrollStep(); });
}

// Finds the metrics of a font by a linear search and builds them on first use. The unique_ptr
// keeps a returned reference good while the vector grows. The clear beyond 64 entries destroys
// every cached object, so a caller must not keep the reference across a later call with another
// font.
QuickMetrics& SchedWidget::metricsOf(const QFont& font) const
{
    for (auto& [f, m] : m_fontMetrics) {
        if (f == font)
            return *m;
    }
    if (m_fontMetrics.size() > 64)
        m_fontMetrics.clear();
    m_fontMetrics.emplace_back(font, std::make_unique<QuickMetrics>(font));
    return *m_fontMetrics.back().second;
}

SchedWidget::~SchedWidget()
{
    // The listener captured this widget and the dispatch object was given pointers to the widget
    // and its model, so both ties are cut before those go away.
    m_model.setListener(nullptr);
    m_dispatch->detach();
}

void SchedWidget::setPrintDialogHook(PrintDialogHook hook)
{
    PrintHook() = std::move(hook);
}

void SchedWidget::setClock(Clock clock)
{
    TheClock() = std::move(clock);
}

// Runs on a change in the model and drops whatever no longer exists there. Selections fall back to
// -1, and a press, drag or row resize whose block or row has gone is cancelled. Code that sets the
// model or sends an event must therefore expect m_gesture and the selection to differ afterwards.
void SchedWidget::modelChanged(int changes)
{
    // The layout is only marked here. Many changes in a row cost one rebuild, done when a position
    // is next asked for.
    if (changes & SchedModel::Geometry)
        m_layoutDirty = true;
    if (!m_model.validBlock(m_selectedBlock))
        m_selectedBlock = -1;
    if (!m_model.validRow(m_selectedRow))
        m_selectedRow = -1;
    if ((m_gesture == Gesture::PressBlock || m_gesture == Gesture::DragBlock) && !m_model.validBlock(m_pressBlock))
        cancelGesture();
    if (m_gesture == Gesture::ResizeRow && !m_model.validRow(m_pressRow))
        cancelGesture();
    requestUpdate();
}

// Folds any number of changes into one viewport update until paintEvent clears the pending flag.
// With redraw switched off in the model it asks for nothing, though a dirty layout stays dirty.
void SchedWidget::requestUpdate()
{
    if (!m_model.redraw() || m_updatePending)
        return;
    m_updatePending = true;
    viewport()->update();
}

double SchedWidget::cellWidth() const
{
    return CellWidthOf(m_model.scale().lower.unit);
}

int SchedWidget::headerHeight() const
{
    ensureLayout();
    return m_layout.headerHeight;
}

// Rebuilds the cached pixel geometry if it is dirty, then restores the scroll position that goes
// with it. It is const because read-only queries such as timeAtX call it, so the layout and the
// scroll bookkeeping change behind a const interface.
void SchedWidget::ensureLayout() const
{
    if (!m_layoutDirty)
        return;
    // Cleared before the work starts, because xOfTime and scrollToTime below call ensureLayout
    // again and would otherwise recurse without end.
    m_layoutDirty = false;
    Layout& l = m_layout;
    // A change of scale or range keeps the time in the middle of the bar
    // area where the planner left it, as a zoom would; the scroll position
    // alone would land on quite another day. The time is the planner's, not
    // the middle of whatever the scroll bar was held to: a scale that shows
    // the whole range and back finds the same day again.
    const int barWidth = barAreaWidth();
    // The old scale, start and middle are read before l is overwritten; middleTime may work from
    // the old layout and the scroll bar that still matches it.
    const double oldPps = l.pps;
    const LocalSeconds oldStart = l.start;
    const LocalSeconds middle = middleTime();
    l.start = m_model.rangeStart();
    // Pixels per second. A day cell 24 pixels wide would give 24 / 86400, about 0.00028, so a week
    // would be 168 pixels.
    l.pps = cellWidth() / NominalUnitSeconds(m_model.scale().lower.unit);
    l.contentWidth = static_cast<double>(m_model.rangeEnd() - m_model.rangeStart()) * l.pps;
    const int rows = m_model.rowCount();
    // One entry more than there are rows: rowTop[r] and rowTop[r + 1] bound row r, and the last
    // entry is the total height. Line height 20 with 1 lane and then 2 lanes gives 0, 20, 60.
    l.rowTop.resize(rows + 1);
    // Heights add up in 64 bits and stop at a bound far beyond any screen,
    // so that no scroll or pixel computation can overflow.
    std::int64_t top = 0;
    for (int r = 0; r < rows; ++r) {
        l.rowTop[r] = static_cast<int>(top);
        top = std::min<std::int64_t>(top + static_cast<std::int64_t>(m_model.row(r).lineHeight) * m_model.laneCount(r),
                                     kMaxContentExtent);
    }
    l.rowTop[rows] = static_cast<int>(top);
    const std::string& heading = m_model.columnHeading(1);
    const int lines = 1 + static_cast<int>(std::count(heading.begin(), heading.end(), '\n'));
    // The header has room for both tiers or for every line of the column heading, whichever is
    // taller. A heading with two line breaks counts as 3 lines and needs 3 * 15 + 8 = 53 pixels.
    l.headerHeight = std::max(2 * kTierHeight, lines * 15 + 8);
    // While this counter is above zero, scrollContentsBy does not take scroll bar movements for
    // the planner's own. Without it, the clamping to a new range would overwrite the remembered
    // time and rows.
    ++m_adjusting;
    updateScrollBars();
    // A new range keeps the planner's time only, and only when it holds it;
    // otherwise the scroll position stays.
    const bool keepMiddle = middle >= l.start && middle <= m_model.rangeEnd();
    // A changed scale recentres in any case, a changed start only if the planner has scrolled to a
    // time. The first layout has oldPps 0 and therefore no middle worth keeping.
    if (oldPps > 0 && (l.pps != oldPps || (l.start != oldStart && m_hasAnchor)) && keepMiddle)
        horizontalScrollBar()->setValue(static_cast<int>(std::clamp(
            static_cast<double>(middle - l.start) * l.pps - barWidth / 2.0, 0.0, double(kMaxContentExtent))));
    // The rows the planner scrolled to come back once the board holds them
    // again (a Reload empties it and fills it anew).
    QScrollBar* v = verticalScrollBar();
    // The anchor is applied only once the range reaches it. On a board emptied for a moment the
    // maximum is too small, so the anchor waits for a later layout instead of being lost.
    if (m_rowsAnchor >= 0 && v->value() != m_rowsAnchor && m_rowsAnchor <= v->maximum())
        v->setValue(m_rowsAnchor);
    --m_adjusting;
    // The remembered time lies outside the new range, so it is forgotten and later layouts start
    // from the scroll position.
    if (!keepMiddle)
        m_hasAnchor = false;

    const TimeScale& ts = m_model.scale();
    // The board moves to the current time when that time first appears or changes, not at every
    // layout, or the planner could not scroll away from it. Even then it moves only if the time is
    // out of view. This runs after the counter is lowered, so the scroll counts as a new anchor.
    if (ts.hasCurrent && (!m_seenHasCurrent || ts.current != m_seenCurrent)) {
        auto* self = const_cast<SchedWidget*>(this);
        self->m_seenHasCurrent = true;
        self->m_seenCurrent = ts.current;
        const double x = xOfTime(ts.current);
        if (x < m_resourceWidth || x >= viewport()->width())
            self->scrollToTime(ts.current);
    } else if (!ts.hasCurrent) {
        const_cast<SchedWidget*>(this)->m_seenHasCurrent = false;
    }
}

// Prefers the time remembered from the last deliberate scroll over the one read off the scroll
// bar, which may have been held back by its range. The test of pps also keeps scrolledMiddle from
// dividing by zero before the first layout.
LocalSeconds SchedWidget::middleTime() const
{
    return m_hasAnchor || m_layout.pps <= 0 ? m_anchor : scrolledMiddle();
}

LocalSeconds SchedWidget::scrolledMiddle() const
{
    return m_layout.start +
           static_cast<LocalSeconds>((horizontalScrollBar()->value() + barAreaWidth() / 2.0) / m_layout.pps);
}

// At least 1, so that divisions and page steps built on it hold even when the resource column
// fills the window.
int SchedWidget::barAreaWidth() const
{
    return std::max(1, viewport()->width() - m_resourceWidth);
}

// Works on m_layout as it stands, so the layout must be current; ensureLayout itself calls it
// halfway through. Content 5000 pixels wide in a bar area of 800 gives a horizontal range of 0 to
// 4200.
void SchedWidget::updateScrollBars() const
{
    const int barWidth = barAreaWidth();
    const int rowsHeight = std::max(1, viewport()->height() - m_layout.headerHeight);
    QScrollBar* h = horizontalScrollBar();
    const double width = std::min(std::ceil(m_layout.contentWidth), static_cast<double>(kMaxContentExtent));
    h->setRange(0, std::max(0, static_cast<int>(width) - barWidth));
    h->setPageStep(barWidth);
    h->setSingleStep(static_cast<int>(cellWidth()));
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, m_layout.rowTop.back() - rowsHeight));
    v->setPageStep(rowsHeight);
    v->setSingleStep(20);
}

double SchedWidget::xOfTime(LocalSeconds t) const
{
    ensureLayout();
    return m_resourceWidth - horizontalScrollBar()->value() +
           static_cast<double>(t - m_model.rangeStart()) * m_layout.pps;
}

// The inverse of xOfTime, to the whole second. Flooring before the cast makes pixels left of the
// range start round to earlier times; a bare cast would round them towards zero, that is, later.
LocalSeconds SchedWidget::timeAtX(double x) const
{
    ensureLayout();
    return m_model.rangeStart() +
           static_cast<LocalSeconds>(std::floor((x - m_resourceWidth + horizontalScrollBar()->value()) / m_layout.pps));
}

int SchedWidget::rowAtY(int y) const
{
    ensureLayout();
    // Any y may come from a caller: the sum is taken in 64 bits.
    const std::int64_t content = static_cast<std::int64_t>(y) - m_layout.headerHeight + verticalScrollBar()->value();
    if (y < m_layout.headerHeight || content < 0)
        return -1;
    const auto& top = m_layout.rowTop;
    // Finds the first top beyond the point and steps back one row. With tops 0, 20, 60 a content y
    // of 20 finds index 2 and so row 1: a boundary pixel belongs to the row below it. Past the
    // last row the result equals the row count and becomes -1.
    const auto it = std::upper_bound(top.begin(), top.end(), content);
    const int r = static_cast<int>(it - top.begin()) - 1;
    return r >= 0 && r < m_model.rowCount() ? r : -1;
}

int SchedWidget::hitTestRow(int x, int y) const
{
    // Points outside the viewport hit nothing, unlike in rowAtY, which looks at the height alone
    // and also answers for rows scrolled out below.
    if (x < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    return rowAtY(y);
}

// Asks the model for blocks near the time under the pointer, then tests their drawn rectangles, so
// that a click agrees with what the Renderer shows. Marked blocks are passed over. hitTestRow
// comes first because it also brings the layout up to date before m_layout is read.
int SchedWidget::hitTestBlock(int x, int y) const
{
    if (x < m_resourceWidth || x >= viewport()->width())
        return -1;
    const int r = hitTestRow(x, y);
    if (r < 0)
        return -1;
    Frame f;
    f.originX = m_resourceWidth - horizontalScrollBar()->value();
    f.origin = m_model.rangeStart();
    f.pps = m_layout.pps;
    f.yOrigin = m_layout.headerHeight - verticalScrollBar()->value();
    const Renderer geometry(*this, f);
    // Blocks are at least 3 pixels wide; look a little to each side.
    const LocalSeconds slack = static_cast<LocalSeconds>(std::ceil(4 / f.pps));
    const LocalSeconds t = f.timeAt(x);
    std::vector<int> found;
    m_model.blocksInRange(r, t - slack, t + slack, found);
    int hit = -1;
    const QPointF p(x + 0.5, y + 0.5);
    for (int k : found) {
        // Where blocks overlap, the highest index wins. The test point is the centre of the pixel,
        // hence the added 0.5.
        if (k > hit && !m_model.isMarked(k) && geometry.blockRect(k).contains(p))
            hit = k;
    }
    return hit;
}

// Gives the block's rectangle in viewport coordinates, possibly outside the visible part, or an
// empty one when the block or its row does not exist. Callers can pass a selection of -1 and test
// isValid.
QRectF SchedWidget::blockRect(int block) const
{
    ensureLayout();
    if (!m_model.validBlock(block) || !m_model.validRow(m_model.block(block).row))
        return {};
    Frame f;
    f.originX = m_resourceWidth - horizontalScrollBar()->value();
    f.origin = m_model.rangeStart();
    f.pps = m_layout.pps;
    f.yOrigin = m_layout.headerHeight - verticalScrollBar()->value();
    return Renderer(*this, f).blockRect(block);
}

QRectF SchedWidget::rowRect(int row) const
{
    ensureLayout();
    if (!m_model.validRow(row))
        return {};
    const double y = m_layout.headerHeight - verticalScrollBar()->value() + m_layout.rowTop[row];
    return QRectF(0, y, m_resourceWidth, m_layout.rowTop[row + 1] - m_layout.rowTop[row]);
}

void SchedWidget::scrollToCurrentTime()
{
    const TimeScale& ts = m_model.scale();
    scrollToTime(ts.hasCurrent ? ts.current : FromQDateTime(TheClock()()));
}

// Sets the column width within limits that leave 80 pixels for bars, unless the minimum width
// needs them. Both a drag of the edge and a fit to the contents end up here.
void SchedWidget::setResourceWidth(int width)
{
    width = std::clamp(width, kMinResourceWidth, std::max(kMinResourceWidth, viewport()->width() - 80));
    if (width == m_resourceWidth)
        return;
    // The time at the bar area's left edge stays where it is.
    ++m_adjusting;
    m_resourceWidth = width;
    ensureLayout();
    updateScrollBars();
    --m_adjusting;
    // The left edge kept its time, so the middle of the narrower or wider bar area now shows
    // another one; the anchor has to follow or the next change of scale would jump.
    if (m_hasAnchor)
        m_anchor = scrolledMiddle();
    viewport()->update();
}

// Takes the widest of the minimum, the corner heading and all row headings, including rows out of
// view. setResourceWidth still cuts the result to what the window allows.
void SchedWidget::fitResourceWidth()
{
    ensureLayout();
    const Renderer measure(*this, Frame());
    double width = std::max<double>(kMinResourceWidth, measure.cornerWidth());
    for (int r = 0; r < m_model.rowCount(); ++r)
        width = std::max(width, measure.headingWidth(r));
    setResourceWidth(static_cast<int>(std::min(width, double(kMaxContentExtent))));
}

void SchedWidget::scrollToRow(int row)
{
    ensureLayout();
    if (m_model.validRow(row))
        verticalScrollBar()->setValue(m_layout.rowTop[row]);
}

void SchedWidget::scrollToTime(LocalSeconds t)
{
    ensureLayout();
    const int barWidth = barAreaWidth();
    const double x = static_cast<double>(t - m_model.rangeStart()) * m_layout.pps;
    // Puts the time a quarter of the way into the bar area, so some of what came before it stays
    // visible. setValue limits the result to the scroll range near either end.
    horizontalScrollBar()->setValue(static_cast<int>(x - barWidth / 4.0));
}

// The switch sits at the lower right of the heading above the resource column. With a column of
// 200 and a header of 40 pixels it starts at 176, 18. Press and release share this rectangle, so
// both agree on what was hit.
QRect SchedWidget::switchRect() const
{
    const int hh = headerHeight();
    return QRect(m_resourceWidth - 24, hh - 22, 18, 17);
}

// --- painting ----------------------------------------------------------------

void SchedWidget::paintEvent(QPaintEvent*)
{
    // Cleared at the start, so a model change from here on can request the next repaint.
    m_updatePending = false;
    // The text caches are emptied whole once they pass their limits, which bounds their size
    // between paints.
    if (m_blockTexts.size() > 8192)
        m_blockTexts.clear();
    if (m_rowTexts.size() > 2048)
        m_rowTexts.clear();
    ensureLayout();
    QPainter p(viewport());
    Frame f;
    f.originX = m_resourceWidth - horizontalScrollBar()->value();
    f.origin = m_model.rangeStart();
    f.pps = m_layout.pps;
    f.barLeft = m_resourceWidth;
    f.right = viewport()->width();
    f.headerTop = 0;
    f.headerHeight = m_layout.headerHeight;
    f.rowsTop = m_layout.headerHeight;
    f.rowsBottom = viewport()->height();
    const int scrollY = verticalScrollBar()->value();
    f.yOrigin = m_layout.headerHeight - scrollY;
    const auto& top = m_layout.rowTop;
    // Picks the rows that show at least partly. With tops 0, 20, 60, a scroll of 25 and 30 pixels
    // of room, the first row is 1 and the end, which is exclusive, is 2.
    f.firstRow = std::max(0, static_cast<int>(std::upper_bound(top.begin(), top.end(), scrollY) - top.begin()) - 1);
    f.endRow = static_cast<int>(std::lower_bound(top.begin(), top.end(), scrollY + (viewport()->height() - f.rowsTop)) -
                                top.begin());
    f.endRow = std::min(f.endRow, m_model.rowCount());
    // A window lower than the header, or a board without rows, could put the end before the first
    // row; this makes the range empty instead.
    f.firstRow = std::min(f.firstRow, f.endRow);
    f.screen = true;
    Renderer(*this, f).paint(p);
}

// The scroll bars may move while their ranges adapt to the new size, and the counter keeps that
// from passing as the planner's scrolling. The anchor is then taken anew, because the middle of a
// resized bar area is another time.
void SchedWidget::resizeEvent(QResizeEvent* e)
{
    ++m_adjusting;
    QAbstractScrollArea::resizeEvent(e);
    ensureLayout();
    updateScrollBars();
    --m_adjusting;
    if (m_hasAnchor && m_layout.pps > 0)
        m_anchor = scrolledMiddle();
}

// The one place where the planner's position is recorded: row offset and middle time are kept
// separately, each when its own direction moved. Changes made while m_adjusting is raised are
// repainted but not remembered.
void SchedWidget::scrollContentsBy(int dx, int dy)
{
    if (dy != 0 && m_adjusting == 0)
        m_rowsAnchor = verticalScrollBar()->value();
    if (dx != 0 && m_adjusting == 0 && m_layout.pps > 0) {
        m_hasAnchor = true;
        m_anchor = scrolledMiddle();
    }
    viewport()->update();
}

// --- printing ----------------------------------------------------------------

void SchedWidget::printBoard()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Nothing is printed when no hook is set or the hook returns false, as the default one does
    // when the dialog is cancelled.
    if (PrintHook() && PrintHook()(printer, this))
        printTo(printer);
}

// Prints all rows over the visible span of time and returns the number of pages, or 0 if painting
// on the device cannot begin. Rows are cut into groups by height and the span into slices by
// width; every pairing of the two becomes a page.
int SchedWidget::printTo(QPagedPaintDevice& device)
{
    ensureLayout();
    QPainter p;
    if (!p.begin(&device))
        return 0;
    // The span shown on screen at the screen's scale, never a squeeze of the
    // whole range. A screen somewhat wider than the page is drawn a little
    // smaller; a span that is still wider goes on pages side by side.
    const int barWidth = barAreaWidth();
    const LocalSeconds from = timeAtX(m_resourceWidth);
    const LocalSeconds to = std::max(from + 1, timeAtX(m_resourceWidth + barWidth));
    const double dpiScale = device.logicalDpiX() / 96.0;
    // With room for 1056 pixels, a column of 200 and bars of 1000, the fit is 856 / 1000 = 0.856
    // and one page suffices. Bars of 2000 would need 0.428, which is held at 0.75 and leads to two
    // pages side by side.
    const double fit = std::clamp((device.width() / dpiScale - m_resourceWidth) / std::max(1, barWidth), 0.75, 1.0);
    const double scale = dpiScale * fit;
    p.scale(scale, scale);
    const double pageW = device.width() / scale;
    const double pageH = device.height() / scale;
    constexpr double kTitle = 24;
    constexpr double kFooter = 20;
    const int headerH = m_layout.headerHeight;
    const double rowsH = std::max(20.0, pageH - kTitle - headerH - kFooter);

    // Rows of each page: as many as fit; a row taller than a page gets one.
    std::vector<int> starts{0};
    const auto& top = m_layout.rowTop;
    const int rows = m_model.rowCount();
    for (int r = 0; r < rows; ++r) {
        // With 100 pixels for rows and tops 0, 40, 80, 130, row 2 would end at 130 and so opens a
        // new page. The first half of the test puts at least one row on a page, however tall.
        if (r > starts.back() && top[r + 1] - top[starts.back()] > rowsH)
            starts.push_back(r);
    }
    const double sliceW = std::max(100.0, pageW - m_resourceWidth);
    // The small subtraction keeps a rounding error from adding an empty slice when the bars fit a
    // page exactly.
    const int across = std::max(1, static_cast<int>(std::ceil(barWidth / sliceW - 1e-9)));
    const int pages = static_cast<int>(starts.size()) * across;
    const QFont titleFont = PixelFont("Arial", 100, true, false);
    const QFont footerFont = PixelFont("Arial", 80, false, false);
    const QLocale loc;
    const QString span = WhenText(from, loc) + QStringLiteral(" \u2013 ") + WhenText(to, loc);
    const QString title = m_printTitle.isEmpty() ? span : m_printTitle + QStringLiteral("    ") + span;

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        // Slices of one group of rows follow each other before the next group begins. With 2
        // across, page index 3 is group 1, slice 1.
        const int down = page / across;
        const int slice = page % across;
        const double shown = std::min(sliceW, barWidth - slice * sliceW);
        const double barRight = m_resourceWidth + shown;
        Frame f;
        f.screen = false;
        f.barLeft = m_resourceWidth;
        f.right = barRight;
        // Moves the time origin left by the slices already printed, so the bars continue where the
        // previous page stopped. The clipping edges barLeft and right stay in page coordinates.
        f.originX = m_resourceWidth - slice * sliceW;
        f.origin = from;
        f.pps = m_layout.pps;
        f.headerTop = kTitle;
        f.headerHeight = headerH;
        f.rowsTop = kTitle + headerH;
        f.firstRow = starts[static_cast<std::size_t>(down)];
        f.endRow = down + 1 < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(down) + 1] : rows;
        f.yOrigin = f.rowsTop - top[f.firstRow];
        // The rows end at the page limit or at the last row of the group, whichever comes first,
        // and the footer follows directly below.
        f.rowsBottom = std::min(f.rowsTop + rowsH, f.yOrigin + top[f.endRow]);
        if (f.endRow == f.firstRow)
            f.rowsBottom = f.rowsTop;
        Renderer(*this, f).paint(p);
        p.setFont(titleFont);
        p.setPen(Qt::black);
        p.drawText(QRectF(2, 0, pageW - 4, kTitle - 4), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setFont(footerFont);
        p.setPen(QColor(0x50, 0x50, 0x50));
        const QRectF footer(2, f.rowsBottom + 2, barRight - 4, kFooter - 4);
        p.drawText(footer, Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    }
    p.end();
    return pages;
}

// --- gestures ----------------------------------------------------------------

void SchedWidget::send(com::DISPID id, com::Args& args)
{
    if (!m_sink)
        return;
    try {
        m_sink->OnEvent(id, args);
    } catch (const std::exception& e) {
        // An event handler's failure must not unwind through Qt's event loop.
        qWarning("scheduling control: handler of event %d failed: %s", id, e.what());
    } catch (...) {
        qWarning("scheduling control: handler of event %d failed", id);
    }
}

void SchedWidget::sendMouseDown(QMouseEvent* e)
{
    short button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = kLeftButton; break;
    case Qt::RightButton: button = kRightButton; break;
    case Qt::MiddleButton: button = kMiddleButton; break;
    default: break;
    }
    short shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= kShiftMask;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= kCtrlMask;
    if (e->modifiers() & Qt::AltModifier)
        shift |= kAltMask;
    const QPoint p = e->position().toPoint();
    com::Args args{com::Variant::I2(button), com::Variant::I2(shift), com::Variant::I4(p.x()), com::Variant::I4(p.y())};
    send(event::MouseDown, args);
}

// Returns the row whose lower edge lies within 3 pixels of the point, or -1. With tops 0, 20, 60 a
// content y of 18 is 2 away from 20 and gives row 0. The top of the first row is no border, as
// there is no row above it to resize.
int SchedWidget::rowBorderAt(QPoint p) const
{
    if (p.x() < 0 || p.x() >= m_resourceWidth || m_model.rowCount() == 0)
        return -1;
    ensureLayout();
    if (p.y() < m_layout.headerHeight + 3)
        return -1;
    const std::int64_t content =
        static_cast<std::int64_t>(p.y()) - m_layout.headerHeight + verticalScrollBar()->value();
    const auto& top = m_layout.rowTop;
    // The nearest row boundary below the top of the first row.
    const auto it = std::lower_bound(top.begin() + 1, top.end(), content);
    int best = -1;
    // The nearest boundaries on both sides are tried. If both are in reach, as with very low rows,
    // the lower one wins.
    for (auto c : {it - 1, it}) {
        if (c <= top.begin() || c >= top.end())
            continue;
        if (std::abs(*c - content) <= 3)
            best = static_cast<int>(c - top.begin()) - 1;
    }
    return best;
}

// Works out where the dragged block would land: the row under the pointer and a begin rounded to
// the snap step, with the length unchanged. Returns false outside the bar area or the rows; the
// outputs count only when it returns true.
bool SchedWidget::dropTarget(QPoint p, int& row, LocalSeconds& begin, LocalSeconds& end) const
{
    if (!m_model.validBlock(m_pressBlock) || p.x() < m_resourceWidth || p.x() >= viewport()->width())
        return false;
    row = hitTestRow(p.x(), p.y());
    if (row < 0)
        return false;
    const Block& b = m_model.block(m_pressBlock);
    // The time under the pointer now, whatever scrolled since the press.
    const LocalSeconds snap = static_cast<LocalSeconds>(m_model.snapMinutes()) * kMinute;
    // Subtracting the grab offset keeps the block under the spot where it was seized. With a snap
    // of 900 seconds, a begin of 36480 is 40.53 steps, rounds to 41 and becomes 36900.
    const double moved = static_cast<double>(timeAtX(p.x()) - m_grabOffset);
    begin = static_cast<LocalSeconds>(std::llround(moved / static_cast<double>(snap))) * snap;
    end = begin + (b.end - b.begin);
    return true;
}

bool SchedWidget::onColumnEdge(QPoint p) const
{
    return p.y() >= 0 && p.y() < viewport()->height() && std::abs(p.x() - m_resourceWidth) <= 3;
}

QPoint SchedWidget::edgeScrollSpeed(QPoint p) const
{
    // Held within this many pixels of an edge, or beyond it, the board
    // scrolls; the deeper, the faster. Only an edge the block was moved
    // towards, by more than a hand's slip, counts: a block taken up in the
    // row next to an edge moves along that row without the board running
    // off.
    constexpr int kZone = 24;
    constexpr int kSlip = 6;
    auto speed = [](int inZone, int towards) {
        // At x 790 in a viewport 800 wide the pointer is 14 pixels into the zone. After moving 50
        // to the right the depth is 14 and the speed 9; after moving just 10, the depth is 4 and
        // the speed 4.
        const int depth = std::min(inZone, towards - kSlip);
        return depth > 0 ? std::clamp(2 + depth / 2, 2, 40) : 0;
    };
    const int hh = headerHeight();
    const QPoint moved = p - m_pressPos;
    const int dx = speed(p.x() - (viewport()->width() - kZone), moved.x()) -
                   speed(m_resourceWidth + kZone - p.x(), -moved.x());
    const int dy = speed(p.y() - (viewport()->height() - kZone), moved.y()) - speed(hh + kZone - p.y(), -moved.y());
    return {dx, dy};
}

// Runs on each timer tick and lets the board move on while the pointer is held still. It stops its
// own timer when the drag is over or the pointer has left the edge zones; mouseMoveEvent starts it
// again.
void SchedWidget::edgeScrollStep()
{
    const QPoint d = m_gesture == Gesture::DragBlock ? edgeScrollSpeed(m_pointerPos) : QPoint();
    if (d.isNull()) {
        m_edgeTimer->stop();
        return;
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + d.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + d.y());
    // The block's time and row under a resting pointer change as the board scrolls, so the drag
    // has to be drawn again.
    viewport()->update();
}

// Returns to the idle state without touching the model. A button release that comes later finds
// Gesture::None and does nothing. It clears m_pressBlock, so a caller that still needs the block
// must copy it first.
void SchedWidget::cancelGesture()
{
    m_edgeTimer->stop();
    m_gesture = Gesture::None;
    m_pressBlock = -1;
    m_pressRow = -1;
    viewport()->unsetCursor();
    viewport()->update();
}

void SchedWidget::mousePressEvent(QMouseEvent* e)
{
    ensureLayout();
    const QPoint p = e->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    // The event goes out for any button and before a gesture is chosen. Its handler may change the
    // board, which is why the layout is brought up to date again before the hit tests below.
    sendMouseDown(e);
    if (e->button() != Qt::LeftButton)
        return;
    ensureLayout();
    m_pressPos = p;
    m_pointerPos = p;
    m_gesture = Gesture::None;
    const int hh = m_layout.headerHeight;
    // The column edge is tested first: its 3 pixels on either side overlap the tiers, the row
    // headings and the bars, and run the full height.
    if (onColumnEdge(p)) {
        m_gesture = Gesture::ResizeColumn;
    } else if (p.y() < hh) {
        if (p.x() >= m_resourceWidth)
            m_gesture = p.y() < hh / 2 ? Gesture::PressUpperTier : Gesture::PressLowerTier;
        else if (switchRect().contains(p))
            m_gesture = Gesture::PressSwitch;
    } else if (p.x() < m_resourceWidth) {
        const int border = rowBorderAt(p);
        if (border >= 0) {
            m_gesture = Gesture::ResizeRow;
            m_pressRow = border;
        } else if ((m_pressRow = rowAtY(p.y())) >= 0) {
            m_gesture = Gesture::PressRow;
        }
    } else if ((m_pressBlock = hitTestBlock(p.x(), p.y())) >= 0) {
        m_gesture = Gesture::PressBlock;
        // Seconds from the block's begin to the point of the press. Kept as time rather than
        // pixels, it still holds when the board scrolls during the drag.
        m_grabOffset = timeAtX(p.x()) - m_model.block(m_pressBlock).begin;
    }
}

void SchedWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    m_pointerPos = p;
    switch (m_gesture) {
    case Gesture::PressBlock:
        // A press turns into a drag only after the platform's usual drag distance, so a click with
        // a small tremor still selects the block.
        if ((p - m_pressPos).manhattanLength() >= QApplication::startDragDistance() &&
            m_model.isDraggable(m_pressBlock)) {
            m_gesture = Gesture::DragBlock;
            viewport()->setCursor(Qt::ClosedHandCursor);
            com::Args args{com::Variant::I4(m_pressBlock), com::Variant::I2(0), com::Variant::I2(0)};
            send(event::BlockMoving, args);
            // The handler can refuse the move by making the block undraggable. The gesture is
            // checked first because a model change inside the handler may already have cancelled
            // it and reset m_pressBlock.
            if (m_gesture == Gesture::DragBlock && !m_model.isDraggable(m_pressBlock))
                cancelGesture();
            viewport()->update();
        }
        break;
    case Gesture::DragBlock:
        if (!m_edgeTimer->isActive() && !edgeScrollSpeed(p).isNull())
            m_edgeTimer->start();
        viewport()->update();
        break;
    case Gesture::ResizeRow: viewport()->update(); break;
    // The column follows the pointer while it is dragged, whereas a row height is applied on
    // release.
    case Gesture::ResizeColumn: setResourceWidth(p.x()); break;
    case Gesture::None:
        if (e->buttons() == Qt::NoButton) {
            if (onColumnEdge(p))
                viewport()->setCursor(Qt::SplitHCursor);
            else if (rowBorderAt(p) >= 0)
                viewport()->setCursor(Qt::SplitVCursor);
            else if (m_model.isDraggable(hitTestBlock(p.x(), p.y())))
                viewport()->setCursor(Qt::OpenHandCursor);
            else
                viewport()->unsetCursor();
        }
        break;
    default: break;
    }
}

void SchedWidget::finishDrag(QPoint p)
{
    // The block and the target are taken before cancelGesture, which resets m_pressBlock;
    // dropTarget depends on it.
    const int k = m_pressBlock;
    int row = -1;
    LocalSeconds begin = 0, end = 0;
    const bool ok = dropTarget(p, row, begin, end);
    cancelGesture();
    // The drag is over by now whatever happens, so a drop outside the rows leaves the block where
    // it was.
    if (!ok || !m_model.validBlock(k))
        return;
    const Block& b = m_model.block(k);
    if (b.row == row && b.begin == begin && b.end == end)
        return;  // put down where it was: nothing moved
    m_model.setBlockRow(k, row);
    m_model.setBlockBegin(k, begin);
    m_model.setBlockEnd(k, end);
    m_selectedBlock = k;
    // The drop is reported once the mouse handling is over, so that what the
    // handler shows never runs inside the drag.
    QMetaObject::invokeMethod(
        this,
        [this, k, row, begin, end] {
            if (!m_model.validBlock(k))
                return;
            const Block& now = m_model.block(k);
            // By the time the queued call runs, other code may have moved or removed the block, or
            // given its index to another one. The event is sent only if the block still has
            // exactly the place it was dropped on.
            if (now.row != row || now.begin != begin || now.end != end)
                return;
            com::Args args{com::Variant::I4(k)};
            send(event::BlockMoved, args);
        },
        Qt::QueuedConnection);
}

// Offers the clicked tier's label and unit to the handler and then applies the unit found in the
// second argument. A handler that leaves it alone keeps the unit; one that writes something not
// convertible to a number, or no known unit, changes nothing.
void SchedWidget::sendTierEvent(bool upper, QPoint p)
{
    const Tier tier = upper ? m_model.scale().upper : m_model.scale().lower;
    const LocalSeconds cell = UnitStart(timeAtX(p.x()), tier.unit, m_model.firstDayOfWeek());
    const QStringList labels = TierLabels(cell, tier.unit, tier.format, QLocale());
    com::Args args{com::Variant::BStr(labels.isEmpty() ? std::string() : labels.front().toStdString()),
                   com::Variant::I2(static_cast<std::int16_t>(tier.unit))};
    send(upper ? event::UpperTierNext : event::LowerTierNext, args);
    int unit = -1;
    try {
        unit = args.at(1).coercedTo(com::VT_I4).i4();
    } catch (const com::ComError&) {
        return;
    }
    if (!IsUnit(unit))
        return;
    // The tier is read again after the event, so other changes the handler made to it survive and
    // just the unit is replaced.
    Tier now = upper ? m_model.scale().upper : m_model.scale().lower;
    now.unit = unit;
    if (upper)
        m_model.setUpperTier(now);
    else
        m_model.setLowerTier(now);
}

void SchedWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    const Gesture g = m_gesture;
    const int block = m_pressBlock;
    const int row = m_pressRow;
    // A drag leaves before the fields below are cleared, since finishDrag still needs
    // m_pressBlock.
    if (g == Gesture::DragBlock) {
        finishDrag(p);
        return;
    }
    // The gesture ends before any event is sent. A handler that changes the model or opens a
    // window then finds the widget idle, and the copies above carry on the work.
    m_gesture = Gesture::None;
    m_pressBlock = -1;
    m_pressRow = -1;
    const int hh = headerHeight();
    switch (g) {
    case Gesture::PressBlock:
        if (m_model.validBlock(block)) {
            m_selectedBlock = block;
            viewport()->update();
            com::Args args{com::Variant::I4(block)};
            send(event::BlockSelected, args);
        }
        break;
    case Gesture::PressRow:
        // A row counts as clicked only if the button is released over the same row, so sliding off
        // it takes the click back.
        if (p.x() < m_resourceWidth && rowAtY(p.y()) == row) {
            m_selectedRow = row;
            viewport()->update();
            com::Args args{com::Variant::I4(row), com::Variant::I2(1)};
            send(event::RowSelected, args);
        }
        break;
    case Gesture::ResizeRow:
        viewport()->unsetCursor();
        if (m_model.validRow(row)) {
            const int lanes = m_model.laneCount(row);
            const int top = static_cast<int>(rowRect(row).top());
            // The dragged height is shared among the row's lanes. A row starting at 100 and
            // released at 160 with 3 lanes gets a line height of 20. The upper bound is the
            // largest value the 16-bit event argument can hold.
            const int height = std::clamp((p.y() - top) / lanes, 6, 32767);
            viewport()->update();
            if (height != m_model.row(row).lineHeight) {
                m_model.setRowHeight(row, height);
                com::Args args{com::Variant::I4(row), com::Variant::I2(static_cast<std::int16_t>(height))};
                send(event::RowHeightChanged, args);
            }
        }
        break;
    case Gesture::ResizeColumn:
        setResourceWidth(p.x());
        viewport()->unsetCursor();
        break;
    case Gesture::PressUpperTier:
    case Gesture::PressLowerTier:
        // The release has to fall in the same half of the header as the press; the last comparison
        // checks that for both tiers at once.
        if (p.y() >= 0 && p.y() < hh && p.x() >= m_resourceWidth && (p.y() < hh / 2) == (g == Gesture::PressUpperTier))
            sendTierEvent(g == Gesture::PressUpperTier, p);
        break;
    case Gesture::PressSwitch:
        if (switchRect().contains(p)) {
            com::Args args{com::Variant::I2(0)};
            // The widget changes nothing itself here; the switch just reports the click.
            send(event::ToggleDisplayMode, args);
        }
        break;
    default: break;
    }
}

// Qt delivers this in place of the second press, so the MouseDown event is sent from here as well.
void SchedWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    ensureLayout();
    const QPoint p = e->position().toPoint();
    sendMouseDown(e);
    if (e->button() != Qt::LeftButton)
        return;
    m_pressPos = p;
    m_pointerPos = p;
    const int hh = m_layout.headerHeight;
    if (p.y() < hh) {
        // Two quick clicks on a tier or the switch count as two clicks.
        if (p.x() >= m_resourceWidth)
            m_gesture = p.y() < hh / 2 ? Gesture::PressUpperTier : Gesture::PressLowerTier;
        else if (switchRect().contains(p))
            m_gesture = Gesture::PressSwitch;
        return;
    }
    // Set before any handler runs. The release that follows falls through to the default case and
    // does not select the block or row again.
    m_gesture = Gesture::AfterDouble;
    if (onColumnEdge(p)) {
        fitResourceWidth();
        return;
    }
    if (p.x() >= m_resourceWidth) {
        const int k = hitTestBlock(p.x(), p.y());
        if (k >= 0) {
            com::Args args{com::Variant::I4(k)};
            send(event::BlockDetails, args);
        }
    } else if (rowBorderAt(p) < 0) {
        const int r = rowAtY(p.y());
        if (r >= 0) {
            com::Args args{com::Variant::I4(r), com::Variant::I2(1)};
            send(event::RowDetails, args);
        }
    }
}

void SchedWidget::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && (m_gesture == Gesture::DragBlock || m_gesture == Gesture::ResizeRow)) {
        cancelGesture();
        e->accept();
        return;
    }
    // The keypad flag is masked out so that Home on the numeric keypad works too, while Home with
    // Ctrl, Shift or Alt goes to the base class.
    if (e->key() == Qt::Key_Home && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        scrollToCurrentTime();
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void SchedWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu is the parent's; from the keyboard it learns the point first.
    static const QEvent* handled = nullptr;
    if (e->reason() == QContextMenuEvent::Keyboard && handled != e) {
        handled = e;
        // The default point is in the resource column just below the header. A selected block is
        // preferred if its centre is in view, then a selected row. With nothing selected, both
        // rectangles are empty and fail isValid.
        QPoint at(m_resourceWidth / 2, headerHeight() + 2);
        const QRectF block = blockRect(m_selectedBlock);
        const QRectF row = rowRect(m_selectedRow);
        if (block.isValid() && viewport()->rect().contains(block.center().toPoint()))
            at = block.center().toPoint();
        else if (row.isValid())
            at = row.center().toPoint();
        com::Args args{com::Variant::I2(0), com::Variant::I2(0), com::Variant::I4(at.x()), com::Variant::I4(at.y())};
        send(event::MouseDown, args);
    }
    // An ignored event travels on to the parent widget, which is how the parent gets to show its
    // menu.
    e->ignore();
}

bool SchedWidget::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint p = help->pos();
        QString tip;
        const int k = hitTestBlock(p.x(), p.y());
        if (k >= 0) {
            const Block& b = m_model.block(k);
            // A block without bar text shows its first user field instead, followed by its begin
            // and end on a second line.
            tip = ToQString(m_model.barOf(b).text.empty() ? b.user[0] : m_model.barOf(b).text) + '\n' +
                  QString::fromStdString(FormatDateTime(b.begin) + " \u2013 " + FormatDateTime(b.end));
        } else if (p.x() < m_resourceWidth) {
            const int r = rowAtY(p.y());
            if (r >= 0)
                tip = ToQString(m_model.row(r).name) + QStringLiteral(" (") + ToQString(m_model.row(r).key) + ')';
        }
        if (tip.trimmed().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Tooltip events are finished here even when there is nothing to show; an old tip is
        // hidden in that case.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace sched
