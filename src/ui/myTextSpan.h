#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// One styled run of a rich-text paragraph. An invalid colour is the theme's outline colour.
struct MyTextSpan
{
    Q_GADGET
    QML_VALUE_TYPE(myTextSpan)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double fontSize MEMBER fontSize)
    Q_PROPERTY(bool italic MEMBER italic)
    Q_PROPERTY(int fontWeight MEMBER fontWeight)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(double lineHeight MEMBER lineHeight)

public:
    QString text;
    QColor color;
    double fontSize = 16;
    bool italic = false;
    int fontWeight = 400;
    double letterSpacing = 0.1;
    // In logical pixels.
    double lineHeight = 24;

    // The run as an HTML span for a rich text item, its size times scale; the text is escaped.
    QString toHtml(const QColor &defaultColor, double scale = 1.0) const;
    // The runs as one paragraph.
    static QString toHtml(const QList<MyTextSpan> &spans, const QColor &defaultColor, double scale = 1.0);
    bool operator==(const MyTextSpan &) const = default;
};

// Rich text of runs for QML: TextSpans.html(spans) gives the text of a MyRichText.
class TextSpans : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A run with the given text and the default style.
    Q_INVOKABLE MyTextSpan span(const QString &text) const { return MyTextSpan{.text = text}; }
    // The runs (myTextSpan values) as one paragraph; runs without a colour use defaultColor.
    Q_INVOKABLE QString html(const QVariantList &spans, const QColor &defaultColor, double scale = 1.0) const;
};
