#pragma once

#include "myResult.h"
#include "peerResult.h"

#include <QList>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A named picture or icon of the service.
struct MyImage
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString id;   // always empty when read
    QString name;
    QString url;

    bool operator==(const MyImage &) const = default;

    // "name" and "url", both required texts.
    static std::optional<MyImage> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "svgs": the icons of the icon picker.
    static QCoro::Task<MyResult> requestSvgs();
    // The same call read into the icons (dataToMyImages), or its failure.
    static QCoro::Task<Result<QList<MyImage>>> requestSvgList();
};
