/*
 * Keeps uploaded restaurant logos in memory and serves them back over HTTP. An upload is checked
 * against the stored restaurants, kept under a fresh random name, and its address is written into
 * the restaurant's record. A later download finds the bytes by that name in the table both
 * handlers share.
 */
#include "demoOwner.h"

#include "fakeMainService.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>
#include <memory>

namespace DemoOwner {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Gives the position of the first entry with this id, or -1 when there is none.
qsizetype indexOf(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(s("id")).toString() == id)
            return i;
    }
    return -1;
}

FakeReply refused(const QString &message, int status = 200)
{
    FakeReply reply = FakeReply::failure(message);
    reply.status = status;
    return reply;
}
} // namespace

void install(FakeMainService &service)
{
    FakeMainService *svc = &service;
    // The uploaded pictures by name, as PNG bytes.
    auto logos = std::make_shared<QHash<QString, QByteArray>>();
    service.on("POST", s("master/logo"), [svc, logos](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, r.queryValue(s("masterId")));
        if (i < 0)
            return refused(s("Ресторан олдсонгүй: ") + r.queryValue(s("masterId")));
        const QByteArray bytes = QByteArray::fromBase64(r.json().toObject().value(s("imageBase64")).toString().toLatin1());
        QImage picture;
        // The decoded picture is only a test that the bytes are an image; the table keeps the
        // received bytes themselves.
        if (bytes.isEmpty() || !picture.loadFromData(bytes))
            return refused(s("Зураг уншигдсангүй."));
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + s(".png");
        logos->insert(name, bytes);
        const QString url = svc->baseUrl() + s("demo/logo?name=") + name;
        // The array hands out a copy of the object, so the changed copy has to be put back with
        // replace or the new address would be lost.
        QJsonObject master = masters.at(i).toObject();
        master.insert(s("logoUrl"), url);
        masters.replace(i, master);
        return FakeReply::envelope(QJsonObject{{s("name"), name}, {s("url"), url}});
    });
    service.on("GET", s("demo/logo"), [logos](const RecordedRequest &r) {
        const auto found = logos->constFind(r.queryValue(s("name")));
        if (found == logos->constEnd())
            return FakeReply::raw(404, "no such logo");
        return FakeReply::raw(200, *found, "image/png");
    });
}
} // namespace DemoOwner
