// The scheduling control: a Gantt board painted with QPainter.
//
// Layout: a resource column on the left (heading in the corner, one cell
// per row), a two-tier time scale on top, and the bar area with the time
// blocks. Both directions scroll; the heading, the time scale and the
// resource column stay in place. Coordinates of hit tests and of the
// mouse-down event are those of the viewport, which covers the control
// from its top-left corner (the control has no frame).
//
// Gestures and the events they send (see schedevents.h):
// - every mouse press (and double-click press): -605;
// - click on a block: 16; double-click on a block: 5;
// - click on a row's name: 22; double-click: 17;
// - drag of a main block that is not marked: 45 when the drag starts; on
//   release over a row of the bar area the block takes that row and the
//   snapped time, then 46 follows once the mouse handling is over; Esc, or a
//   release anywhere else, puts nothing down and sends no 46;
// - while a dragged block is held near an edge of the bar area (or beyond
//   it), the board scrolls towards that edge, steadily; the drop takes the
//   time and row under the pointer, whatever scrolled during the drag;
// - drag of a row's lower border in the resource column: the row's new
//   height, then 35;
// - drag of the resource column's right edge: the column's new width; a
//   double-click on it fits the column to its widest heading;
// - Home: the current-time mark comes into view, the rows stay;
// - click on the upper or lower tier: 54 or 58, whose answered unit is
//   applied to that tier;
// - click on the lane switch in the corner: 34 (the handler sets the mode);
// - the right button and the context-menu key are left to the parent (the
//   context-menu event is not accepted); the key first sends a -605 with
//   button 0 at the selected block or row, so the parent knows the point.
#pragma once

#include "platform/sched/scheddispatch.h"
#include "platform/sched/schedevents.h"
#include "platform/sched/schedmodel.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTimer;

namespace sched {

class QuickMetrics;

class SchedWidget : public QAbstractScrollArea, public SchedView {
    Q_OBJECT
public:
    explicit SchedWidget(QWidget* parent = nullptr);
    ~SchedWidget() override;

    SchedModel& model() { return m_model; }
    const SchedModel& model() const { return m_model; }

    // The dispatch entry of this control (alive at least as long as the
    // control; calls after the control is gone fail with E_FAIL).
    const com::Ptr<SchedDispatch>& dispatch() const { return m_dispatch; }

    // The sink receives every event; null sends none. Not owned.
    void setEventSink(SchedEventSink* sink) { m_sink = sink; }

    // SchedView
    int hitTestRow(int x, int y) const override;
    int hitTestBlock(int x, int y) const override;
    void printBoard() override;

    // Paints every row onto the device at the timescale and over the span
    // shown on screen, as many rows a page as fit, each page with the time
    // scale, the resource heading and a header line: the print title, the
    // span and the page number. Returns the number of pages.
    int printTo(QPagedPaintDevice& device);

    // The first part of the printed header line (what the board shows).
    void setPrintTitle(const QString& title) { m_printTitle = title; }
    const QString& printTitle() const { return m_printTitle; }

    // Shows the print dialog for `printer`; true to print. Tests replace it.
    using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static void setPrintDialogHook(PrintDialogHook hook);

    // The clock that gives the first range shown before any start is set.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // Geometry in viewport coordinates (for tests and the wrapper).
    QRectF blockRect(int block) const;
    QRectF rowRect(int row) const;  // the row's cell in the resource column
    double xOfTime(LocalSeconds t) const;
    LocalSeconds timeAtX(double x) const;
    int resourceWidth() const { return m_resourceWidth; }
    int headerHeight() const;
    int upperTierHeight() const { return headerHeight() / 2; }

    int selectedBlock() const { return m_selectedBlock; }
    int selectedRow() const { return m_selectedRow; }
    void scrollToRow(int row);
    void scrollToTime(LocalSeconds t);
    // Scrolls the time so that the current-time mark (or, without one, the
    // clock's time) is in view; the rows stay.
    void scrollToCurrentTime();
    void setResourceWidth(int width);
    // Widens or narrows the resource column to show every row heading whole
    // (as far as the bar area leaves room).
    void fitResourceWidth();

