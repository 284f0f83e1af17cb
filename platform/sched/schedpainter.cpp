#include "platform/sched/schedpainter.h"

#include "platform/sched/schedwidget.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sched {

namespace {

QColor Qc(ColorRef c)
{
    // Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. The top byte is
    // ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int Luminance(const QColor& c)
{
    // Perceived brightness from 0 to 255, with weights that add up to 1000: pure green gives 149,
    // pure blue 29. The callers compare it with 90 and 130 to choose light or dark ink.
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

QColor Blend(const QColor& a, const QColor& b, double t)
{
    // Linear mix per channel: t = 0 gives a, t = 1 gives b. With white and 0.72, as used for
    // marked blocks, a black channel rises to about 184. Alpha is not carried over.
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

Qt::BrushStyle HatchBrush(int hatch)
{
    switch (hatch) {
    case HatchHorizontal: return Qt::HorPattern;
    case HatchVertical: return Qt::VerPattern;
    // In Qt the backward diagonal is the one that rises to the right, so it is the match for
    // "upwards", and the forward one falls.
    case HatchUpwards: return Qt::BDiagPattern;
    case HatchDownwards: return Qt::FDiagPattern;
    case HatchCross: return Qt::CrossPattern;
    case HatchDiagonalCross: return Qt::DiagCrossPattern;
    // Unknown values end here too, and drawBlock then lays nothing over the bar colour.
    default: return Qt::NoBrush;
    }
}

// An elided label that keeps fewer than three characters says nothing.
bool Readable(const QString& elided)
{
    // The size includes the ellipsis: two letters and the dots make 3 and are refused, three
    // letters make 4 and pass. A short text that fitted whole does not end in dots and passes at
    // any length.
    return !elided.isEmpty() && (elided.size() >= 4 || !elided.endsWith(QChar(0x2026)));
}

// A cell of a tier can be thousands of units wide only in absurd ranges;
// this bounds the work of one tier.
constexpr int kMaxCells = 20000;

// Each marker kind: its colour, and its outline on the grid of the
// Legend's symbols (1 to 9 across and down), so that the board and the
// Legend show the same shapes.
struct MarkerShape {
    int style;
    QRgb color;
    int count;
    double points[6][2];
};

const MarkerShape kMarkerShapes[] = {
    // appointment start: points left, out of the block's start
    {MarkerLeftPointing, 0x005AFF, 3, {{1, 5}, {8, 1}, {8, 9}}},
    // appointment end: points right, out of the block's end
    {MarkerRightPointing, 0x00AA96, 3, {{8, 5}, {1, 1}, {1, 9}}},
    // blocked: notched at top and bottom
    {MarkerBlocked, 0xB40000, 6, {{2, 1}, {5, 3.5}, {8, 1}, {8, 9}, {5, 6.5}, {2, 9}}},
    // interrupted: an upward triangle
    {MarkerInterrupted, 0xFF9900, 3, {{5, 1}, {9, 8}, {1, 8}}},
    // interrupted with an appointment: an upward pointed marker
    {MarkerInterruptedAppointment, 0xC800C8, 5, {{5, 1}, {8, 4}, {8, 9}, {2, 9}, {2, 4}}},
};

const MarkerShape* MarkerShapeOf(int style)
{
    for (const MarkerShape& s : kMarkerShapes) {
        if (s.style == style)
            return &s;
    }
    return nullptr;
}

bool IsMarker(int style)
{
    return MarkerShapeOf(style) != nullptr;
}

QFont KeyFont()
{
    return PixelFont("Arial", 75, false, false);
}

// The row's font, no taller than its line leaves room for.
QFont RowFont(const Row& row, double lineHeight)
{
    QFont font = PixelFont(row.fontName, row.fontSize, row.bold, row.italic);
    font.setPixelSize(std::min(font.pixelSize(), static_cast<int>(lineHeight) - 2));
    return font;
}

}  // namespace

QString ToQString(const std::string& s)
{
    // The length is passed along, so the conversion does not stop at an embedded zero byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Fonts are sized in pixels so that the same drawing serves the screen and
// a printer whose painter is scaled to 96 pixels per inch.
QFont PixelFont(const std::string& family, int tenthsOfPoint, bool bold, bool italic)
{
    QFont f(ToQString(family));
    // 90 tenths are 9 points, and 9 * 96 / 72 gives 12 pixels. The floor of 6 also keeps zero or
    // negative sizes away from setPixelSize, which needs a positive value.
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(tenthsOfPoint / 10.0 * 96.0 / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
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

QStringList TierLabels(LocalSeconds start, int unit, int format, const QLocale& loc, bool withYear)
{
    const QDate d = ToQDate(start);
    const bool full = format != 0;
    if (withYear) {
        switch (unit) {
        case UnitYear: return {QString::number(d.year())};
        case UnitQuarter: {
            const QString q = QStringLiteral("Q%1 ").arg((d.month() - 1) / 3 + 1);
            return {q + QString::number(d.year()), q + loc.toString(d, QStringLiteral("yy"))};
        }
        case UnitMonth:
            return {loc.toString(d, QStringLiteral("MMMM yyyy")), loc.toString(d, QStringLiteral("MMM yyyy")),
                    loc.toString(d, QStringLiteral("MMM yy")), loc.toString(d, QStringLiteral("M/yy"))};
        case UnitWeek: {
            int weekYear = 0;
            const int week = d.addDays(3).weekNumber(&weekYear);
            const QDate last = d.addDays(6);
            const QString w = QString::number(week);
            const QString range = d.year() == last.year()
                                      ? loc.toString(d, QStringLiteral("d MMM")) + QStringLiteral(" \u2013 ") +
                                            loc.toString(last, QStringLiteral("d MMM yyyy"))
                                      : loc.toString(d, QStringLiteral("d MMM yyyy")) + QStringLiteral(" \u2013 ") +
                                            loc.toString(last, QStringLiteral("d MMM yyyy"));
            const QString y = QString::number(weekYear);
            return {QStringLiteral("Week ") + w + QStringLiteral(", ") + range,
                    QStringLiteral("Week ") + w + QStringLiteral(", ") + y, QStringLiteral("W") + w + ' ' + y,
                    QStringLiteral("W") + w + QStringLiteral("/") + y.right(2)};
        }
        case UnitHour: {
            const Civil c = CivilFromSeconds(start);
            return {loc.toString(d, QStringLiteral("d MMM yyyy")) + ' ' +
                        loc.toString(QTime(c.hour, 0), QLocale::ShortFormat),
                    loc.toString(d, QLocale::ShortFormat)};
        }
        case UnitDay:
        default:
            return {loc.toString(d, QLocale::LongFormat), loc.toString(d, QStringLiteral("ddd d MMM yyyy")),
                    loc.toString(d, QStringLiteral("d MMM yyyy")), loc.toString(d, QLocale::ShortFormat)};
        }
    }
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

double QuickMetrics::width(const QString& text)
{
    // Adds up single advances from the table, which is cheaper than a text layout but leaves out
    // kerning. The first character the table does not cover discards the sum and has the font
    // measure the whole text.
    double w = 0;
    for (const QChar c : text) {
        const double a = advance(c);
        if (a < 0)
            return m_fm.horizontalAdvance(text);
        w += a;
    }
    return w;
}

QString QuickMetrics::elided(const QString& text, double room)
{
    // One pixel of room is kept back for kerning, which the table ignores.
    if (width(text) <= room - 1)
        return text;
    const QChar dots(0x2026);
    // The dots are counted from the start, so whatever prefix is returned still has room for them.
    // With room 50, dots 10 wide and seven letters of 8, the text needs 56; four letters bring w
    // to 42, a fifth would make 50, more than 49, so four letters and the dots come back.
    double w = m_fm.horizontalAdvance(dots);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double a = advance(text[i]);
        if (a < 0)
            return m_fm.elidedText(text, Qt::ElideRight, room);
        if (w + a > room - 1)
            return text.left(i) + dots;
        w += a;
    }
    // An empty text with less than one pixel of room arrives here and is returned as it is.
    return text;
}

double QuickMetrics::advance(QChar c)
{
    const char16_t u = c.unicode();
    // A negative result tells width() and elided() to hand the whole text to Qt.
    if (u >= m_advance.size())
        return -1;
    // A negative entry has not been measured yet; each character is measured once per table and
    // then reused.
    if (m_advance[u] < 0)
        m_advance[u] = m_fm.horizontalAdvance(c);
    return m_advance[u];
}

Renderer::Renderer(const SchedWidget& w, const Frame& f) : m_w(w), m_m(w.m_model), m_f(f) {}

// The block must stand in an existing row, because b.row indexes both the rows and the layout
// unchecked. The lane from the model moves the bar down by whole lane heights.
QRectF Renderer::blockRect(int k) const
{
    const Block& b = m_m.block(k);
    const Row& row = m_m.row(b.row);
    const Bar& bar = m_m.barOf(b);
    const double lh = row.lineHeight;
    const double laneTop = m_f.yOrigin + m_w.m_layout.rowTop[b.row] + m_m.laneOf(k) * lh;
    // One pixel of the lane stays free, so that a bar of full height does not cover the line at
    // the bottom of its row.
    const double usable = lh - 1;
    const int topPct = std::clamp(bar.topPercent, 0, 100);
    double top = laneTop + std::round(usable * topPct / 100.0);
    double h = std::round(usable * std::clamp(bar.heightPercent, 1, 100) / 100.0);
    // A bar that starts at the very top is moved down without moving its lower edge. With a lane
    // of 20 and the default 75 percent, usable is 19 and h is round(14.25) = 14; the bar then runs
    // from 2 to 14 and is 12 high.
    if (topPct == 0 && h > 8) {
        top += 2;
        h -= 2;
    }
    const double x1 = m_f.x(b.begin);
    // last() is never before begin, so a block with its end missing or too early still gets a bar,
    // at least 3 pixels wide, that can be seen.
    const double x2 = std::max(m_f.x(b.last()), x1 + 3);
    return QRectF(x1, top, x2 - x1, std::max(h, 2.0));
}

void Renderer::paint(QPainter& p)
{
    paintBarArea(p);
    paintResourceColumn(p);
    paintHeader(p);
}

void Renderer::paintBarArea(QPainter& p)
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
        // Markers over every block of the row, so that no neighbour hides them.
        for (int k : order) {
            if (!m_m.isMarked(k))
                drawMarkers(p, m_m.barOf(m_m.block(k)), blockRect(k));
        }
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

double Renderer::rowsEnd() const
{
    const auto& top = m_w.m_layout.rowTop;
    // endRow is one past the last painted row, so its top is that row's bottom. With endRow 0 the
    // table is not read and the rows end where they begin.
    return m_f.yOrigin + (m_f.endRow > 0 ? top[m_f.endRow] : 0);
}

void Renderer::gridLines(QPainter& p, int unit, const QColor& color, const QRectF& area)
{
    // Below 3 pixels per cell the lines would run together into a solid tone, so they are left
    // out. The nominal length serves for this test alone; the loop steps by NextUnit, since months
    // differ in length.
    const double cell = NominalUnitSeconds(unit) * m_f.pps;
    if (cell < 3)
        return;
    p.setPen(color);
    const LocalSeconds t1 = m_f.t1();
    int n = 0;
    for (LocalSeconds c = UnitStart(m_f.t0(), unit, m_m.firstDayOfWeek()); c < t1 && n < kMaxCells;
         c = NextUnit(c, unit), ++n) {
        // Centres the line on a pixel. paintTier rounds its separators the same way, which keeps
        // header and grid lines aligned.
        const double x = std::floor(m_f.x(c)) + 0.5;
        p.drawLine(QLineF(x, area.top(), x, area.bottom()));
    }
}

void Renderer::drawBlock(QPainter& p, int k, const QRectF& r, bool ghost)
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
    double startW = 0, endW = 0;
    markersInside(bar, r, startW, endW);
    QColor text = bar.labelColor != 0 ? Qc(bar.labelColor) : (Luminance(color) < 130 ? Qt::white : Qt::black);
    drawLabel(p, k, b, bar, r.adjusted(startW, 0, -endW, 0), text);
    if (m_f.screen && k == m_w.m_selectedBlock) {
        p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
    }
}

void Renderer::drawLabel(QPainter& p, int k, const Block& b, const Bar& bar, const QRectF& r, const QColor& color)
{
    if (!bar.showLabel || r.width() < 14)
        return;
    // The bar's text goes first; a block shows its own first user text when the bar has none.
    const std::string& text = bar.text.empty() ? b.user[0] : bar.text;
    if (text.empty())
        return;
    // The font shrinks to the bar: 90 tenths ask for 12 pixels, but a bar 12 high allows 11. Under
    // 7 pixels the label is dropped.
    const int px = std::min<int>(static_cast<int>(std::lround(bar.fontSize / 10.0 * 96.0 / 72.0)),
                                 static_cast<int>(r.height()) - 1);
    if (px < 7)
        return;
    // Font and metrics are kept from one label to the next, since neighbouring blocks often share
    // them. The four remembered values must cover everything the font is built from, and m_metrics
    // must change with it, or labels would be measured in the wrong font. The size given to
    // PixelFont is replaced by px at once.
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
        // The entry is compared with what it was made from, so a changed text, bar or zoom
        // rebuilds it without being announced. Width is held in whole pixels, so a smaller
        // difference within the same pixel count causes no new layout. An unreadable label is
        // remembered as empty and not measured again.
        if (c.width != width || c.source != text || c.font != m_font) {
            c.source = text;
            c.width = width;
            c.font = m_font;
            const QString elided = m_metrics->elided(ToQString(text), width);
            c.empty = !Readable(elided);
            // Without this QStaticText may take a label containing tags for rich text.
            c.text.setTextFormat(Qt::PlainText);
            c.text.setText(elided);
            c.text.prepare(QTransform(), m_font);
        }
        if (!c.empty)
            p.drawStaticText(QPointF(inner.left(), inner.center().y() - c.text.size().height() / 2), c.text);
        return;
    }
    // Outside the screen the exact width is used and the widget's cache stays untouched.
    const QString elided = m_metrics->elided(ToQString(text), inner.width());
    if (!Readable(elided))
        return;
    p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
}

double Renderer::markerSize(const Marker& m, const QRectF& r)
{
    return std::clamp(std::round(r.height() * std::clamp(m.sizePercent, 10, 200) / 100.0), 9.0, r.height() + 4);
}

bool Renderer::markersInside(const Bar& bar, const QRectF& r, double& startW, double& endW)
{
    startW = IsMarker(bar.start.style) ? markerSize(bar.start, r) + 2 : 0;
    endW = IsMarker(bar.end.style) ? markerSize(bar.end, r) + 2 : 0;
    if (r.width() >= startW + endW)
        return true;
    startW = endW = 0;
    return false;
}

void Renderer::drawMarkers(QPainter& p, const Bar& bar, const QRectF& r)
{
    double startW = 0, endW = 0;
    const bool inside = markersInside(bar, r, startW, endW);
    for (const bool atStart : {true, false}) {
        const Marker& m = atStart ? bar.start : bar.end;
        if (!IsMarker(m.style))
            continue;
        // Inside the block's ends when both fit, else just outside them:
        // a marker is never left out.
        const double s = markerSize(m, r);
        double x = 0;
        if (inside)
            x = atStart ? r.left() + 1 : r.right() - s - 1;
        else
            x = atStart ? r.left() - s : r.right();
        drawMarker(p, m, QRectF(x, r.center().y() - s / 2, s, s));
    }
}

void Renderer::drawMarker(QPainter& p, const Marker& m, const QRectF& box)
{
    const MarkerShape* shape = MarkerShapeOf(m.style);
    if (shape == nullptr)
        return;
    // The legend's shape, scaled to the box, in the kind's own colour,
    // outlined dark on a white halo so that it stands out on any bar.
    QPolygonF poly;
    for (int i = 0; i < shape->count; ++i)
        poly << QPointF(box.left() + (shape->points[i][0] - 1) / 8.0 * box.width(),
                        box.top() + (shape->points[i][1] - 1) / 8.0 * box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(poly);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(QColor(shape->color));
    p.drawPolygon(poly);
    p.restore();
}

void Renderer::paintDrag(QPainter& p)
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
        // The times stay readable at the edges, where a held block scrolls.
        if (box.right() > m_f.right - 2)
            box.moveRight(m_f.right - 2);
        if (box.left() < m_f.barLeft + 2)
            box.moveLeft(m_f.barLeft + 2);
        if (box.bottom() > m_f.rowsBottom - 2)
            box.moveBottom(to.top() - 3);
        p.fillRect(box, QColor(0xFF, 0xFF, 0xE1));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, tip);
    } else if (m_w.m_gesture == SchedWidget::Gesture::ResizeRow) {
        p.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 1, Qt::DashLine));
        p.drawLine(QLineF(m_f.barLeft, m_w.m_pointerPos.y() + 0.5, m_f.right, m_w.m_pointerPos.y() + 0.5));
    }
}

