#pragma once

#include "myImage.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The icon picker's state: the service's icons ("svgs") sorted by name, the search over them,
// and the entry the owner picks.
// busy: the icons are loading; error: the last load's failure, shown instead of the grid.
class SvgIconsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The icons shown: {name, url, label}, label the address's last path segment.
    Q_PROPERTY(QVariantList icons READ icons NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)

public:
    using ViewModel::ViewModel;

    // The lower-cased last path segment of an icon's address ("" when it has none).
    static QString iconKey(const QString &url);
    // The last path segment as it stands.
    static QString iconLabel(const QString &url);
    // Ascending by iconKey (plain text comparison); equal keys keep their order.
    static QList<MyImage> sorted(QList<MyImage> icons);
    // The entries whose iconKey contains the lower-cased text, in order; all for an empty text.
    static QList<MyImage> filtered(const QList<MyImage> &icons, const QString &text);

    QVariantList icons() const;
    QList<MyImage> shownIcons() const { return m_shown; }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);

    // Loads the icons (GET "svgs"): on success they become the full and the shown list (the
    // search is applied again only when its text changes); a failure keeps both lists and its
    // message becomes the error.
    Q_INVOKABLE void refresh();
    // The shown entry as the picker's answer (JSON {"name", "url"}); "" for no entry.
    Q_INVOKABLE QString answerFor(int index) const;

signals:
    void changed();

private:
    QList<MyImage> m_all;
    QList<MyImage> m_shown;
    QString m_search;
};

// The icon picker over the window: the icon picked, or none when the owner goes back.
QCoro::Task<std::optional<MyImage>> svgIconsPicker();
// The picked icon in the picker's answer; none for "" or an unreadable answer.
std::optional<MyImage> svgIconFromAnswer(const QString &answer);
