#include "platform/sched/schedwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace sched {

namespace {

SchedWidget::PrintDialogHook& PrintHook()
{
    static SchedWidget::PrintDialogHook hook = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return hook;
}

SchedWidget::Clock& TheClock()
{
    static SchedWidget::Clock clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

QColor Qc(ColorRef c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString Qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

int Luminance(const QColor& c)
{
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

QColor Blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

// Fonts are sized in pixels so that the same drawing serves the screen and
// a printer whose painter is scaled to 96 pixels per inch.
QFont PixelFont(const std::string& family, int tenthsOfPoint, bool bold, bool italic)
{
    QFont f(Qs(family));
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(tenthsOfPoint / 10.0 * 96.0 / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

Qt::BrushStyle HatchBrush(int hatch)
{
    switch (hatch) {
    case HatchHorizontal: return Qt::HorPattern;
    case HatchVertical: return Qt::VerPattern;
    case HatchUpwards: return Qt::BDiagPattern;
    case HatchDownwards: return Qt::FDiagPattern;
    case HatchCross: return Qt::CrossPattern;
    case HatchDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

double CellWidthOf(int unit)
{
    switch (unit) {
    case UnitHour: return 40;
    case UnitDay: return 60;
    case UnitWeek: return 64;
    case UnitMonth: return 72;
    case UnitQuarter: return 90;
    case UnitYear: return 120;
    default: return 48;
    }
}

// Label texts of one tier cell, longest first; the painter takes the first
// that fits. Format 0 asks for the compact forms, any other for the full.
QStringList TierLabels(LocalSeconds start, int unit, int format, const QLocale& loc)
{
    const QDate d = ToQDate(start);
    const bool full = format != 0;
    switch (unit) {
    case UnitYear: return {QString::number(d.year())};
    case UnitQuarter: {
        const QString q = QStringLiteral("Q%1").arg((d.month() - 1) / 3 + 1);
        if (format == 3 || !full)
            return {q};
        return {q + ' ' + QString::number(d.year()), q};
    }
    case UnitMonth:
        if (!full)
            return {loc.toString(d, QStringLiteral("MMMM")), loc.toString(d, QStringLiteral("MMM")),
                    QString::number(d.month())};
        return {loc.toString(d, QStringLiteral("MMMM yyyy")), loc.toString(d, QStringLiteral("MMM yyyy")),
                loc.toString(d, QStringLiteral("MMM")), QString::number(d.month())};
    case UnitWeek: {
        const int week = d.addDays(3).weekNumber();
        const QString w = QString::number(week);
        if (!full)
            return {QStringLiteral("W") + w, w};
        const QString range = loc.toString(d, QStringLiteral("d MMM")) + QStringLiteral(" \u2013 ") +
                              loc.toString(d.addDays(6), QStringLiteral("d MMM"));
        return {QStringLiteral("Week ") + w + QStringLiteral(", ") + range, QStringLiteral("Week ") + w,
                QStringLiteral("W") + w, w};
    }
    case UnitHour: {
        const Civil c = CivilFromSeconds(start);
        return {loc.toString(QTime(c.hour, 0), QLocale::ShortFormat), QString::number(c.hour)};
    }
    case UnitDay:
    default:
        if (!full)
            return {QString::number(d.day())};
        return {loc.toString(d, QLocale::LongFormat), loc.toString(d, QStringLiteral("ddd d MMM")),
                loc.toString(d, QStringLiteral("ddd d")), QString::number(d.day())};
    }
}

}  // namespace

// Widths of Latin text from a table of character advances, so that fitting a
// short label into a block does not shape it; other text goes to Qt.
class QuickMetrics {
public:
    explicit QuickMetrics(const QFont& font) : m_fm(font) { m_advance.fill(-1); }

    double width(const QString& text)
    {
        double w = 0;
        for (const QChar c : text) {
            const double a = advance(c);
            if (a < 0)
                return m_fm.horizontalAdvance(text);
            w += a;
        }
        return w;
    }

    // The text, or as much of it as fits followed by an ellipsis.
    QString elided(const QString& text, double room)
    {
        // One pixel of room is kept back for kerning, which the table ignores.
        if (width(text) <= room - 1)
            return text;
        const QChar dots(0x2026);
        double w = m_fm.horizontalAdvance(dots);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const double a = advance(text[i]);
            if (a < 0)
                return m_fm.elidedText(text, Qt::ElideRight, room);
            if (w + a > room - 1)
                return text.left(i) + dots;
            w += a;
        }
        return text;
    }

private:
    double advance(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= m_advance.size())
            return -1;
        if (m_advance[u] < 0)
            m_advance[u] = m_fm.horizontalAdvance(c);
        return m_advance[u];
    }

    QFontMetricsF m_fm;
    std::array<double, 0x250> m_advance;
};

namespace {

// An elided label that keeps fewer than three characters says nothing.
bool Readable(const QString& elided)
{
    return !elided.isEmpty() && (elided.size() >= 4 || !elided.endsWith(QChar(0x2026)));
}

// A cell of a tier can be thousands of units wide only in absurd ranges;
// this bounds the work of one tier.
constexpr int kMaxCells = 20000;

}  // namespace

// ---------------------------------------------------------------------------
// One drawing of the board: the screen's viewport or one printed page.

struct Frame {
    double originX = 0;  // x of time `origin`
    LocalSeconds origin = 0;
    double pps = 1;
    double barLeft = 0;  // the bar area spans barLeft..right
    double right = 0;
    double headerTop = 0;
    int headerHeight = 0;
    double rowsTop = 0;  // the rows area spans rowsTop..rowsBottom
    double rowsBottom = 0;
    double yOrigin = 0;  // y of content y 0
    int firstRow = 0;    // rows drawn: firstRow..endRow-1
    int endRow = 0;
    bool screen = true;

    double x(LocalSeconds t) const { return originX + static_cast<double>(t - origin) * pps; }
    LocalSeconds timeAt(double px) const
    {
        return origin + static_cast<LocalSeconds>(std::floor((px - originX) / pps));
    }
    LocalSeconds t0() const { return timeAt(barLeft); }
    LocalSeconds t1() const { return timeAt(right) + 1; }
};

class Renderer {
public:
    Renderer(const SchedWidget& w, const Frame& f) : m_w(w), m_m(w.m_model), m_f(f) {}

    QRectF blockRect(int k) const
    {
        const Block& b = m_m.block(k);
        const Row& row = m_m.row(b.row);
        const Bar& bar = m_m.barOf(b);
        const double lh = row.lineHeight;
        const double laneTop = m_f.yOrigin + m_w.m_layout.rowTop[b.row] + m_m.laneOf(k) * lh;
        const double usable = lh - 1;
        const int topPct = std::clamp(bar.topPercent, 0, 100);
        double top = laneTop + std::round(usable * topPct / 100.0);
        double h = std::round(usable * std::clamp(bar.heightPercent, 1, 100) / 100.0);
        if (topPct == 0 && h > 8) {
            top += 2;
            h -= 2;
        }
        const double x1 = m_f.x(b.begin);
        const double x2 = std::max(m_f.x(b.last()), x1 + 3);
        return QRectF(x1, top, x2 - x1, std::max(h, 2.0));
    }

    void paint(QPainter& p)
    {
        paintBarArea(p);
        paintResourceColumn(p);
        paintHeader(p);
    }

private:
    void paintBarArea(QPainter& p)
    {
        const QRectF area(m_f.barLeft, m_f.rowsTop, m_f.right - m_f.barLeft, m_f.rowsBottom - m_f.rowsTop);
        p.save();
        p.setClipRect(area);
        p.fillRect(area, Qc(m_m.barAreaColor()));
        const LocalSeconds t0 = m_f.t0();
        const LocalSeconds t1 = m_f.t1();
        const TimeScale& ts = m_m.scale();

        // Weekends, on scales that show days.
        if ((ts.lower.unit == UnitDay || ts.lower.unit == UnitHour) && m_f.pps * kDay >= 4) {
            const QColor shade = Qc(m_m.barAreaColor()).darker(106);
            for (LocalSeconds d = UnitStart(t0, UnitDay, 0); d < t1; d += kDay) {
                if (Weekday(d) >= 5)
                    p.fillRect(QRectF(m_f.x(d), area.top(), kDay * m_f.pps, area.height()), shade);
            }
        }
        gridLines(p, ts.lower.unit, QColor(0xE6, 0xE6, 0xE6), area);
        gridLines(p, ts.upper.unit, QColor(0xC4, 0xC4, 0xC4), area);
        // Time outside the range shown is not part of the board.
        const double endX = m_f.x(m_m.rangeEnd());
        if (endX < area.right())
            p.fillRect(QRectF(endX, area.top(), area.right() - endX, area.height()), QColor(0xF4, 0xF4, 0xF4));

        // Row lines and the selected row.
        const double bottom = rowsEnd();
        for (int r = m_f.firstRow; r < m_f.endRow; ++r) {
            const double y = m_f.yOrigin + m_w.m_layout.rowTop[r];
            const double h = m_w.m_layout.rowTop[r + 1] - m_w.m_layout.rowTop[r];
            if (m_f.screen && r == m_w.m_selectedRow)
                p.fillRect(QRectF(area.left(), y, area.width(), h), QColor(0x1F, 0x6F, 0xEB, 28));
            p.setPen(QColor(0xD8, 0xD8, 0xD8));
            p.drawLine(QLineF(area.left(), y + h - 0.5, area.right(), y + h - 0.5));
        }
        if (bottom < area.bottom())
            p.fillRect(QRectF(area.left(), bottom, area.width(), area.bottom() - bottom), QColor(0xF4, 0xF4, 0xF4));

        // Blocks: marked ones underneath, then in block order.
        std::vector<int> found;
        std::vector<int> order;
        for (int r = m_f.firstRow; r < m_f.endRow; ++r) {
            m_m.blocksInRange(r, t0, t1, found);
            order.assign(found.begin(), found.end());
            std::sort(order.begin(), order.end(), [this](int a, int b) {
                const bool ma = m_m.isMarked(a), mb = m_m.isMarked(b);
                return ma != mb ? ma : a < b;
            });
            for (int k : order)
                drawBlock(p, k, blockRect(k), m_m.isMarked(k));
        }

        // The current time.
        if (ts.hasCurrent && ts.current >= t0 && ts.current <= t1) {
            const double x = m_f.x(ts.current);
            p.fillRect(QRectF(x - 1, area.top(), 2, area.height()), QColor(0xD7, 0x26, 0x26));
        }

        if (m_f.screen)
            paintDrag(p);
        p.restore();
    }

    double rowsEnd() const
    {
        const auto& top = m_w.m_layout.rowTop;
        return m_f.yOrigin + (m_f.endRow > 0 ? top[m_f.endRow] : 0);
    }

    void gridLines(QPainter& p, int unit, const QColor& color, const QRectF& area)
    {
        const double cell = NominalUnitSeconds(unit) * m_f.pps;
        if (cell < 3)
            return;
        p.setPen(color);
        const LocalSeconds t1 = m_f.t1();
        int n = 0;
        for (LocalSeconds c = UnitStart(m_f.t0(), unit, m_m.firstDayOfWeek()); c < t1 && n < kMaxCells;
             c = NextUnit(c, unit), ++n) {
            const double x = std::floor(m_f.x(c)) + 0.5;
            p.drawLine(QLineF(x, area.top(), x, area.bottom()));
        }
    }

    void drawBlock(QPainter& p, int k, const QRectF& r, bool ghost)
    {
        const Block& b = m_m.block(k);
        const Bar& bar = m_m.barOf(b);
        const QColor color = Qc(bar.color);
        if (ghost) {
            // No longer planned here: washed out, dashed, struck through.
            p.fillRect(r, Blend(color, Qt::white, 0.72));
            p.setPen(QPen(QColor(0x8A, 0x8A, 0x8A), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            p.drawLine(QLineF(r.left(), r.center().y(), r.right(), r.center().y()));
            drawLabel(p, k, b, bar, r, QColor(0x80, 0x80, 0x80));
            return;
        }
        p.fillRect(r, color);
        const Qt::BrushStyle hatch = HatchBrush(bar.hatch);
        if (hatch != Qt::NoBrush) {
            const QColor lines = Luminance(color) < 90 ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 120);
            p.fillRect(r, QBrush(lines, hatch));
        }
        if (bar.frame != FrameNone) {
            p.setPen(QPen(color.darker(bar.frame == FrameDashed ? 220 : 170), 1,
                          bar.frame == FrameDashed ? Qt::DashLine : Qt::SolidLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        const double startW = drawMarker(p, bar.start, r, true);
        const double endW = drawMarker(p, bar.end, r, false);
        QColor text = bar.labelColor != 0 ? Qc(bar.labelColor) : (Luminance(color) < 130 ? Qt::white : Qt::black);
        drawLabel(p, k, b, bar, r.adjusted(startW, 0, -endW, 0), text);
        if (m_f.screen && k == m_w.m_selectedBlock) {
            p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-1, -1, 1, 1));
        }
    }

    void drawLabel(QPainter& p, int k, const Block& b, const Bar& bar, const QRectF& r, const QColor& color)
    {
        if (!bar.showLabel || r.width() < 14)
            return;
        const std::string& text = bar.text.empty() ? b.user[0] : bar.text;
        if (text.empty())
            return;
        const int px = std::min<int>(static_cast<int>(std::lround(bar.fontSize / 10.0 * 96.0 / 72.0)),
                                     static_cast<int>(r.height()) - 1);
        if (px < 7)
            return;
        if (m_fontName != bar.fontName || m_fontPx != px || m_fontBold != bar.bold || m_fontItalic != bar.italic) {
            m_font = PixelFont(bar.fontName, 90, bar.bold, bar.italic);
            m_font.setPixelSize(px);
            m_fontName = bar.fontName;
            m_fontPx = px;
            m_fontBold = bar.bold;
            m_fontItalic = bar.italic;
            m_metrics = &m_w.metricsOf(m_font);
        }
        const QRectF inner = r.adjusted(3, 0, -2, 0);
        p.setFont(m_font);
        p.setPen(color);
        if (m_f.screen) {
            SchedWidget::CachedText& c = m_w.m_blockTexts[k];
            const int width = static_cast<int>(inner.width());
            if (c.width != width || c.source != text || c.font != m_font) {
                c.source = text;
                c.width = width;
                c.font = m_font;
                const QString elided = m_metrics->elided(Qs(text), width);
                c.empty = !Readable(elided);
                c.text.setTextFormat(Qt::PlainText);
                c.text.setText(elided);
                c.text.prepare(QTransform(), m_font);
            }
            if (!c.empty)
                p.drawStaticText(QPointF(inner.left(), inner.center().y() - c.text.size().height() / 2), c.text);
            return;
        }
        const QString elided = m_metrics->elided(Qs(text), inner.width());
        if (!Readable(elided))
            return;
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
    }

    // Draws a marker inside the block at its start or end; returns the width it takes.
    double drawMarker(QPainter& p, const Marker& m, const QRectF& r, bool atStart)
    {
        if (m.style != MarkerInterruptedAppointment && m.style != MarkerBlocked && m.style != MarkerInterrupted &&
            m.style != MarkerRightPointing && m.style != MarkerLeftPointing)
            return 0;
        const double s =
            std::clamp(std::round(r.height() * std::clamp(m.sizePercent, 10, 200) / 100.0), 5.0, r.height() + 2);
        if (r.width() < s + 2)
            return 0;
        const double x = atStart ? r.left() + 1 : r.right() - s - 1;
        const double y = r.center().y() - s / 2;
        QPolygonF poly;
        switch (m.style) {
        case MarkerLeftPointing: poly << QPointF(x, y + s / 2) << QPointF(x + s, y) << QPointF(x + s, y + s); break;
        case MarkerRightPointing: poly << QPointF(x + s, y + s / 2) << QPointF(x, y) << QPointF(x, y + s); break;
        case MarkerInterrupted: poly << QPointF(x, y + s) << QPointF(x + s / 2, y) << QPointF(x + s, y + s); break;
        case MarkerInterruptedAppointment:
            poly << QPointF(x, y + s) << QPointF(x, y + s * 0.45) << QPointF(x + s / 2, y)
                 << QPointF(x + s, y + s * 0.45) << QPointF(x + s, y + s);
            break;
        case MarkerBlocked:
            poly << QPointF(x, y) << QPointF(x + s / 2, y + s * 0.3) << QPointF(x + s, y) << QPointF(x + s, y + s)
                 << QPointF(x + s / 2, y + s * 0.7) << QPointF(x, y + s);
            break;
        default: break;
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(Qc(m.color));
        p.drawPolygon(poly);
        p.restore();
        return s + 2;
    }

    void paintDrag(QPainter& p)
    {
        if (m_w.m_gesture == SchedWidget::Gesture::DragBlock && m_m.validBlock(m_w.m_pressBlock)) {
            const int k = m_w.m_pressBlock;
            int row = -1;
            LocalSeconds b = 0, e = 0;
            const QRectF from = blockRect(k);
            p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(from.adjusted(-1, -1, 1, 1));
            if (!m_w.dropTarget(m_w.m_pointerPos, row, b, e))
                return;
            const Row& target = m_m.row(row);
            const double y = m_f.yOrigin + m_w.m_layout.rowTop[row];
            const double h = m_w.m_layout.rowTop[row + 1] - m_w.m_layout.rowTop[row];
            const double x1 = m_f.x(b);
            const double x2 = std::max(m_f.x(std::max(b, e)), x1 + 3);
            const double barTop = from.top() - (m_f.yOrigin + m_w.m_layout.rowTop[m_m.block(k).row]);
            const QRectF to(x1, y + std::min(barTop, h - from.height()), x2 - x1,
                            std::min<double>(from.height(), target.lineHeight));
            QColor fill = Qc(m_m.barOf(m_m.block(k)).color);
            fill.setAlpha(170);
            p.fillRect(to, fill);
            p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 2));
            p.drawRect(to);
            const QString tip = QString::fromStdString(FormatDateTime(b).substr(0, 16)) + QStringLiteral(" \u2013 ") +
                                QString::fromStdString(FormatDateTime(e).substr(0, 16));
            QFont f = PixelFont("Arial", 85, false, false);
            p.setFont(f);
            const QFontMetricsF fm(f);
            QRectF box(to.left(), to.bottom() + 3, fm.horizontalAdvance(tip) + 10, fm.height() + 4);
            p.fillRect(box, QColor(0xFF, 0xFF, 0xE1));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawRect(box);
            p.drawText(box, Qt::AlignCenter, tip);
        } else if (m_w.m_gesture == SchedWidget::Gesture::ResizeRow) {
            p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 1, Qt::DashLine));
            p.drawLine(QLineF(m_f.barLeft, m_w.m_pointerPos.y() + 0.5, m_f.right, m_w.m_pointerPos.y() + 0.5));
        }
    }

    void paintResourceColumn(QPainter& p)
    {
        const QRectF col(0, m_f.rowsTop, m_f.barLeft, m_f.rowsBottom - m_f.rowsTop);
        p.save();
        p.setClipRect(col);
        p.fillRect(col, QColor(0xF4, 0xF4, 0xF4));
        const QFont keyFont = PixelFont("Arial", 75, false, false);
        for (int r = m_f.firstRow; r < m_f.endRow; ++r) {
            const Row& row = m_m.row(r);
            const double y = m_f.yOrigin + m_w.m_layout.rowTop[r];
            const double h = m_w.m_layout.rowTop[r + 1] - m_w.m_layout.rowTop[r];
            const QRectF cell(0, y, m_f.barLeft, h);
            p.fillRect(cell, m_f.screen && r == m_w.m_selectedRow ? QColor(0xCC, 0xE0, 0xFF) : Qc(row.color));
            p.setPen(QColor(0xD0, 0xD0, 0xD0));
            p.drawLine(QLineF(0, y + h - 0.5, m_f.barLeft, y + h - 0.5));
            const double lineH = std::min<double>(row.lineHeight, h);
            if (lineH < 8)
                continue;
            QFont font = PixelFont(row.fontName, row.fontSize, row.bold, row.italic);
            font.setPixelSize(std::min(font.pixelSize(), static_cast<int>(lineH) - 2));
            const QRectF text(6, y, m_f.barLeft - 12, lineH);
            if (m_f.screen) {
                SchedWidget::CachedText& c = m_w.m_rowTexts[r];
                if (c.width != static_cast<int>(text.width()) || c.source != row.name || c.source2 != row.key ||
                    c.font != font) {
                    c.source = row.name;
                    c.source2 = row.key;
                    c.font = font;
                    c.width = static_cast<int>(text.width());
                    QString name, key;
                    layoutRowTexts(row, font, keyFont, text.width(), name, key);
                    c.text.setTextFormat(Qt::PlainText);
                    c.text.setText(name);
                    c.text.prepare(QTransform(), font);
                    c.second = !key.isEmpty();
                    c.text2.setTextFormat(Qt::PlainText);
                    c.text2.setText(key);
                    c.text2.prepare(QTransform(), keyFont);
                }
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawStaticText(QPointF(text.left(), text.center().y() - c.text.size().height() / 2), c.text);
                if (c.second) {
                    p.setFont(keyFont);
                    p.setPen(QColor(0x70, 0x70, 0x70));
                    p.drawStaticText(
                        QPointF(text.right() - c.text2.size().width(), text.center().y() - c.text2.size().height() / 2),
                        c.text2);
                }
                continue;
            }
            QString name, key;
            layoutRowTexts(row, font, keyFont, text.width(), name, key);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
            if (!key.isEmpty()) {
                p.setFont(keyFont);
                p.setPen(QColor(0x70, 0x70, 0x70));
                p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, key);
            }
        }
        p.setPen(QColor(0xA8, 0xA8, 0xA8));
        p.drawLine(QLineF(m_f.barLeft - 0.5, col.top(), m_f.barLeft - 0.5, col.bottom()));
        p.restore();
    }

    // The row's name, elided to the room, and its key beside it when both fit.
    void layoutRowTexts(const Row& row, const QFont& font, const QFont& keyFont, double room, QString& name,
                        QString& key) const
    {
        QuickMetrics& fm = m_w.metricsOf(font);
        name = Qs(row.name);
        key = Qs(row.key);
        const double keyW = key.isEmpty() || key == name ? 0 : m_w.metricsOf(keyFont).width(key) + 8;
        if (keyW > 0 && fm.width(name) + keyW <= room)
            return;
        key.clear();
        name = fm.elided(name, room);
    }

    void paintHeader(QPainter& p)
    {
        const TimeScale& ts = m_m.scale();
        const double top = m_f.headerTop;
        const double hh = m_f.headerHeight;
        const double upperH = std::floor(hh / 2);
        p.save();
        p.setClipRect(QRectF(0, top, m_f.right, hh));

        // The corner: the resource column's heading, a line for each "\n".
        const QRectF corner(0, top, m_f.barLeft, hh);
        p.fillRect(corner, Qc(m_m.resourceHeaderColor()));
        QFont bold = PixelFont("Arial", 90, true, false);
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(corner.adjusted(6, 2, -26, -2), Qt::AlignVCenter | Qt::AlignLeft, Qs(m_m.columnHeading(1)));
        if (m_f.screen) {
            const QRectF sw = m_w.switchRect();
            const bool lanes = m_m.displayMode() == kDisplayLanes;
            p.fillRect(sw, lanes ? QColor(0xB8, 0xCC, 0xEE) : QColor(0xF8, 0xF8, 0xF8));
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(sw.adjusted(0.5, 0.5, -0.5, -0.5));
            const QColor barColor(0x50, 0x70, 0xA0);
            p.fillRect(QRectF(sw.left() + 3, sw.top() + 3, 8, 3), barColor);
            p.fillRect(QRectF(sw.left() + 7, sw.top() + 7, 8, 3), barColor);
            p.fillRect(QRectF(sw.left() + 4, sw.top() + 11, 6, 3), barColor);
        }

        // The two tiers.
        const QColor scaleColor = Qc(ts.color);
        const QRectF upper(m_f.barLeft, top, m_f.right - m_f.barLeft, upperH);
        const QRectF lower(m_f.barLeft, top + upperH, m_f.right - m_f.barLeft, hh - upperH);
        p.fillRect(upper, scaleColor.darker(104));
        p.fillRect(lower, scaleColor);
        paintTier(p, ts.upper, upper, true);
        paintTier(p, ts.lower, lower, false);
        const double endX = m_f.x(m_m.rangeEnd());
        if (endX < m_f.right)
            p.fillRect(QRectF(endX, top, m_f.right - endX, hh), QColor(0xF4, 0xF4, 0xF4));
        if (ts.hasCurrent) {
            const double x = m_f.x(ts.current);
            if (x >= m_f.barLeft && x <= m_f.right) {
                QPolygonF tri;
                tri << QPointF(x - 5, lower.bottom() - 6) << QPointF(x + 5, lower.bottom() - 6)
                    << QPointF(x, lower.bottom());
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xD7, 0x26, 0x26));
                p.drawPolygon(tri);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
        }
        p.setPen(QColor(0xA8, 0xA8, 0xA8));
        p.drawLine(QLineF(0, top + hh - 0.5, m_f.right, top + hh - 0.5));
        p.drawLine(QLineF(m_f.barLeft, top + upperH - 0.5, m_f.right, top + upperH - 0.5));
        p.drawLine(QLineF(m_f.barLeft - 0.5, top, m_f.barLeft - 0.5, top + hh));
        p.restore();
    }

    void paintTier(QPainter& p, const Tier& tier, const QRectF& band, bool isUpper)
    {
        QFont font = PixelFont("Arial", 80, isUpper, false);
        const QFontMetricsF fm(font);
        p.setFont(font);
        const QLocale loc;
        struct Cell {
            double x1, x2;
            QStringList labels;
        };
        std::vector<Cell> cells;
        const LocalSeconds t1 = m_f.t1();
        for (LocalSeconds c = UnitStart(m_f.t0(), tier.unit, m_m.firstDayOfWeek());
             c < t1 && static_cast<int>(cells.size()) < kMaxCells;) {
            const LocalSeconds next = NextUnit(c, tier.unit);
            const double x1 = m_f.x(c), x2 = m_f.x(next);
            if (x2 - x1 >= 3)
                cells.push_back({x1, x2, x2 - x1 > 16 ? TierLabels(c, tier.unit, tier.format, loc) : QStringList()});
            c = next;
        }
        // One form for the whole tier: the longest that every whole cell has room for.
        int level = 0;
        for (const Cell& c : cells) {
            if (c.labels.isEmpty() || c.x1 < band.left())
                continue;
            const double room = c.x2 - c.x1 - 7;
            int fits = static_cast<int>(c.labels.size());
            for (int i = 0; i < c.labels.size(); ++i) {
                if (fm.horizontalAdvance(c.labels[i]) <= room) {
                    fits = i;
                    break;
                }
            }
            level = std::max(level, fits);
        }
        for (const Cell& c : cells) {
            p.setPen(QColor(0xB0, 0xB0, 0xB0));
            const double lx = std::floor(c.x1) + 0.5;
            p.drawLine(QLineF(lx, band.top() + (isUpper ? 0 : 3), lx, band.bottom()));
            if (level >= c.labels.size())
                continue;
            // The label stays in sight while its cell scrolls out to the left.
            const QString& label = c.labels[level];
            const double left = std::max(c.x1, band.left()) + 4;
            const double w = fm.horizontalAdvance(label);
            if (w > c.x2 - left - 3)
                continue;
            p.setPen(QColor(0x20, 0x20, 0x20));
            p.drawText(QRectF(left, band.top(), w + 2, band.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        }
    }

    const SchedWidget& m_w;
    const SchedModel& m_m;
    const Frame& m_f;

    QFont m_font;
    QuickMetrics* m_metrics = nullptr;
    std::string m_fontName;
    int m_fontPx = -1;
    bool m_fontBold = false;
    bool m_fontItalic = false;
};

// ---------------------------------------------------------------------------

SchedWidget::SchedWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const LocalSeconds today = UnitStart(FromQDateTime(TheClock()()), UnitDay, 0);
    m_model.setScaleStart(today);
    m_model.setScaleEnd(today + 28 * kDay);
    m_model.setListener([this](int changes) { modelChanged(changes); });
    m_dispatch = com::MakeObject<SchedDispatch>(&m_model, this);
}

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

void SchedWidget::modelChanged(int changes)
{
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

void SchedWidget::ensureLayout() const
{
    if (!m_layoutDirty)
        return;
    m_layoutDirty = false;
    Layout& l = m_layout;
    l.pps = cellWidth() / NominalUnitSeconds(m_model.scale().lower.unit);
    l.contentWidth = static_cast<double>(m_model.rangeEnd() - m_model.rangeStart()) * l.pps;
    const int rows = m_model.rowCount();
    l.rowTop.resize(rows + 1);
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        l.rowTop[r] = top;
        top += m_model.row(r).lineHeight * m_model.laneCount(r);
    }
    l.rowTop[rows] = top;
    const std::string& heading = m_model.columnHeading(1);
    const int lines = 1 + static_cast<int>(std::count(heading.begin(), heading.end(), '\n'));
    l.headerHeight = std::max(2 * kTierHeight, lines * 15 + 8);
    updateScrollBars();

    const TimeScale& ts = m_model.scale();
    if (ts.hasCurrent && (!m_seenHasCurrent || ts.current != m_seenCurrent)) {
        auto* self = const_cast<SchedWidget*>(this);
        self->m_seenHasCurrent = true;
        self->m_seenCurrent = ts.current;
        const double x = xOfTime(ts.current);
        if (x < kResourceWidth || x >= viewport()->width())
            self->scrollToTime(ts.current);
    } else if (!ts.hasCurrent) {
        const_cast<SchedWidget*>(this)->m_seenHasCurrent = false;
    }
}

void SchedWidget::updateScrollBars() const
{
    const int barWidth = std::max(1, viewport()->width() - kResourceWidth);
    const int rowsHeight = std::max(1, viewport()->height() - m_layout.headerHeight);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(m_layout.contentWidth)) - barWidth));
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
    return kResourceWidth - horizontalScrollBar()->value() +
           static_cast<double>(t - m_model.rangeStart()) * m_layout.pps;
}

