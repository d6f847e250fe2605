#pragma once

#include "fakeMainService.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

// A fake of the inventory service on 127.0.0.1, built on the main service's fake (its recorded
// requests, scripted replies, handlers and store). Besides the scripts, it signs in and renews:
//
// - POST "authenticate" {"phone", "password"}: a known person gets a new pair {"token",
//   "refreshToken"}; anyone else the envelope with status false.
// - POST "refresh-token" {"token"}: a renewal token is good once (it rotates): it gives a new
//   pair and is spent; a spent or unknown one is answered 401.
// - Every other path but "master/check" and "admin" asks for "Authorization: Bearer" with a live
//   access token, else 401. Access tokens live accessLifetimeMs (none: until expired by hand).
//
// installFixtures() adds every path of the inventory with a small stock of a restaurant whose
// code is fixtureMasterCode. On demand: script() a 401, 204, 201 or a non-JSON 200; stop
// listening to refuse connections.
class FakeInventoryService : public FakeMainService
{
    Q_OBJECT

public:
    explicit FakeInventoryService(QObject *parent = nullptr);

    static inline const QString fixtureMasterId = QStringLiteral("IM1");
    static inline const QString fixtureMasterCode = QStringLiteral("DEMO");

    // A person who can sign in (and their permission index in the fixtures' employees).
    void addPerson(const QString &phone, const QString &password);
    // A handler that first asks for a live access token (401 without one).
    void onGuarded(const QByteArray &method, const QString &path, Handler handler);

    // Every access token handed out so far stops working; renewal tokens stay good.
    void expireAccessTokens();
    // Access tokens handed out from now on live this long (<= 0: until expired by hand).
    void setAccessLifetimeMs(qint64 ms) { m_accessLifetimeMs = ms; }

    QString lastAccessToken() const { return m_lastAccess; }
    QString lastRefreshToken() const { return m_lastRefresh; }
    bool isLiveAccessToken(const QString &token) const;
    // The pair a sign-in would hand out, without a request (for tests that start signed in).
    QPair<QString, QString> issuePair();

    // Every path of the inventory with the fixtures' records (see the .cpp).
    void installFixtures();
    // After installFixtures: stock paths that follow the branch and the period (one balance per
    // branch in the collection "balances", counts and movements filtered by branch and date,
    // closing a count marks it closed). See fakeInventoryStock.cpp.
    void installStockPaths();
    // The material catalogue's paths over a small catalogue that remembers what the restaurant
    // links, creates, changes and deletes (fakeInventoryMaterials.cpp); installFixtures runs it.
    void installMaterialCatalogue();
    // After installFixtures: the stock documents' list follows the kind, the branch and the
    // period ("date"); a new document gets an oid, a code per kind ("ОР-", "ЗА-", "ХО-"), the
    // query's restaurant and branch, the date of now, the saving employee's name and line ids,
    // and moves the stock: each line becomes a movement of its material and changes the
    // branch's balance of its variant (up for a purchase, down for a sale or loss), so that the
    // movement history and the next count see it (fakeInventoryInvoices.cpp).
    void installInvoicePaths();
    // After installFixtures: the technology cards over the collection "products" (see
    // fakeInventoryProducts.cpp): the restaurant's products with their lines, products registered
    // (a code already registered is refused) and deleted, one read by its oid, lines added,
    // changed and deleted, and "productMaterial/price" setting each line's price to the mean
    // purchase price of its material in the period.
    void installProductPaths();

    // Stops accepting connections: calls find nothing at the port.
    void stopListening();

    // People and their levels (call after installFixtures): the signed-in employee ("employee")
    // is the one whose phone signed in; the branch and employee calls that change or list the
    // restaurant's people answer 403 with refusalMessage to someone who is not an administrator;
    // a new employee keeps the level sent with him; "admin" registers an administrator; a
    // password change needs the current password.
    void installPeopleRules();
    static inline const QString refusalMessage = QStringLiteral("Танд энэ үйлдлийг хийх эрх байхгүй байна.");
    // The phone a live access token was handed to ("" when unknown).
    QString phoneOfToken(const QString &token) const { return m_tokenPhones.value(token); }

private:
    // A stored document's lines as movements and balance changes of its branch.
    void keepInStock(const QJsonObject &invoice);
    FakeReply authenticate(const RecordedRequest &request);
    FakeReply renew(const RecordedRequest &request);
    bool authorised(const RecordedRequest &request) const;

    QHash<QString, QString> m_people;
    QHash<QString, QString> m_tokenPhones;   // access and renewal tokens -> phone
    QString callerPhone(const RecordedRequest &request) const;
    bool callerIsAdmin(const RecordedRequest &request) const;
    QHash<QString, qint64> m_accessIssued; // token -> msecs since epoch it was issued
    QSet<QString> m_liveRefresh;
    qint64 m_accessLifetimeMs = 0;
    int m_issued = 0;
    QString m_lastAccess;
    QString m_lastRefresh;
};
