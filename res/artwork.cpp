/*
 * Paints the program's bitmaps, icons and toolbar buttons with QPainter when they are asked for,
 * so no image data is read. LoadBitmapResource, LoadIconResource and ToolBarButtonIcon are the
 * entry points: each maps a numeric id to a painting helper in the unnamed namespace and returns
 * the result by value. Nothing is cached, so every call paints again, and the helpers share only
 * the constant colours and the button scale. QPixmap needs a running QGuiApplication, so none of
 * the entry points may be called before it exists. An unknown id gives a null pixmap, an icon
 * without pictures or a fully transparent button, depending on the entry point.
 */
#include "res/artwork.h"

#include "res/resource.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dorvane {
namespace {

// Only PaintButton passes this to Canvas: a 17 by 17 button becomes 34 by 34 pixels. The pictures
// that are painted once per size pass 1.0.
constexpr qreal kIconScale = 2.0;  // toolbar and icon pictures are drawn at twice their size

const QColor kInk(0x20, 0x2a, 0x38);
const QColor kBlue(0x1f, 0x5f, 0xa8);
const QColor kLightBlue(0x5d, 0x9c, 0xe0);
const QColor kOrange(0xf0, 0x8a, 0x24);
const QColor kGreen(0x3f, 0xa6, 0x3c);
const QColor kYellow(0xf2, 0xc8, 0x2f);
const QColor kRed(0xd6, 0x3b, 0x30);

// The width and height are in drawing units and the pixmap holds scale times as many pixels. Code
// that paints on the result keeps using the unscaled coordinates.
QPixmap Canvas(int w, int h, qreal scale, const QColor& fill = Qt::transparent)
{
    QPixmap pixmap(qRound(w * scale), qRound(h * scale));
    // Has to be set before a painter opens on the pixmap, since the painter takes its coordinate
    // scale from this ratio.
    pixmap.setDevicePixelRatio(scale);
    // A new QPixmap has undefined content, so even the transparent case needs the fill.
    pixmap.fill(fill);
    return pixmap;
}

// A plain bar of the legend: one black pixel round the colour.
QPixmap LegendBar(const QColor& color)
{
    QPixmap pixmap(25, 10);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    // The black fill shows through as the frame: 23 by 8 from (1, 1) leaves one pixel free on each
    // side of 25 by 10.
    p.fillRect(1, 1, 23, 8, color);
    return pixmap;
}

// A marker of the legend: black on light grey, 10 by 10.
QPixmap LegendMarker(UINT id)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // An id without a case leaves the polygon empty, and only the grey square is returned.
    // LoadBitmapResource passes just the five ids handled here.
    QPolygon shape;
    switch (id) {
    case IDB_MARKER_LEFT: shape << QPoint(1, 5) << QPoint(8, 1) << QPoint(8, 9); break;
    case IDB_MARKER_RIGHT: shape << QPoint(8, 5) << QPoint(1, 1) << QPoint(1, 9); break;
    case IDB_MARKER_NOTCHED:
        shape << QPoint(2, 1) << QPoint(5, 3) << QPoint(8, 1) << QPoint(8, 9) << QPoint(5, 7) << QPoint(2, 9);
        break;
    case IDB_MARKER_TRIANGLE: shape << QPoint(5, 1) << QPoint(9, 8) << QPoint(1, 8); break;
    case IDB_MARKER_POINTED:
        shape << QPoint(5, 1) << QPoint(8, 4) << QPoint(8, 9) << QPoint(2, 9) << QPoint(2, 4);
        break;
    default: break;
    }
    p.drawPolygon(shape);
    return pixmap;
}

// A sample of a hatch pattern: black lines on white in a black frame, 28 by
// 14, as the board draws the blocks of that pattern.
QPixmap HatchSample(UINT id)
{
    // With an id that has no case the style stays NoBrush, and the second fill below paints
    // nothing, which leaves a plain white sample.
    Qt::BrushStyle style = Qt::NoBrush;
    switch (id) {
    case IDB_HATCH_HORIZONTAL: style = Qt::HorPattern; break;
    case IDB_HATCH_VERTICAL: style = Qt::VerPattern; break;
    case IDB_HATCH_UPWARDS: style = Qt::BDiagPattern; break;
    case IDB_HATCH_DOWNWARDS: style = Qt::FDiagPattern; break;
    case IDB_HATCH_CROSS: style = Qt::CrossPattern; break;
    case IDB_HATCH_DIAGONAL_CROSS: style = Qt::DiagCrossPattern; break;
    default: break;
    }
    QPixmap pixmap(28, 14);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.fillRect(1, 1, 26, 12, Qt::white);
    // A pattern brush paints only its lines and leaves the gaps as they are, so the white fill has
    // to come first or the lines would be lost on the black frame colour.
    p.fillRect(1, 1, 26, 12, QBrush(Qt::black, style));
    return pixmap;
}