LocalSeconds SchedWidget::timeAtX(double x) const
{
    ensureLayout();
    return m_model.rangeStart() +
           static_cast<LocalSeconds>(std::floor((x - kResourceWidth + horizontalScrollBar()->value()) / m_layout.pps));
}

int SchedWidget::rowAtY(int y) const
{
    ensureLayout();
    const int content = y - m_layout.headerHeight + verticalScrollBar()->value();
    if (y < m_layout.headerHeight || content < 0)
        return -1;
    const auto& top = m_layout.rowTop;
    const auto it = std::upper_bound(top.begin(), top.end(), content);
    const int r = static_cast<int>(it - top.begin()) - 1;
    return r >= 0 && r < m_model.rowCount() ? r : -1;
}

int SchedWidget::hitTestRow(int x, int y) const
{
    if (x < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    return rowAtY(y);
}

int SchedWidget::hitTestBlock(int x, int y) const
{
    if (x < kResourceWidth || x >= viewport()->width())
        return -1;
    const int r = hitTestRow(x, y);
    if (r < 0)
        return -1;
    Frame f;
    f.originX = kResourceWidth - horizontalScrollBar()->value();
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
        if (k > hit && !m_model.isMarked(k) && geometry.blockRect(k).contains(p))
            hit = k;
    }
    return hit;
}

