// Painting of the scheduling control: one drawing of the board, on the
// screen's viewport or on a printed page, and the geometry of its blocks,
// which the widget's hit tests share.
#pragma once

#include "platform/sched/schedmodel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <string>

class QLocale;
class QPainter;

namespace sched {

class SchedWidget;

// Widths of Latin text from a table of character advances, so that fitting a
// short label into a block does not shape it; other text goes to Qt.
class QuickMetrics {
public:
    explicit QuickMetrics(const QFont& font) : m_fm(font) { m_advance.fill(-1); }

    double width(const QString& text);

    // The text, or as much of it as fits followed by an ellipsis.
    QString elided(const QString& text, double room);

private:
    double advance(QChar c);

    QFontMetricsF m_fm;
    std::array<double, 0x250> m_advance;
};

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
    Renderer(const SchedWidget& w, const Frame& f);
    QRectF blockRect(int k) const;
    void paint(QPainter& p);
    // The resource column's width that shows row r's heading whole, its key
    // beside it; and the width that shows the corner's heading whole.
    double headingWidth(int r) const;
    double cornerWidth() const;

private:
    void paintBarArea(QPainter& p);
    double rowsEnd() const;
    void gridLines(QPainter& p, int unit, const QColor& color, const QRectF& area);
    void drawBlock(QPainter& p, int k, const QRectF& r, bool ghost);
    void drawLabel(QPainter& p, int k, const Block& b, const Bar& bar, const QRectF& r, const QColor& color);

    // The side of a marker's square on block r.
    static double markerSize(const Marker& m, const QRectF& r);
    // True when the bar's markers fit inside r; the room each then takes.
    static bool markersInside(const Bar& bar, const QRectF& r, double& startW, double& endW);
    // The bar's markers at the ends of block r, inside when they fit, else outside.
    void drawMarkers(QPainter& p, const Bar& bar, const QRectF& r);
    void drawMarker(QPainter& p, const Marker& m, const QRectF& box);
    void paintDrag(QPainter& p);
    void paintResourceColumn(QPainter& p);

    // The row's name, elided to the room, and its key beside it when both fit.
    void layoutRowTexts(const Row& row, const QFont& font, const QFont& keyFont, double room, QString& name,
                        QString& key) const;
    void paintHeader(QPainter& p);
    void paintTier(QPainter& p, const Tier& tier, const QRectF& band, bool isUpper);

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

// A UTF-8 text of the model as Qt text.
QString ToQString(const std::string& s);

// Fonts are sized in pixels so that the same drawing serves the screen and
// a printer whose painter is scaled to 96 pixels per inch.
QFont PixelFont(const std::string& family, int tenthsOfPoint, bool bold, bool italic);

// The width in pixels of one cell of the lower tier in that unit.
double CellWidthOf(int unit);

// Label texts of one tier cell, longest first; the painter takes the first
// that fits. Format 0 asks for the compact forms, any other for the full.
// With `withYear` every form names the year (the upper tier above a lower
// tier that does not).
QStringList TierLabels(LocalSeconds start, int unit, int format, const QLocale& loc, bool withYear = false);

}  // namespace sched