    QSize sizeHint() const override { return {900, 500}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    friend class Renderer;

    static constexpr int kDefaultResourceWidth = 170;
    static constexpr int kMinResourceWidth = 60;
    static constexpr int kTierHeight = 22;
    // The most pixels the rows (or the time range) take up: far beyond any
    // screen, and far below where an int would overflow.
    static constexpr int kMaxContentExtent = 1 << 30;

    enum class Gesture {
        None,
        PressBlock,
        DragBlock,
        PressRow,
        ResizeRow,
        ResizeColumn,
        PressUpperTier,
        PressLowerTier,
        PressSwitch,
        AfterDouble
    };

    // Where things are on screen, brought up to date before use.
    struct Layout {
        double pps = 0;          // pixels per second
        LocalSeconds start = 0;  // the range start the scroll position counts from
        double contentWidth = 0;
        std::vector<int> rowTop;  // content y of each row, plus the total at the end
        int headerHeight = 2 * kTierHeight;
    };

    QuickMetrics& metricsOf(const QFont& font) const;
    void modelChanged(int changes);
    void ensureLayout() const;
    void updateScrollBars() const;
    // Width of the bar area beside the resource column, at least 1.
    int barAreaWidth() const;
    void requestUpdate();
    int rowAtY(int y) const;
    int rowBorderAt(QPoint p) const;
    bool onColumnEdge(QPoint p) const;
    // Pixels a step of the edge scroll moves while a block is held at p.
    QPoint edgeScrollSpeed(QPoint p) const;
    void edgeScrollStep();
    // The time in the middle of the bar area; kept while the scale changes.
    LocalSeconds middleTime() const;
    LocalSeconds scrolledMiddle() const;  // from the scroll position and the layout as it is
    QRect switchRect() const;
    double cellWidth() const;
    void send(com::DISPID id, com::Args& args);
    void sendMouseDown(QMouseEvent* e);
    void finishDrag(QPoint p);
    void cancelGesture();
    // The block's row and times if it were dropped at p; false outside the rows.
    bool dropTarget(QPoint p, int& row, LocalSeconds& begin, LocalSeconds& end) const;
    void sendTierEvent(bool upper, QPoint p);

    // Laid-out texts of the screen, kept while their source, font and room stay.
    struct CachedText {
        std::string source;
        std::string source2;
        QFont font;
        int width = -1;
        bool empty = true;
        bool second = false;
        QStaticText text;
        QStaticText text2;
    };

    SchedModel m_model;
    com::Ptr<SchedDispatch> m_dispatch;
    mutable std::unordered_map<int, CachedText> m_blockTexts;
    mutable std::unordered_map<int, CachedText> m_rowTexts;
    mutable std::vector<std::pair<QFont, std::unique_ptr<QuickMetrics>>> m_fontMetrics;
    SchedEventSink* m_sink = nullptr;

    mutable Layout m_layout;
    mutable bool m_layoutDirty = true;
    bool m_updatePending = false;
    LocalSeconds m_seenCurrent = 0;
    bool m_seenHasCurrent = false;

    int m_selectedBlock = -1;
    int m_selectedRow = -1;

    Gesture m_gesture = Gesture::None;
    QPoint m_pressPos;
    QPoint m_pointerPos;
    int m_pressBlock = -1;
    int m_pressRow = -1;
    LocalSeconds m_grabOffset = 0;  // from the dragged block's begin to the time under the pointer
    QTimer* m_edgeTimer = nullptr;

    int m_resourceWidth = kDefaultResourceWidth;
    QString m_printTitle;

    // The time the planner looks at, in the middle of the bar area: set by
    // every scroll and resize of the planner's, kept across changes of scale
    // and range (and across a board cleared and filled again); likewise the
    // rows.
    mutable bool m_hasAnchor = false;
    mutable LocalSeconds m_anchor = 0;
    mutable int m_adjusting = 0;  // the widget itself moves the scroll bars
    int m_rowsAnchor = -1;        // the rows' scroll position the planner chose
};

}  // namespace sched