QRectF SchedWidget::blockRect(int block) const
{
    ensureLayout();
    if (!m_model.validBlock(block) || !m_model.validRow(m_model.block(block).row))
        return {};
    Frame f;
    f.originX = kResourceWidth - horizontalScrollBar()->value();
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
    return QRectF(0, y, kResourceWidth, m_layout.rowTop[row + 1] - m_layout.rowTop[row]);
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
    const int barWidth = std::max(1, viewport()->width() - kResourceWidth);
    const double x = static_cast<double>(t - m_model.rangeStart()) * m_layout.pps;
    horizontalScrollBar()->setValue(static_cast<int>(x - barWidth / 4.0));
}

QRect SchedWidget::switchRect() const
{
    const int hh = headerHeight();
    return QRect(kResourceWidth - 24, hh - 22, 18, 17);
}

// --- painting ----------------------------------------------------------------

void SchedWidget::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    if (m_blockTexts.size() > 8192)
        m_blockTexts.clear();
    if (m_rowTexts.size() > 2048)
        m_rowTexts.clear();
    ensureLayout();
    QPainter p(viewport());
    Frame f;
    f.originX = kResourceWidth - horizontalScrollBar()->value();
    f.origin = m_model.rangeStart();
    f.pps = m_layout.pps;
    f.barLeft = kResourceWidth;
    f.right = viewport()->width();
    f.headerTop = 0;
    f.headerHeight = m_layout.headerHeight;
    f.rowsTop = m_layout.headerHeight;
    f.rowsBottom = viewport()->height();
    const int scrollY = verticalScrollBar()->value();
    f.yOrigin = m_layout.headerHeight - scrollY;
    const auto& top = m_layout.rowTop;
    f.firstRow = std::max(0, static_cast<int>(std::upper_bound(top.begin(), top.end(), scrollY) - top.begin()) - 1);
    f.endRow = static_cast<int>(std::lower_bound(top.begin(), top.end(), scrollY + (viewport()->height() - f.rowsTop)) -
                                top.begin());
    f.endRow = std::min(f.endRow, m_model.rowCount());
    f.firstRow = std::min(f.firstRow, f.endRow);
    f.screen = true;
    Renderer(*this, f).paint(p);
}