// A priority icon of the priority list: a round dot with a darker rim.
QPixmap PriorityDot(const QColor& color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(160), size / 8.0));
    p.setBrush(color);
    // Half of the rim's width lies outside the ellipse, so the inset is that half plus 0.5 pixel
    // for the soft edge. At size 32 the rim is 4 wide and the inset 2.5, which keeps the outer
    // edge half a pixel inside the pixmap.
    const qreal inset = size / 16.0 + 0.5;
    p.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return pixmap;
}

// The row icon of the release lists, 19 by 16: a work sheet with a green
// tick, on the mask colour (red 250) where the icon is transparent.
QPixmap ReleaseRowPicture()
{
    QPixmap pixmap(19, 16);
    // Antialiasing stays off in this picture: edge pixels blended with the mask colour would no
    // longer equal it and would not count as transparent.
    pixmap.fill(QColor(250, 0, 0));
    QPainter p(&pixmap);
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 10, 13);
    p.setPen(kLightBlue);
    // Three text lines, at y = 4, 7 and 10.
    for (int y = 4; y <= 10; y += 3)
        p.drawLine(4, y, 10, y);
    p.setPen(QPen(kGreen, 2));
    p.drawLine(10, 10, 13, 13);
    p.drawLine(13, 13, 17, 6);
    return pixmap;
}

// Three bars on a board: the motif of the program's pictures.
void DrawBoardMotif(QPainter& p, const QRectF& area, qreal radius)
{
    // The area is split into three equal rows, and each bar takes 62 percent of its row, centred,
    // so 19 percent stays free above and below. Only the brush is set here; the caller must switch
    // the pen off first, or the bars get an outline.
    const qreal rowHeight = area.height() / 3.0;
    const qreal barHeight = rowHeight * 0.62;
    struct Bar {
        qreal from;
        qreal to;
        QColor color;
    };
    // Start and end are fractions of the area's width: in an area 100 wide the first bar runs from
    // 5 to 55.
    const Bar bars[] = {{0.05, 0.55, kOrange}, {0.30, 0.95, kGreen}, {0.15, 0.70, kYellow}};
    for (int i = 0; i < 3; ++i) {
        const qreal y = area.top() + i * rowHeight + (rowHeight - barHeight) / 2;
        const QRectF bar(area.left() + bars[i].from * area.width(), y, (bars[i].to - bars[i].from) * area.width(),
                         barHeight);
        p.setBrush(bars[i].color);
        p.drawRoundedRect(bar, radius, radius);
    }
}