void Renderer::paintResourceColumn(QPainter& p)
{
    const QRectF col(0, m_f.rowsTop, m_f.barLeft, m_f.rowsBottom - m_f.rowsTop);
    p.save();
    p.setClipRect(col);
    p.fillRect(col, QColor(0xF4, 0xF4, 0xF4));
    const QFont keyFont = KeyFont();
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
        const QFont font = RowFont(row, lineH);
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

double Renderer::headingWidth(int r) const
{
    const Row& row = m_m.row(r);
    const auto& top = m_w.m_layout.rowTop;
    const double lineH = std::min<double>(row.lineHeight, top[r + 1] - top[r]);
    if (lineH < 8)
        return 0;
    const QString name = ToQString(row.name);
    const QString key = ToQString(row.key);
    double w = m_w.metricsOf(RowFont(row, lineH)).width(name);
    if (!key.isEmpty() && key != name)
        w += m_w.metricsOf(KeyFont()).width(key) + 8;
    // The text's room is the cell less 6 pixels each side (and one kept for
    // kerning).
    return std::ceil(w) + 13;
}

double Renderer::cornerWidth() const
{
    QuickMetrics& fm = m_w.metricsOf(PixelFont("Arial", 90, true, false));
    double w = 0;
    for (const QString& line : ToQString(m_m.columnHeading(1)).split('\n'))
        w = std::max(w, fm.width(line));
    // Inset 6 on the left, the lane switch and its margin on the right.
    return std::ceil(w) + 33;
}

void Renderer::layoutRowTexts(const Row& row, const QFont& font, const QFont& keyFont, double room, QString& name,
                              QString& key) const
{
    // This reference is still used after metricsOf has been called for the key font, so it relies
    // on that second lookup leaving it valid.
    QuickMetrics& fm = m_w.metricsOf(font);
    name = ToQString(row.name);
    key = ToQString(row.key);
    // A key equal to the name would only repeat it and counts as absent. The 8 pixels are the gap
    // between the two.
    const double keyW = key.isEmpty() || key == name ? 0 : m_w.metricsOf(keyFont).width(key) + 8;
    // The key gives way before the name is shortened: with a name of 70 and a key of 30, a room of
    // 108 shows both, while 107 shows the name alone.
    if (keyW > 0 && fm.width(name) + keyW <= room)
        return;
    key.clear();
    name = fm.elided(name, room);
}

void Renderer::paintHeader(QPainter& p)
{
    const TimeScale& ts = m_m.scale();
    const double top = m_f.headerTop;
    const double hh = m_f.headerHeight;
    // With an odd height the lower tier gets the extra pixel: 41 is split into 20 and 21.
    const double upperH = std::floor(hh / 2);
    p.save();
    p.setClipRect(QRectF(0, top, m_f.right, hh));

    // The corner: the resource column's heading, a line for each "\n".
    const QRectF corner(0, top, m_f.barLeft, hh);
    p.fillRect(corner, Qc(m_m.resourceHeaderColor()));
    QFont bold = PixelFont("Arial", 90, true, false);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(corner.adjusted(6, 2, -26, -2), Qt::AlignVCenter | Qt::AlignLeft, ToQString(m_m.columnHeading(1)));
    if (m_f.screen) {
        const QRectF sw = m_w.switchRect();
        // The filled look stands for the lanes mode; the three offset strokes are the same in both
        // modes.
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
    // Drawn after the tiers so that it also hides their labels and separators past the end of the
    // range.
    if (endX < m_f.right)
        p.fillRect(QRectF(endX, top, m_f.right - endX, hh), QColor(0xF4, 0xF4, 0xF4));
    if (ts.hasCurrent) {
        const double x = m_f.x(ts.current);
        // The clip takes in the corner as well, so a time scrolled out to the left has to be
        // refused here.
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

void Renderer::paintTier(QPainter& p, const Tier& tier, const QRectF& band, bool isUpper)
{
    QFont font = PixelFont("Arial", 80, isUpper, false);
    const QFontMetricsF fm(font);
    p.setFont(font);
    const QLocale loc;
    const bool withYear = isUpper && m_m.scale().lower.unit != UnitYear;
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
            cells.push_back(
                {x1, x2, x2 - x1 > 16 ? TierLabels(c, tier.unit, tier.format, loc, withYear) : QStringList()});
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
        if (lx >= band.left())  // a cell that began before the band has its line out of sight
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

}  // namespace sched