void SchedWidget::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    ensureLayout();
    updateScrollBars();
}

void SchedWidget::scrollContentsBy(int, int)
{
    viewport()->update();
}

// --- printing ----------------------------------------------------------------

void SchedWidget::printBoard()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (PrintHook() && PrintHook()(printer, this))
        printTo(printer);
}

int SchedWidget::printTo(QPagedPaintDevice& device)
{
    ensureLayout();
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const double scale = device.logicalDpiX() / 96.0;
    p.scale(scale, scale);
    const double pageW = device.width() / scale;
    const double pageH = device.height() / scale;
    constexpr double kFooter = 22;
    const int headerH = m_layout.headerHeight;
    const double rowsH = std::max(20.0, pageH - headerH - kFooter);

    // Rows of each page: as many as fit; a row taller than a page gets one.
    std::vector<int> starts{0};
    const auto& top = m_layout.rowTop;
    const int rows = m_model.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (r > starts.back() && top[r + 1] - top[starts.back()] > rowsH)
            starts.push_back(r);
    }
    const int pages = static_cast<int>(starts.size());
    const LocalSeconds from = m_model.rangeStart();
    const LocalSeconds to = m_model.rangeEnd();
    QFont footerFont = PixelFont("Arial", 80, false, false);

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        Frame f;
        f.screen = false;
        f.barLeft = kResourceWidth;
        f.right = pageW;
        f.originX = kResourceWidth;
        f.origin = from;
        f.pps = (pageW - kResourceWidth) / static_cast<double>(to - from);
        f.headerTop = 0;
        f.headerHeight = headerH;
        f.rowsTop = headerH;
        f.firstRow = starts[page];
        f.endRow = page + 1 < pages ? starts[page + 1] : rows;
        f.yOrigin = headerH - top[f.firstRow];
        f.rowsBottom = std::min(headerH + rowsH, f.yOrigin + top[f.endRow]);
        if (f.endRow == f.firstRow)
            f.rowsBottom = f.rowsTop;
        Renderer(*this, f).paint(p);
        p.setFont(footerFont);
        p.setPen(QColor(0x50, 0x50, 0x50));
        const QRectF footer(4, pageH - kFooter + 4, pageW - 8, kFooter - 6);
        p.drawText(
            footer, Qt::AlignVCenter | Qt::AlignLeft,
            QString::fromStdString(FormatDateTime(from).substr(0, 16) + " \u2013 " + FormatDateTime(to).substr(0, 16)));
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

