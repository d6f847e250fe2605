#pragma once

#include "help.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

class GadgetListModel;

// The support page: the help topics of the shared state, in the service's order. They are
// loaded when the page opens on an empty list (a later visit shows them without asking) and on
// every pull; a failed load, or a reply that does not read, keeps the list and shows nothing.
class SupportModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GadgetListModel *topics READ topics CONSTANT)

public:
    explicit SupportModel(QObject *parent = nullptr);

    GadgetListModel *topics() const { return m_topics; }

    // After the page's first frame: loads only when no topic is held.
    Q_INVOKABLE void start();
    // The page's pull: GET "helps".
    Q_INVOKABLE void refresh();

private:
    void follow();

    GadgetListModel *m_topics;
};

// One topic's page: its steps one page each, and the step on screen (the dots follow it).
class SupportDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Help help READ help WRITE setHelp NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The steps as QML reads them (HelpItem records).
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY changed)

public:
    using QObject::QObject;

    Help help() const { return m_help; }
    void setHelp(const Help &help);
    QString title() const { return m_help.name.toUpper(); }
    QVariantList steps() const { return m_help.itemsList(); }
    int count() const { return int(m_help.items.size()); }
    int current() const { return m_current; }
    // The pager moved to a step; a step outside the topic is not taken.
    void setCurrent(int index);

signals:
    void changed();

private:
    Help m_help;
    int m_current = 0;
};

// The contact page: the support telephone (the service's version list), the web site, the
// support mail and the three social pages (deployment settings), each opened with the
// system's handler. It reports nothing when an address cannot be opened.
class ContactModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The member's phone, the mail's subject.
    Q_PROPERTY(QString memberPhone MEMBER m_memberPhone NOTIFY changed)
    // The support telephone as the service gives it; "" while none is known.
    Q_PROPERTY(QString phoneText READ phoneText NOTIFY changed)
    // The web site's host name.
    Q_PROPERTY(QString webText READ webText CONSTANT)
    Q_PROPERTY(QString mailText READ mailText CONSTANT)

public:
    explicit ContactModel(QObject *parent = nullptr);

    QString phoneText() const;
    QString webText() const;
    QString mailText() const;

    // "tel:" and the support telephone's digits alone; nothing when it has none.
    static std::optional<QUrl> phoneLink(const QString &phone);
    // "mailto:" the support mail with "subject" the member's phone and an empty "body".
    static QUrl mailLink(const QString &mail, const QString &memberPhone);

    Q_INVOKABLE void openPhone();
    Q_INVOKABLE void openWeb();
    Q_INVOKABLE void openMail();
    Q_INVOKABLE void openFacebook();
    Q_INVOKABLE void openInstagram();
    Q_INVOKABLE void openViber();

signals:
    void changed();

private:
    void open(const QString &address);

    QString m_memberPhone;
};
