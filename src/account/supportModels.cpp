/*
 * Backs the support pages: the topic list, one topic's steps and the contact links. Topics live in
 * DataProvider, not in the models: a load writes them there, and helpsChanged brings them back
 * into the list through follow(). The contact texts are likewise read from the app state and
 * settings on each call, and the open methods all end in open().
 */
#include "supportModels.h"

#include "appSettings.h"
#include "appState.h"
#include "converters.h"
#include "dataProvider.h"
#include "gadgetListModel.h"
#include "lifetime.h"
#include "links.h"
#include "utils.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSupport, "vurn.account.support")
}

SupportModel::SupportModel(QObject *parent)
    : ViewModel(parent)
    , m_topics(GadgetListModel::of<Help>(this))
{
    connect(DataProvider::instance(), &DataProvider::helpsChanged, this, &SupportModel::follow);
    // The signal tells only of later changes; this call shows the topics already held.
    follow();
}

void SupportModel::follow()
{
    m_topics->setRecords(DataProvider::instance()->helps());
}

void SupportModel::start()
{
    if (DataProvider::instance()->helps().isEmpty())
        refresh();
}

void SupportModel::refresh()
{
    // The callback captures nothing and writes only shared state; both early returns come before
    // setHelps, so a failed load leaves the held topics as they were.
    run(Help::request(), [](const MyResult &result) {
        if (!result.status)
            return;
        QString why;
        const auto helps = dataToHelps(result, &why);
        if (!helps) {
            qCWarning(lcSupport) << "support topics unreadable:" << why;
            return;
        }
        DataProvider::instance()->setHelps(*helps);
    });
}

void SupportDetailModel::setHelp(const Help &help)
{
    m_help = help;
    // Reset before changed() is emitted, so a step of the former topic is not read against the new
    // one.
    m_current = 0;
    emit changed();
}

void SupportDetailModel::setCurrent(int index)
{
    // With three steps 0 to 2 are taken; with none, no index is.
    if (index == m_current || index < 0 || index >= count())
        return;
    m_current = index;
    emit changed();
}

ContactModel::ContactModel(QObject *parent)
    : QObject(parent)
{
    connect(&Utils::state(), &AppState::supportPhoneChanged, this, &ContactModel::changed);
}

QString ContactModel::phoneText() const
{
    return Utils::state().supportPhone();
}

QString ContactModel::webText() const
{
    // The host is found only when the setting has a scheme; without one QUrl reads the text as a
    // path and this is empty.
    return QUrl(AppSettings::instance().webSiteUrl).host();
}

QString ContactModel::mailText() const
{
    return AppSettings::instance().supportMail;
}

std::optional<QUrl> ContactModel::phoneLink(const QString &phone)
{
    QString digits;
    // Compared with ASCII digits, so digits of other scripts drop out too: "(044) 123-45" gives
    // "tel:04412345".
    for (const QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.isEmpty())
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + digits);
}

// The phone is percent-encoded before it enters the query, so a "+" travels as "%2B".
QUrl ContactModel::mailLink(const QString &mail, const QString &memberPhone)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mail);
    // Written out: a query item with an empty value would lose its "=".
    url.setQuery(QStringLiteral("subject=%1&body=").arg(QString::fromLatin1(QUrl::toPercentEncoding(memberPhone))),
                 QUrl::StrictMode);
    return url;
}

void ContactModel::open(const QString &address)
{
    Lifetime::deliver(Utils::launchURL(address), this, [](bool) {});
}

void ContactModel::openPhone()
{
    if (const auto link = phoneLink(phoneText()))
        open(link->toString());
}

void ContactModel::openWeb()
{
    open(AppSettings::instance().webSiteUrl);
}

void ContactModel::openMail()
{
    // Fully encoded, so the subject's escapes stay in the string.
    open(mailLink(mailText(), m_memberPhone).toString(QUrl::FullyEncoded));
}

void ContactModel::openFacebook()
{
    open(AppSettings::instance().facebookUrl);
}

void ContactModel::openInstagram()
{
    open(AppSettings::instance().instagramUrl);
}

void ContactModel::openViber()
{
    open(AppSettings::instance().viberUrl);
}