int SchedWidget::rowBorderAt(QPoint p) const
{
    if (p.x() < 0 || p.x() >= kResourceWidth || m_model.rowCount() == 0)
        return -1;
    ensureLayout();
    const int content = p.y() - m_layout.headerHeight + verticalScrollBar()->value();
    if (p.y() < m_layout.headerHeight + 3)
        return -1;
    const auto& top = m_layout.rowTop;
    // The nearest row boundary below the top of the first row.
    const auto it = std::lower_bound(top.begin() + 1, top.end(), content);
    int best = -1;
    for (auto c : {it - 1, it}) {
        if (c <= top.begin() || c >= top.end())
            continue;
        if (std::abs(*c - content) <= 3)
            best = static_cast<int>(c - top.begin()) - 1;
    }
    return best;
}

bool SchedWidget::dropTarget(QPoint p, int& row, LocalSeconds& begin, LocalSeconds& end) const
{
    if (!m_model.validBlock(m_pressBlock) || p.x() < kResourceWidth || p.x() >= viewport()->width())
        return false;
    row = hitTestRow(p.x(), p.y());
    if (row < 0)
        return false;
    const Block& b = m_model.block(m_pressBlock);
    const double delta = (p.x() - m_pressPos.x()) / m_layout.pps;
    const LocalSeconds snap = static_cast<LocalSeconds>(m_model.snapMinutes()) * kMinute;
    const double moved = static_cast<double>(b.begin) + delta;
    begin = static_cast<LocalSeconds>(std::llround(moved / static_cast<double>(snap))) * snap;
    end = begin + (b.end - b.begin);
    return true;
}

