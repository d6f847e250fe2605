#pragma once

#include "myResult.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <qcoro/qcorotask.h>

// The expected shapes of the ids that people type or scan before a request carries them to the
// service. A text of the wrong shape never leaves the program: the caller answers with
// refusal() instead of sending it.
//
//   object id      1 to 64 of A-Z a-z 0-9 "_" "-", starting with a letter or digit: the
//                  service's record ids (24-digit hex object ids, 36-character UUIDs, short ids)
//   employee code  1 to 12 digits (leading zeros kept)
//   gift-card code 1 to 32 of A-Z a-z 0-9 "-", starting with a letter or digit (the six
//                  characters of the code pad, or a printed code such as "GIFT-0001")
//   table number   1 to 6 digits as text; 0 to 999999 as a number
namespace IdShape {

enum class Kind { objectId, employeeCode, giftCardCode, tableNo };

constexpr qsizetype maxObjectIdLength = 64;
constexpr qsizetype maxEmployeeCodeLength = 12;
constexpr qsizetype maxGiftCardCodeLength = 32;
constexpr qsizetype maxTableNoLength = 6;
constexpr qint64 maxTableNo = 999999;

bool isObjectId(const QString &text);
bool isEmployeeCode(const QString &text);
bool isGiftCardCode(const QString &text);
bool isTableNo(const QString &text);
bool isTableNo(qint64 number);
bool matches(Kind kind, const QString &text);

// The failed envelope of a malformed id: its message is the translation of "invalid_id".
MyResult refusal();

// Nothing when every text has its shape, else the refusal (and a warning naming the kind; the
// text itself is not logged).
std::optional<MyResult> check(std::initializer_list<std::pair<Kind, QString>> ids);

// A task that is already done with the given envelope: what a request function returns instead
// of sending a malformed id.
QCoro::Task<MyResult> done(MyResult result);

} // namespace IdShape
