#pragma once

#include "reportRevenueItem.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace NumberFormatting {
// The short text of an amount: 999 reads "999", 1234 "1.2K", 1,500,000 "1.5M", 2,000,000,000
// "2.0B". The tenth is rounded half away from zero first, and a rounded value that reaches a
// thousand moves to the next unit (999,999 reads "1.0M"). Negative amounts read as plain
// integers.
QString toShortKMB(qint64 n);
} // namespace NumberFormatting

// The rules of the revenue tab's line chart, testable without a window.
namespace RevenueChart {

// One line: a restaurant's points (label index, price), sorted by x.
struct Series
{
    QString name;
    QColor color;
    QList<QPointF> points;
};

// What the chart draws of a list of rows (already in the order shown).
struct Plot
{
    // The distinct row titles in order of first appearance; a row's x is its title's index.
    QStringList labels;
    QStringList shortLabels;
    QList<Series> series;
    double minY = 0;
    double maxY = 0;
    // The index of the last label; -1 when nothing can be drawn.
    int maxIndex = -1;
};

struct Range
{
    double min = 0;
    double max = 1;
};

// Green, blue, red, orange, purple and teal (shade 700), by series position modulo 6.
const QList<QColor> &lineColors();
QColor gridColor();

// The first word of each label; a word longer than 6 characters reads as its first 3 and ".."
// once there are more than 10 labels.
QStringList shortLabels(const QStringList &labels);
// The plot of the rows; a restaurant without a name is charted as unknownName.
Plot plot(const QList<ReportRevenueItem> &rows, const QString &unknownName);
// The visible x range: the zoom window while zoomed, else 0 to the last index (1 when there is
// one label), else 0 to 1.
Range visibleX(const Plot &plot, bool zoomed, double zoomMin, double zoomMax);

// The step of the left labels and grid.
double leftInterval(double minY, double maxY);
// Whether the left axis writes a label at the value: its minimum, maximum, their midpoint or 0.
bool leftLabelShown(double value, double minY, double maxY);
// The values the left axis offers: the interval steps from the minimum, and the maximum.
QList<double> leftValues(double minY, double maxY);
// The step of the bottom labels: ceil((maxX - minX) / 5), between 1 and the last index.
double bottomInterval(double minX, double maxX, int maxIndex);

// The x value under a tap, the tap's x taken from the screen's left edge.
int tappedX(double tapX, double screenWidth, Range visible);
// The zoom window around x t, the last index being maxIndex, with labelCount labels.
Range zoomWindow(int t, int maxIndex, int labelCount);

} // namespace RevenueChart
