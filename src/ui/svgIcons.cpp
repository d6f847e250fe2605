/*
 * Keeps the picker's icons in two lists: the full one, sorted once after loading, and the shown
 * one, cut from it by the search text. Sorting and searching both go by the lower-cased last
 * segment of an icon's address, not by its name. A pick leaves as a JSON string from answerFor(),
 * passes through the overlay, and svgIconFromAnswer() turns it back into an image for the caller
 * of svgIconsPicker().
 */
#include "svgIcons.h"

#include "converters.h"
#include "overlayBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>

QString SvgIconsModel::iconLabel(const QString &url)
{
    // path() leaves out the query and decodes percent signs: "svgs/My%20Icon.svg?v=2" gives the
    // label "My Icon.svg". An address ending in "/" gives "".
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    return path.section(QLatin1Char('/'), -1);
}

QString SvgIconsModel::iconKey(const QString &url)
{
    return iconLabel(url).toLower();
}

QList<MyImage> SvgIconsModel::sorted(QList<MyImage> icons)
{
    std::stable_sort(icons.begin(), icons.end(), [](const MyImage &a, const MyImage &b) {
        // The keys are compared as text, so "icon10.svg" comes before "icon2.svg".
        return QString::compare(iconKey(a.url), iconKey(b.url), Qt::CaseSensitive) < 0;
    });
    return icons;
}

QList<MyImage> SvgIconsModel::filtered(const QList<MyImage> &icons, const QString &text)
{
    if (text.isEmpty())
        return icons;
    const QString needle = text.toLower();
    QList<MyImage> out;
    for (const MyImage &icon : icons) {
        // The file extension belongs to the key, so typing "svg" keeps every icon whose address
        // ends in ".svg".
        if (iconKey(icon.url).contains(needle))
            out.append(icon);
    }
    return out;
}

QVariantList SvgIconsModel::icons() const
{
    QVariantList list;
    for (const MyImage &icon : m_shown) {
        QVariantMap row;
        row.insert(QStringLiteral("name"), icon.name);
        row.insert(QStringLiteral("url"), icon.url);
        row.insert(QStringLiteral("label"), iconLabel(icon.url));
        list.append(row);
    }
    return list;
}

void SvgIconsModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Filtering starts from the full list, not the shown one, so that shortening the text brings
    // icons back.
    m_shown = filtered(m_all, m_search);
    emit changed();
}

void SvgIconsModel::refresh()
{
    // A pull while the list loads is read after it; only the newest reply shows.
    load([] { return MyImage::requestSvgList(); },
         [this](const Result<QList<MyImage>> &icons) {
             // A failed or unreadable list is told (the base sets the error), not only logged,
             // and keeps both lists.
             if (icons.ok()) {
                 m_all = sorted(icons.value());
                 m_shown = m_all;
             }
             emit changed();
         });
}

QString SvgIconsModel::answerFor(int index) const
{
    // The index counts rows of icons(), which has the order of m_shown. Outside it the answer is
    // "", which svgIconFromAnswer() reads as no pick.
    if (index < 0 || index >= m_shown.size())
        return QString();
    const MyImage &icon = m_shown.at(index);
    QJsonObject json;
    json.insert(QStringLiteral("name"), icon.name);
    json.insert(QStringLiteral("url"), icon.url);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<MyImage> svgIconFromAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    // Text that does not parse gives a null document, so this one test turns away broken JSON as
    // well as arrays.
    if (!doc.isObject())
        return std::nullopt;
    return MyImage::fromJson(doc.object());
}

QCoro::Task<std::optional<MyImage>> svgIconsPicker()
{
    const QString kind = QStringLiteral("qrc:/Vurn/Ui/qml/SvgIconsPage.qml");
    const QString answer = co_await OverlayBridge::instance()->ask(kind, QVariantMap(), false);
    const std::optional<MyImage> picked = svgIconFromAnswer(answer);
    co_return picked;
}
