#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The terms and conditions page as a list of items built from translation keys: the opening
// paragraph, then each section's title and paragraphs, then a free space at the foot.
class TermsContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { plain, title, paragraph, space };
    Q_ENUM(Kind)

    struct Item
    {
        Kind kind = Kind::space;
        // The translation key; empty for the space.
        QString key;
        bool operator==(const Item &) const = default;
    };

    using QObject::QObject;
    static TermsContent *create(QQmlEngine *, QJSEngine *);

    // Every item in the order the page shows them.
    static QList<Item> items();
    // The same for QML: {"kind": "plain" | "title" | "paragraph" | "space", "key"} per item.
    Q_INVOKABLE static QVariantList rows();

    // A section title as shown: the translation upper-cased (mark-up included).
    Q_INVOKABLE static QString titleText(const QString &key);
    // A paragraph as shown: the translation's inline mark-up as rich text of size 12, line
    // height 16.
    Q_INVOKABLE static QString paragraphHtml(const QString &key);
    // The free space at the foot of the list: the bottom safe-area inset plus 16.
    Q_INVOKABLE static double footSpace();
};