// Every position is a fraction of the size, so one routine serves the icon sizes and the 72 pixel
// picture on the splash screen.
QPixmap ApplicationPicture(int size)
{
    QPixmap pixmap = Canvas(size, size, 1.0);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient background(0, 0, 0, s);
    background.setColorAt(0, kLightBlue);
    background.setColorAt(1, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    // The time grid.
    p.setPen(QPen(QColor(255, 255, 255, 70), qMax(1.0, s / 48)));
    // The grid lines fall at 0.32, 0.50 and 0.68 of the width. They are painted before the bars so
    // that the bars cover them.
    for (int i = 1; i < 4; ++i) {
        const qreal x = s * (0.14 + i * 0.18);
        p.drawLine(QPointF(x, s * 0.2), QPointF(x, s * 0.82));
    }
    // Without this the bars would be outlined with the translucent grid pen.
    p.setPen(Qt::NoPen);
    DrawBoardMotif(p, QRectF(s * 0.14, s * 0.2, s * 0.72, s * 0.62), s * 0.05);
    return pixmap;
}

// A white sheet whose upper right corner is cut off diagonally, with the same three bars as the
// application picture in its lower part. Like that one it is laid out in fractions of the size.
QPixmap DocumentPicture(int size)
{
    QPixmap pixmap = Canvas(size, size, 1.0);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath page;
    page.moveTo(s * 0.18, s * 0.06);
    page.lineTo(s * 0.64, s * 0.06);
    page.lineTo(s * 0.84, s * 0.26);
    page.lineTo(s * 0.84, s * 0.94);
    page.lineTo(s * 0.18, s * 0.94);
    page.closeSubpath();
    // The outline grows with the picture, 4 pixels at size 128, but never gets thinner than one
    // pixel, which is reached at size 32 and below.
    p.setPen(QPen(kInk, qMax(1.0, s / 32)));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(Qt::NoPen);
    DrawBoardMotif(p, QRectF(s * 0.26, s * 0.38, s * 0.5, s * 0.44), s * 0.03);
    return pixmap;
}

// Painted in layers from back to front: background, grid, bars, time mark, then icon and texts.
// The size is fixed at 520 by 317 pixels, and the margins of 36 are repeated as numbers in the
// board, the icon and the version text, so they have to be changed together.
QPixmap SplashPicture()
{
    const int w = 520;
    const int h = 317;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, QColor(0x17, 0x3d, 0x6e));
    background.setColorAt(1, QColor(0x0c, 0x1f, 0x3a));
    // Covers the whole pixmap, which is why no separate fill is needed after its construction.
    p.fillRect(0, 0, w, h, background);

    // A board in the lower half: a time grid with bars in the status colours.
    const QRectF board(36, 150, w - 72, 120);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Thirteen lines bound twelve columns of 448 / 12, about 37.3 pixels each.
    for (int i = 0; i <= 12; ++i) {
        const qreal x = board.left() + i * board.width() / 12;
        p.drawLine(QPointF(x, board.top()), QPointF(x, board.bottom()));
    }
    // Five lines bound four rows of 30 pixels, the same height the bars use below.
    for (int i = 0; i <= 4; ++i) {
        const qreal y = board.top() + i * board.height() / 4;
        p.drawLine(QPointF(board.left(), y), QPointF(board.right(), y));
    }
    struct Bar {
        int row;
        qreal from;
        qreal to;
        QColor color;
    };
    // Each entry holds the row from 0 to 3 and the start and end as fractions of the board's
    // width. Bars that share a row must not overlap, or the later one covers the earlier.
    const Bar bars[] = {{0, 0.04, 0.30, QColor(0x00, 0x80, 0xc0)},
                        {0, 0.38, 0.62, QColor(0xf9, 0xbf, 0x86)},
                        {1, 0.12, 0.46, kGreen},
                        {1, 0.55, 0.90, QColor(0xb5, 0xa7, 0x57)},
                        {2, 0.02, 0.20, QColor(0xff, 0x80, 0x80)},
                        {2, 0.28, 0.74, kOrange},
                        {3, 0.50, 0.96, QColor(0x58, 0x67, 0x72)},
                        {3, 0.08, 0.40, kYellow}};
    p.setPen(Qt::NoPen);
    const qreal rowHeight = board.height() / 4;
    for (const Bar& bar : bars) {
        // Six pixels stay free above and below, so a bar is 18 high in its row of 30. The entry
        // for row 1 from 0.12 to 0.46 starts at x = 36 + 53.76 = 89.76, y = 186, and is 152.32
        // wide.
        const QRectF r(board.left() + bar.from * board.width(), board.top() + bar.row * rowHeight + 6,
                       (bar.to - bar.from) * board.width(), rowHeight - 12);
        p.setBrush(bar.color);
        p.drawRoundedRect(r, 4, 4);
    }
    // The current-time mark.
    p.setPen(QPen(kRed, 2));
    // At 0.52 of the width x is 268.96. Painted after the bars, the mark runs across those it
    // meets and sticks out six pixels at both ends of the board.
    const qreal now = board.left() + 0.52 * board.width();
    p.drawLine(QPointF(now, board.top() - 6), QPointF(now, board.bottom() + 6));

    // Icon and name.
    p.drawPixmap(36, 36, ApplicationPicture(72));
    // The three fonts are derived from one another through the painter, so the subtitle has to
    // switch bold off again, and the small font inherits that. Sizes are in points, so the height
    // in pixels depends on the resolution of the pixmap.
    QFont title = p.font();
    title.setPointSizeF(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(124, 30, w - 160, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dorvane"));
    QFont subtitle = p.font();
    subtitle.setPointSizeF(12);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.setPen(QColor(0xd6, 0xe4, 0xf5));
    p.drawText(QRectF(126, 82, w - 160, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Service planning board"));
    QFont small = p.font();
    small.setPointSizeF(8.5);
    p.setFont(small);
    p.setPen(QColor(0xa9, 0xbf, 0xdb));
    p.drawText(QRectF(36, h - 36, w - 72, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version 1.10.06.0019"));
    return pixmap;
}

// ---------------------------------------------------------------------------
// Toolbar buttons, 17 by 17

void DrawPage(QPainter& p, const QColor& fill)
{
    // The half coordinates put a pen one unit wide exactly between whole units, so the outline
    // stays sharp at the doubled scale.
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 15.5);
    page.lineTo(3.5, 15.5);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawPath(page);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// Paints an open ring with an arrow head inside the given box. It leaves the pen off and the brush
// in the arrow's colour, so a caller that goes on painting must set both again.
void DrawCircularArrow(QPainter& p, const QRectF& box, const QColor& color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
    // starts at 40 degrees and spans 280, which leaves a gap of 80 degrees on the right.
    p.drawArc(box, 40 * 16, 280 * 16);
    // The head at the start of the arc.
    const QPointF tip(box.center().x() + box.width() / 2 * 0.77, box.center().y() - box.height() / 2 * 0.64);
    // The factors 0.77 and 0.64 are the cosine and sine of 40 degrees, the start of the arc; y is
    // subtracted because it grows downwards. For the box (3, 3, 11, 11) the point is about (12.7,
    // 5.0).
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF head;
    // The offsets are fixed units and do not follow the box, so the small arrow on the service
    // centre button has a head as large as the reload button's.
    head << tip + QPointF(2.6, -2.4) << tip + QPointF(2.4, 2.6) << tip + QPointF(-2.2, 0.4);
    p.drawPolygon(head);
}

// Shared by the six time unit buttons, which differ only in the letter and in the colour of the
// strip at the top of the sheet.
void DrawCalendarLetter(QPainter& p, const QString& letter, const QColor& color)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 2.5, 14, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(QRectF(2, 3, 13, 3.5));
    QFont font = p.font();
    // A pixel size counts in the painter's units, so the letter fits its box of 9.5 whatever the
    // screen resolution, and the pixmap's scale doubles it with the rest.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(1.5, 6, 14, 9.5), Qt::AlignCenter, letter);
}

// Coordinates in all cases are units of the 17 by 17 button. A command without a case still
// returns an icon, holding a fully transparent picture, so a check for a null icon does not reveal
// it.
QIcon PaintButton(UINT command)
{
    QPixmap pixmap = Canvas(17, 17, kIconScale);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (command) {
    case ID_FILE_NEW:
        DrawPage(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawRoundedRect(QRectF(5.5, 8, 6, 2), 0.8, 0.8);
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(6.5, 11.5, 5, 2), 0.8, 0.8);
        break;
    case ID_WINDOW_SET_DEFAULTS: {
        // A disk: the setting goes to the ERP.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2.5, 2.5, 12, 12), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 2.5, 7, 4.5));
        p.setBrush(QColor(0xdd, 0xe6, 0xf0));
        p.drawRect(QRectF(4.5, 9.5, 8, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(9.5, 3.3, 1.6, 3));
        break;
    }
    case ID_FILE_PRINT:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        // Back to front: the sheet behind, the grey body, then the printed sheet, which covers the
        // lower part of the body from y = 10.5.
        p.drawRect(QRectF(4.5, 1.5, 8, 5));
        p.setBrush(QColor(0x9a, 0xa5, 0xb1));
        p.drawRoundedRect(QRectF(1.5, 6.5, 14, 6), 1.2, 1.2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 8, 5));
        p.setPen(QPen(kInk, 0.8));
        p.drawLine(QPointF(6, 12.5), QPointF(11, 12.5));
        p.drawLine(QPointF(6, 14), QPointF(10, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(13.2, 8.6), 0.9, 0.9);
        break;
    case ID_BUTTON_RELOAD: DrawCircularArrow(p, QRectF(3, 3, 11, 11), kGreen); break;
    case ID_BUTTON_RELOAD_SERVICE_CENTERS: {
        // A service centre (a small building) with the reload arrow.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xe8, 0xd9, 0xb5));
        QPolygonF house;
        house << QPointF(1.5, 8) << QPointF(6, 3.5) << QPointF(10.5, 8) << QPointF(10.5, 15.5) << QPointF(1.5, 15.5);
        p.drawPolygon(house);
        p.setBrush(kBlue);
        p.drawRect(QRectF(4.5, 10.5, 3, 5));
        // Painted last, because its box overlaps the right side of the roof.
        DrawCircularArrow(p, QRectF(9, 2, 7, 7), kGreen);
        break;
    }
    case ID_BUTTON_HOUR: DrawCalendarLetter(p, QStringLiteral("H"), kRed); break;
    case ID_BUTTON_DAY: DrawCalendarLetter(p, QStringLiteral("D"), kOrange); break;
    case ID_BUTTON_WEEK: DrawCalendarLetter(p, QStringLiteral("W"), kYellow); break;
    case ID_BUTTON_MONTH: DrawCalendarLetter(p, QStringLiteral("M"), kGreen); break;
    case ID_BUTTON_QUARTER: DrawCalendarLetter(p, QStringLiteral("Q"), kLightBlue); break;
    case ID_BUTTON_YEAR: DrawCalendarLetter(p, QStringLiteral("Y"), kBlue); break;
    case ID_APP_ABOUT: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1.5, 1.5, 14, 14));
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        font.setFamily(QStringLiteral("serif"));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 1.5, 14, 14), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    case ID_CONTEXT_HELP: {
        // The pointer with a question mark.
        QPolygonF arrow;
        arrow << QPointF(1.5, 1.5) << QPointF(1.5, 12) << QPointF(4, 9.5) << QPointF(6, 14) << QPointF(7.8, 13.2)
              << QPointF(5.8, 8.8) << QPointF(9, 8.8);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kBlue);
        p.drawText(QRectF(8, 0, 9, 14), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    default: break;
    }
    // Closes the painter before the icon copies the pixmap, which must not still be open for
    // painting at that point.
    p.end();
    return QIcon(pixmap);
}

}  // namespace

// Only the ids of plain bitmaps belong here; priority, application and document pictures come from
// LoadIconResource. Callers must expect a null pixmap for any other id.
QPixmap LoadBitmapResource(UINT nID)
{
    switch (nID) {
    case IDB_SPLASH: return SplashPicture();
    case IDB_BAR_RED: return LegendBar(QColor(255, 0, 0));
    case IDB_BAR_YELLOW: return LegendBar(QColor(255, 255, 0));
    case IDB_BAR_GREEN: return LegendBar(QColor(0, 255, 0));
    case IDB_MARKER_RIGHT:
    case IDB_MARKER_LEFT:
    case IDB_MARKER_NOTCHED:
    case IDB_MARKER_TRIANGLE:
    case IDB_MARKER_POINTED: return LegendMarker(nID);
    case IDB_HATCH_HORIZONTAL:
    case IDB_HATCH_VERTICAL:
    case IDB_HATCH_UPWARDS:
    case IDB_HATCH_DOWNWARDS:
    case IDB_HATCH_CROSS:
    case IDB_HATCH_DIAGONAL_CROSS: return HatchSample(nID);
    case IDB_RELEASE_ROW: return ReleaseRowPicture();
    default: return {};
    }
}

// Paints each size separately instead of scaling one picture, so pen widths suit the size. An id
// that is not handled returns an icon without any pictures.
QIcon LoadIconResource(UINT nID)
{
    QIcon icon;
    // Green is also what any unrelated id gets here; the condition below makes sure the colour is
    // used for the three priority ids only.
    const QColor priority = nID == IDI_PRIORITY_RED      ? QColor(255, 0, 0)
                            : nID == IDI_PRIORITY_YELLOW ? QColor(255, 255, 0)
                                                         : QColor(0, 255, 0);
    if (nID == IDI_PRIORITY_RED || nID == IDI_PRIORITY_YELLOW || nID == IDI_PRIORITY_GREEN) {
        for (int size : {8, 16, 32}) {
            icon.addPixmap(PriorityDot(priority, size));
        }
        return icon;
    }
    // For an id that matches neither branch the loop adds nothing, and the icon stays null.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        if (nID == IDR_MAINFRAME) {
            icon.addPixmap(ApplicationPicture(size));
        } else if (nID == IDR_PLANTYPE) {
            icon.addPixmap(DocumentPicture(size));
        }
    }
    return icon;
}

QIcon ToolBarButtonIcon(UINT nCommand)
{
    return PaintButton(nCommand);
}

}  // namespace dorvane