void SchedWidget::cancelGesture()
{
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
    sendMouseDown(e);
    if (e->button() != Qt::LeftButton)
        return;
    ensureLayout();
    m_pressPos = p;
    m_pointerPos = p;
    m_gesture = Gesture::None;
    const int hh = m_layout.headerHeight;
    if (p.y() < hh) {
        if (p.x() >= kResourceWidth)
            m_gesture = p.y() < hh / 2 ? Gesture::PressUpperTier : Gesture::PressLowerTier;
        else if (switchRect().contains(p))
            m_gesture = Gesture::PressSwitch;
    } else if (p.x() < kResourceWidth) {
        const int border = rowBorderAt(p);
        if (border >= 0) {
            m_gesture = Gesture::ResizeRow;
            m_pressRow = border;
        } else if ((m_pressRow = rowAtY(p.y())) >= 0) {
            m_gesture = Gesture::PressRow;
        }
    } else if ((m_pressBlock = hitTestBlock(p.x(), p.y())) >= 0) {
        m_gesture = Gesture::PressBlock;
    }
}

void SchedWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    m_pointerPos = p;
    switch (m_gesture) {
    case Gesture::PressBlock:
        if ((p - m_pressPos).manhattanLength() >= QApplication::startDragDistance() &&
            m_model.isDraggable(m_pressBlock)) {
            m_gesture = Gesture::DragBlock;
            viewport()->setCursor(Qt::ClosedHandCursor);
            com::Args args{com::Variant::I4(m_pressBlock), com::Variant::I2(0), com::Variant::I2(0)};
            send(event::BlockMoving, args);
            if (m_gesture == Gesture::DragBlock && !m_model.isDraggable(m_pressBlock))
                cancelGesture();
            viewport()->update();
        }
        break;
    case Gesture::DragBlock:
    case Gesture::ResizeRow: viewport()->update(); break;
    case Gesture::None:
        if (e->buttons() == Qt::NoButton) {
            if (rowBorderAt(p) >= 0)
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
    const int k = m_pressBlock;
    int row = -1;
    LocalSeconds begin = 0, end = 0;
    const bool ok = dropTarget(p, row, begin, end);
    cancelGesture();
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
            if (now.row != row || now.begin != begin || now.end != end)
                return;
            com::Args args{com::Variant::I4(k)};
            send(event::BlockMoved, args);
        },
        Qt::QueuedConnection);
}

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
    if (g == Gesture::DragBlock) {
        finishDrag(p);
        return;
    }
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
        if (p.x() < kResourceWidth && rowAtY(p.y()) == row) {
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
            const int height = std::clamp((p.y() - top) / lanes, 6, 32767);
            viewport()->update();
            if (height != m_model.row(row).lineHeight) {
                m_model.setRowHeight(row, height);
                com::Args args{com::Variant::I4(row), com::Variant::I2(static_cast<std::int16_t>(height))};
                send(event::RowHeightChanged, args);
            }
        }
        break;
    case Gesture::PressUpperTier:
    case Gesture::PressLowerTier:
        if (p.y() >= 0 && p.y() < hh && p.x() >= kResourceWidth && (p.y() < hh / 2) == (g == Gesture::PressUpperTier))
            sendTierEvent(g == Gesture::PressUpperTier, p);
        break;
    case Gesture::PressSwitch:
        if (switchRect().contains(p)) {
            com::Args args{com::Variant::I2(0)};
            send(event::ToggleDisplayMode, args);
        }
        break;
    default: break;
    }
}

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
        if (p.x() >= kResourceWidth)
            m_gesture = p.y() < hh / 2 ? Gesture::PressUpperTier : Gesture::PressLowerTier;
        else if (switchRect().contains(p))
            m_gesture = Gesture::PressSwitch;
        return;
    }
    m_gesture = Gesture::AfterDouble;
    if (p.x() >= kResourceWidth) {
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
    QAbstractScrollArea::keyPressEvent(e);
}

void SchedWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu is the parent's; from the keyboard it learns the point first.
    static const QEvent* handled = nullptr;
    if (e->reason() == QContextMenuEvent::Keyboard && handled != e) {
        handled = e;
        QPoint at(kResourceWidth / 2, headerHeight() + 2);
        const QRectF block = blockRect(m_selectedBlock);
        const QRectF row = rowRect(m_selectedRow);
        if (block.isValid() && viewport()->rect().contains(block.center().toPoint()))
            at = block.center().toPoint();
        else if (row.isValid())
            at = row.center().toPoint();
        com::Args args{com::Variant::I2(0), com::Variant::I2(0), com::Variant::I4(at.x()), com::Variant::I4(at.y())};
        send(event::MouseDown, args);
    }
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
            tip = Qs(m_model.barOf(b).text.empty() ? b.user[0] : m_model.barOf(b).text) + '\n' +
                  QString::fromStdString(FormatDateTime(b.begin) + " \u2013 " + FormatDateTime(b.end));
        } else if (p.x() < kResourceWidth) {
            const int r = rowAtY(p.y());
            if (r >= 0)
                tip = Qs(m_model.row(r).name) + QStringLiteral(" (") + Qs(m_model.row(r).key) + ')';
        }
        if (tip.trimmed().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace sched
