#pragma once

#include <QFontMetricsF>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Measures of what a window draws, for the tests that check that screens fit: every rectangle is
// in window coordinates, and every answer is an empty text when the check holds or a sentence
// saying what is wrong.
namespace LayoutProbe {

// Half a pixel of rounding either way.
constexpr qreal slack = 0.5;

inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

inline QRectF windowRect(const QQuickWindow *window)
{
    return QRectF(0, 0, window->width(), window->height());
}

inline QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline QString nameOf(const QQuickItem *item)
{
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

// The item lies whole inside the rectangle.
inline QString inside(const QQuickItem *item, const QRectF &outer, const QString &outerName)
{
    const QRectF r = sceneRect(item);
    if (r.left() < outer.left() - slack || r.top() < outer.top() - slack || r.right() > outer.right() + slack
        || r.bottom() > outer.bottom() + slack)
        return QStringLiteral("%1 %2 reaches out of %3 %4").arg(nameOf(item), describe(r), outerName, describe(outer));
    return QString();
}

// The item lies whole inside the window.
inline QString insideWindow(const QQuickItem *item)
{
    return inside(item, windowRect(item->window()), QStringLiteral("the window"));
}

// The item lies whole inside every ancestor that clips it, and inside the window.
inline QString unclipped(const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->clip())
            continue;
        const QString fault = inside(item, sceneRect(p), QStringLiteral("its clipping %1").arg(nameOf(p)));
        if (!fault.isEmpty())
            return fault;
    }
    return insideWindow(item);
}

// The two items do not cover each other by more than the slack.
inline QString apart(const QQuickItem *a, const QQuickItem *b)
{
    const QRectF common = sceneRect(a).intersected(sceneRect(b));
    if (common.width() > slack && common.height() > slack)
        return QStringLiteral("%1 %2 and %3 %4 overlap by %5")
            .arg(nameOf(a), describe(sceneRect(a)), nameOf(b), describe(sceneRect(b)), describe(common));
    return QString();
}

// The font a text item draws with: its own, at the size it fitted its text to when it scales its
// font to its room (fontSizeMode).
inline QFont drawnFont(const QQuickItem *text)
{
    QFont font = text->property("font").value<QFont>();
    const QJSValue info = text->property("fontInfo").value<QJSValue>();
    const int pixelSize = info.property(QStringLiteral("pixelSize")).toInt();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

// A text item shows its whole text on the lines it has: not cut short with an ellipsis, no line
// wider than the item, and no word wider than the item (which would be broken in two or stick
// out). The words are measured in the font the item draws with.
inline QString textFits(const QQuickItem *text)
{
    const QString content = text->property("text").toString();
    const QString name = nameOf(text);
    if (text->property("truncated").toBool())
        return QStringLiteral("%1 \"%2\" is cut short").arg(name, content);
    const qreal width = text->width();
    const qreal contentWidth = text->property("contentWidth").toReal();
    if (contentWidth > width + slack)
        return QStringLiteral("%1 \"%2\" is %3 wide in %4").arg(name, content).arg(contentWidth).arg(width);
    const QFontMetricsF metrics(drawnFont(text));
    const QStringList words = content.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qreal wordWidth = metrics.horizontalAdvance(word);
        if (wordWidth > width + slack)
            return QStringLiteral("%1: the word \"%2\" is %3 wide in %4").arg(name, word).arg(wordWidth).arg(width);
    }
    return QString();
}

} // namespace LayoutProbe
