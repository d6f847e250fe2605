#pragma once

#include "utils.h"

#include <QObject>
#include <QString>
#include <QValidator>
#include <optional>
#include <qqmlintegration.h>

// The rules of the "HH:mm" time fields, every time field of the program's.
//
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

    // The mask of a time field: hours 00 to 23, the colon put in by the mask (with the first minute
    // digit, or when it is typed), minutes 00 to 59, at most five characters. A first digit from 3
    // to 9 can only be an hour of its own and is written "0" and the digit. None when a character
    // is refused by its place: the edit that brought it is refused as a whole, so that "29:30"
    // never stands in a field, nor becomes another time without a word.
    static std::optional<QString> mask(const QString &text);
    // What a field's text becomes when the field loses the focus: "" → "00:00", "1" → "01:00",
    // "08" → "08:00", "08:" → "08:00", "08:3" → "08:03"; five characters stay.
    Q_INVOKABLE static QString complete(const QString &text);
    Q_INVOKABLE static bool isComplete(const QString &text);
    // Whether the text reads as hours and minutes at all ("12" and "12:" do not).
    Q_INVOKABLE static bool isReadable(const QString &text);
    static QString toHHmm(Duration duration);
};

// The mask of a time field as the field's validator: an edit is written as TimeText::mask puts it,
// or refused (the field keeps its text) when the mask refuses a character of it.
class TimeMaskValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
