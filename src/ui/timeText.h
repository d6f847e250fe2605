#pragma once

#include "utils.h"

#include <QObject>
#include <QString>
#include <QValidator>
#include <qqmlintegration.h>

// The rules of the "HH:mm" time fields.
//
// The mask "ht:ms": "h" a digit from 0 to 2, "t" any digit, the colon put in by the mask, "m" a
// digit from 0 to 5, "s" any digit. A character that its place refuses is dropped.
// A time is complete when it reads as hours and minutes, writes back as the same "HH:mm" text
// and is less than 24 hours.
class TimeText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int maxLength = 5;
    static inline const QString hint = QStringLiteral("00:00");

    Q_INVOKABLE static QString mask(const QString &text);
    // What a field's text becomes when the field loses the focus: "" → "00:00", "1" → "01:00",
    // "08" → "08:00", "08:" → "08:00", "08:3" → "08:03"; five characters stay.
    Q_INVOKABLE static QString complete(const QString &text);
    Q_INVOKABLE static bool isComplete(const QString &text);
    // Whether the text reads as hours and minutes at all ("12" and "12:" do not).
    Q_INVOKABLE static bool isReadable(const QString &text);
    static QString toHHmm(Duration duration);
};

// The mask of a time field as the field's validator: every edit is rewritten by the mask.
class TimeMaskValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
