/*
 * Plays the staff part of the main service for tests, with employees, positions, attendance
 * sheets, hour norms and salaries kept as JSON arrays in the collections of a FakeMainService. The
 * handlers that install and installPay register read and change these arrays, so one request sees
 * what an earlier one did. Sheets and norms hold their items as nested arrays, and a changed item
 * has to be written back through every level. seed fills the collections around a given day,
 * seedUpTo seeds and then cuts back to a given moment, and start joins the fixture, the handlers
 * and the seed.
 */
#include "demoStaff.h"

#include "fakeMainService.h"
#include "serviceFixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>
#include <optional>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The form dates are stored in; writeDate writes this one, and readDate tries it first.
const QString stored = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// The other form readDate accepts, with a space in place of the T and no seconds.
const QString sent = QStringLiteral("yyyy-MM-dd HH:mm");

// Takes either form, so stored records and request bodies can go through the same call. A null,
// missing or unreadable value gives an invalid date, which callers test with isValid or take as a
// shift that has no end yet.
QDateTime readDate(const QJsonValue &value)
{
    const QString text = value.toString();
    QDateTime date = QDateTime::fromString(text, stored);
    if (!date.isValid())
        date = QDateTime::fromString(text, sent);
    return date;
}

// Turns an invalid date into JSON null, which readDate gives back as an invalid date, so an open
// end survives being stored and read again. A time sent as 09:00 is stored as 09:00:00.
QJsonValue writeDate(const QDateTime &date)
{
    return date.isValid() ? QJsonValue(date.toString(stored)) : QJsonValue(QJsonValue::Null);
}

// Takes the first eight hex digits of a random UUID, which end just before its first hyphen, and
// puts the prefix in front. These ids differ from run to run, so a test has to read them from the
// reply; the seeded ids are fixed.
QString newId(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// Returns a copy of the first match, so changing it leaves the collection as it was. No match
// gives an empty object, whose fields then read as empty text, 0 or false; a caller that must
// refuse an unknown id tests isEmpty.
QJsonObject findById(const QJsonArray &list, const QString &key, const QString &id)
{
    for (const QJsonValue &v : list) {
        if (v.toObject().value(key).toString() == id)
            return v.toObject();
    }
    return {};
}

// Counts from full dates and not from the clock alone: 22:00 to 06:00 the next day is 8 hours, and
// 09:00 to 17:30 is 8.5. A shift without an end has 0 hours.
double hoursOf(const QJsonObject &item)
{
    const QDateTime start = readDate(item.value(QStringLiteral("startDate")));
    const QDateTime end = readDate(item.value(QStringLiteral("endDate")));
    if (!start.isValid() || !end.isValid())
        return 0;
    return start.secsTo(end) / 3600.0;
}

// The shift as the service stores it, filled from the employee and position it names.
QJsonObject storedItem(FakeMainService &service, QJsonObject body, const QString &sheetId)
{
    // An unknown employee or position is not refused here; the lookup gives an empty object, and
    // the item then gets blank names and rate 0.
    const QJsonObject employee =
        findById(service.collection(s("employees")), s("id"), body.value(QStringLiteral("employeeId")).toString());
    const QJsonObject position =
        findById(service.collection(s("positions")), s("id"), body.value(QStringLiteral("positionId")).toString());
    // Builds the whole record anew, so a key of the body that is not listed here is dropped. Names
    // and rate are copies: a later change to the employee or position does not reach the shift
    // until it is built again. The salary starts at 0, so a caller that wants to keep one has to
    // put it back afterwards.
    QJsonObject item{{"Oid", body.value(QStringLiteral("Oid")).toString()},
                     {"attendanceId", sheetId},
                     {"employeeId", body.value(QStringLiteral("employeeId")).toString()},
                     {"positionId", body.value(QStringLiteral("positionId")).toString()},
                     {"positionName", position.value(QStringLiteral("name")).toString()},
                     {"branchId", "B1"},
                     {"firstName", employee.value(QStringLiteral("firstName")).toString()},
                     {"lastName", employee.value(QStringLiteral("lastName")).toString()},
                     {"rate", position.value(QStringLiteral("rate")).toDouble()},
                     {"salary", 0.0},
                     {"startDate", writeDate(readDate(body.value(QStringLiteral("startDate"))))},
                     {"endDate", writeDate(readDate(body.value(QStringLiteral("endDate"))))},
                     {"noBalance", body.value(QStringLiteral("noBalance")).toBool()},
                     {"isApproved", false}};
    // Needs the item built above, because hoursOf reads the dates from it.
    item.insert(QStringLiteral("workedTime"), hoursOf(item));
    return item;
}

// The common form of a failed request. The handlers here return it before they change a
// collection, so a refused request leaves the data as it was.
FakeReply refused(const QString &message)
{
    return FakeReply::envelope(QJsonValue::Null, false, message);
}

// Makes a sheet with no shifts in it. The caller adds them by inserting a filled items array, and
// branch and master are the same fixed pair for every sheet.
QJsonObject sheet(const QString &id, const QDateTime &start, const QDateTime &end)
{
    return QJsonObject{{"Oid", id},
                       {"branchId", "B1"},
                       {"branchName", s("Төв салбар")},
                       {"masterId", "M1"},
                       {"masterName", s("Демо ресторан")},
                       {"startDate", writeDate(start)},
                       {"endDate", writeDate(end)},
                       {"items", QJsonArray()}};
}

// The hours of a norm's items.
double itemsTotal(const QJsonArray &items)
{
    double total = 0;
    for (const QJsonValue &v : items) {
        const QJsonValue time = v.toObject().value(QStringLiteral("time"));
        // A time can be stored as text, since the items of a new weekday norm are kept as they
        // were sent. The text 4.5 counts as 4.5, and text that is not a number counts as 0.
        total += time.isString() ? time.toString().toDouble() : time.toDouble();
    }
    return total;
}

// A time sent as a number or as decimal text; none for anything else or a negative value.
std::optional<double> timeOf(const QJsonValue &value)
{
    bool ok = value.isDouble();
    double hours = value.toDouble();
    if (value.isString())
        hours = value.toString().toDouble(&ok);
    // The upper limit is the hours of a whole week, 168. Both 0 and 168 pass.
    if (!ok || hours < 0 || hours > 24 * 7)
        return std::nullopt;
    return hours;
}

// Where hours on positions are kept: the days' hours and the weekday norms. Each record has its
// items and their total.
struct HoursBook
{
    // The name under which the service keeps the array of records.
    const char *collection;
    // The id prefix of a new item, and whether an item names its record ("timeId").
    const char *itemPrefix;
    // True for weekday norms and false for days; the seeded items follow the same split.
    bool itemNamesRecord;
    // The field that addHours and changeHours rewrite after a change. Another total in the record,
    // such as noBalanceTotalTime of a day, is left as it is.
    const char *totalKey;
    // The refusal when the record a new item is for is not there.
    const char *missing;
};
// Day norms and weekday norms differ just in these values, so addHours and changeHours serve both
// and the route decides which book is passed.
const HoursBook dayHours{"timeBalances", "TI", false, "balanceTotalTime", "Цагийн баланс олдсонгүй"};
const HoursBook weekdayHours{"defaultTimes", "DI", true, "totalTime", "Гарагийн цагийн норм олдсонгүй"};

// Adds an item of the body's position and hours to the record the body's "timeId" names.
FakeReply addHours(FakeMainService &service, const QJsonObject &body, const HoursBook &book)
{
    const QJsonObject position =
        findById(service.collection(s("positions")), s("id"), body.value(QStringLiteral("positionId")).toString());
    // The position is needed for the name stored in the item, so an unknown one is refused before
    // any record is looked at.
    if (position.isEmpty())
        return refused(s("Албан тушаал сонгоно уу"));
    const auto hours = timeOf(body.value(QStringLiteral("time")));
    if (!hours)
        return refused(s("Цаг буруу байна"));
    // This is a reference into the service, while record and items below are copies. Without the
    // replace at the end the new item would be lost.
    QJsonArray &records = service.collection(s(book.collection));
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        if (record.value(QStringLiteral("id")).toString() != body.value(QStringLiteral("timeId")).toString())
            continue;
        QJsonArray items = record.value(QStringLiteral("items")).toArray();
        // The name comes from the stored position and not from the body. The hours are stored as a
        // number even when they were sent as text.
        QJsonObject item{{"id", newId(book.itemPrefix)},
                         {"positionId", position.value(QStringLiteral("id"))},
                         {"positionName", position.value(QStringLiteral("name"))},
                         {"time", *hours}};
        if (book.itemNamesRecord)
            item.insert(QStringLiteral("timeId"), record.value(QStringLiteral("id")));
        items.append(item);
        record.insert(QStringLiteral("items"), items);
        // Summed afresh after the append, not added to the old total, so that the total keeps
        // matching the items. A record of 24, 24 and 16 hours that gets 8 more goes from 64 to 72.
        record.insert(s(book.totalKey), itemsTotal(items));
        records.replace(i, record);
        return FakeReply::envelope(item);
    }
    return refused(s(book.missing));
}

// Sets the hours of the item the body's "id" names, in whichever record holds it.
FakeReply changeHours(FakeMainService &service, const QJsonObject &body, const HoursBook &book)
{
    // Checked before the search, so wrong hours are refused even when the item does not exist.
    const auto hours = timeOf(body.value(QStringLiteral("time")));
    if (!hours)
        return refused(s("Цаг буруу байна"));
    QJsonArray &records = service.collection(s(book.collection));
    // The body names no record, so the records are searched in turn and the first item with the id
    // is changed. This relies on item ids being unique across the whole collection.
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        QJsonArray items = record.value(QStringLiteral("items")).toArray();
        for (qsizetype j = 0; j < items.size(); ++j) {
            QJsonObject item = items.at(j).toObject();
            // Compares the JSON values themselves, so an id sent as a number does not match a
            // stored text id.
            if (item.value(QStringLiteral("id")) != body.value(QStringLiteral("id")))
                continue;
            // Just the hours change; a position sent in the body is not read.
            item.insert(QStringLiteral("time"), *hours);
            items.replace(j, item);
            // Written back from the inside out: the item into items, items into the record, the
            // record into the collection. Each level is a copy, so leaving out one step loses the
            // change.
            record.insert(QStringLiteral("items"), items);
            record.insert(s(book.totalKey), itemsTotal(items));
            records.replace(i, record);
            return FakeReply::envelope(item);
        }
    }
    return refused(s("Бүртгэл олдсонгүй"));
}

// The pay of `hours` on a position, as the attendance salary computation pays it.
double payOf(const QJsonObject &position, double hours)
{
    // An intern is paid a sum of their own per hour and the rate plays no part; others get
    // hourlyPay times the rate. Six intern hours at 4000 make 24000. The empty object of an
    // unknown position takes the second way with rate 0, so it pays 0.
    const double pay = position.value(QStringLiteral("isIntern")).toBool()
                           ? hours * position.value(QStringLiteral("internSalary")).toDouble()
                           : hours * DemoStaff::hourlyPay * position.value(QStringLiteral("rate")).toDouble();
    // Rounds to two decimals: 1234.567 becomes 123457 hundredths and then 1234.57.
    return qRound64(pay * 100) / 100.0;
}

// A position sent by the positions screen, checked as the service would.
std::optional<QString> positionRefusal(const QJsonObject &body)
{
    // Trimmed first, so a name of blanks counts as empty.
    if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        return QString::fromUtf8("Албан тушаалын нэр хоосон байна");
    const bool intern = body.value(QStringLiteral("isIntern")).toBool();
    // Checks just the field that payOf uses for this kind of position, so an intern may have rate
    // 0. A missing rate reads as 0 and is refused too.
    if (!intern && !(body.value(QStringLiteral("rate")).toDouble() > 0))
        return QString::fromUtf8("Итгэлцүүр 0-ээс их байна");
    if (intern && !(body.value(QStringLiteral("internSalary")).toDouble() > 0))
        return QString::fromUtf8("Цагийн цалин 0-ээс их байна");
    // No value means that the position is accepted.
    return std::nullopt;
}
} // namespace

namespace DemoStaff {

// Registers the handlers for employees and attendance, and through installPay those for position
// changes, norms and salaries. Nothing is read here: the collections are looked up when a request
// arrives, so seeding may come before or after.
void install(FakeMainService &service)
{
    // The handlers run after install has returned and keep this pointer, so the service has to
    // stay at its address for as long as requests can come.
    FakeMainService *svc = &service;

    service.on("GET", s("branch/employees"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("employees")));
    });
    service.on("POST", s("employee"), [svc](const RecordedRequest &request) {
        QJsonObject body = request.json().toObject();
        // Written over whatever was sent: a new employee gets a fresh id and, below, an empty
        // position. The rest of the body is stored as it came.
        body.insert(QStringLiteral("id"), newId("E"));
        body.insert(QStringLiteral("positionId"), QString());
        svc->collection(s("employees")).append(body);
        return FakeReply::envelope(body);
    });
    service.on("PUT", s("employee"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        QJsonArray &employees = svc->collection(s("employees"));
        for (qsizetype i = 0; i < employees.size(); ++i) {
            QJsonObject e = employees.at(i).toObject();
            if (e.value(QStringLiteral("id")) != body.value(QStringLiteral("id")))
                continue;
            // Just these four can change, so id, position and branch stay. A field missing from
            // the body reads as undefined, and inserting that removes the key from the stored
            // employee, so the caller has to send all four.
            for (const char *key : {"firstName", "lastName", "phone", "regNo"})
                e.insert(QString::fromLatin1(key), body.value(QString::fromLatin1(key)));
            employees.replace(i, e);
            return FakeReply::envelope(e);
        }
        return refused(s("Ажилтан олдсонгүй"));
    });
    service.on("DELETE", s("branch/employee"), [svc](const RecordedRequest &request) {
        QJsonArray &employees = svc->collection(s("employees"));
        const QString id = request.queryValue(QStringLiteral("employeeId"));
        for (qsizetype i = 0; i < employees.size(); ++i) {
            if (employees.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
                // Returns straight after the removal, as the indexes behind this one have moved.
                // The employee's shifts stay, with the names that were copied into them.
                employees.removeAt(i);
                return FakeReply::envelope();
            }
        }
        return refused(s("Ажилтан олдсонгүй"));
    });
    service.on("GET", s("positions"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("positions")));
    });

    service.on("GET", s("attendances"), [svc](const RecordedRequest &request) {
        const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")), QStringLiteral("yyyy-MM-dd"));
        const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), QStringLiteral("yyyy-MM-dd"));
        if (!start.isValid() || !end.isValid())
            return refused(s("Огноо буруу байна"));
        QJsonArray out;
        for (const QJsonValue &v : svc->collection(s("attendances"))) {
            // A sheet belongs to the day it starts on, and both ends of the period are included.
            // One that runs from 20:00 to 08:00 is found on its first day and not on the second.
            const QDate day = readDate(v.toObject().value(QStringLiteral("startDate"))).date();
            if (day >= start && day <= end)
                out.append(v);
        }
        return FakeReply::envelope(out);
    });
    service.on("GET", s("time/balance"), [svc](const RecordedRequest &request) {
        // This route takes its day with dots, unlike the attendance list, which takes hyphens.
        const QDate day = QDate::fromString(request.queryValue(QStringLiteral("date")), QStringLiteral("yyyy.MM.dd"));
        if (!day.isValid())
            return refused(s("Огноо буруу байна"));
        for (const QJsonValue &v : svc->collection(s("timeBalances"))) {
            if (readDate(v.toObject().value(QStringLiteral("date"))).date() == day)
                return FakeReply::envelope(v);
        }
        // A day without a norm is not an error. POST on the same route is what makes the missing
        // days.
        return FakeReply::envelope();
    });
    service.on("POST", s("attendance"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QDateTime start = readDate(body.value(QStringLiteral("startDate")));
        const QDateTime end = readDate(body.value(QStringLiteral("endDate")));
        // Equal start and end are refused as well. An overlap with another sheet is not checked,
        // so one day can have several sheets, as the seeded day and night do.
        if (!start.isValid() || !end.isValid() || end <= start)
            return refused(s("Эхлэх, дуусах огноо буруу байна"));
        const QJsonObject made = sheet(newId("A"), start, end);
        svc->collection(s("attendances")).append(made);
        return FakeReply::envelope(made);
    });
    service.on("DELETE", s("attendance"), [svc](const RecordedRequest &request) {
        QJsonArray &sheets = svc->collection(s("attendances"));
        const QString id = request.queryValue(QStringLiteral("id"));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            if (sheets.at(i).toObject().value(QStringLiteral("Oid")).toString() == id) {
                // The shifts are stored inside the sheet, so they go with it.
                sheets.removeAt(i);
                return FakeReply::envelope();
            }
        }
        return refused(s("Цаг бүртгэл олдсонгүй"));
    });
    service.on("GET", s("attendance/item"), [svc](const RecordedRequest &request) {
        const QJsonObject found =
            findById(svc->collection(s("attendances")), s("Oid"), request.queryValue(QStringLiteral("attId")));
        // A stored sheet has at least its Oid, so an empty object means that it was not found. A
        // sheet without shifts is a normal answer with an empty array.
        if (found.isEmpty())
            return refused(s("Цаг бүртгэл олдсонгүй"));
        return FakeReply::envelope(found.value(QStringLiteral("items")));
    });
    // Works in two steps: first it settles the id of the sheet, then it finds that sheet and
    // appends the shift. A shift sent without a sheet goes to the first one that starts on its
    // date, or to a new one made for that date.
    service.on("POST", s("attendance/item"), [svc](const RecordedRequest &request) {
        QJsonObject body = request.json().toObject();
        const QDateTime start = readDate(body.value(QStringLiteral("startDate")));
        QString sheetId = body.value(QStringLiteral("attendanceId")).toString();
        QJsonArray &sheets = svc->collection(s("attendances"));
        if (sheetId.isEmpty()) {
            // Needed here to pick the day, so it is tested just when the body names no sheet.
            if (!start.isValid())
                return refused(s("Ирсэн цаг оруулна уу"));
            for (const QJsonValue &v : sheets) {
                // The first match in stored order wins. With the seeded data a shift at 22:00
                // today goes to A-day, which stands before A-night.
                if (readDate(v.toObject().value(QStringLiteral("startDate"))).date() == start.date()) {
                    sheetId = v.toObject().value(QStringLiteral("Oid")).toString();
                    break;
                }
            }
            if (sheetId.isEmpty()) {
                // Runs from midnight to the next midnight, so the new sheet covers any start on
                // that date.
                const QDateTime dayStart(start.date(), QTime(0, 0));
                const QJsonObject made = sheet(newId("A"), dayStart, dayStart.addDays(1));
                // Added to the stored array before the loop below, which then finds the new sheet
                // like any other.
                sheets.append(made);
                sheetId = made.value(QStringLiteral("Oid")).toString();
            }
        }
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QJsonObject sh = sheets.at(i).toObject();
            if (sh.value(QStringLiteral("Oid")).toString() != sheetId)
                continue;
            // Has to be set before storedItem copies it into the item. An Oid sent by the client
            // is overwritten.
            body.insert(QStringLiteral("Oid"), newId("L"));
            const QJsonObject item = storedItem(*svc, body, sheetId);
            QJsonArray items = sh.value(QStringLiteral("items")).toArray();
            items.append(item);
            sh.insert(QStringLiteral("items"), items);
            sheets.replace(i, sh);
            return FakeReply::envelope(item);
        }
        return refused(s("Цаг бүртгэл олдсонгүй"));
    });
    service.on("PUT", s("attendance/item"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString oid = body.value(QStringLiteral("Oid")).toString();
        QJsonArray &sheets = svc->collection(s("attendances"));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QJsonObject sh = sheets.at(i).toObject();
            QJsonArray items = sh.value(QStringLiteral("items")).toArray();
            for (qsizetype j = 0; j < items.size(); ++j) {
                if (items.at(j).toObject().value(QStringLiteral("Oid")).toString() != oid)
                    continue;
                // The shift is rebuilt from the body in full, so the body has to carry the
                // unchanged fields as well: without an endDate the shift becomes open again. Its
                // salary goes back to 0 until the calculation runs. It stays in the sheet that
                // holds it, whatever sheet the body names.
                const QJsonObject item = storedItem(*svc, body, sh.value(QStringLiteral("Oid")).toString());
                items.replace(j, item);
                sh.insert(QStringLiteral("items"), items);
                sheets.replace(i, sh);
                return FakeReply::envelope(item);
            }
        }
        return refused(s("Бүртгэл олдсонгүй"));
    });
    service.on("DELETE", s("attendance/item"), [svc](const RecordedRequest &request) {
        const QString oid = request.queryValue(QStringLiteral("id"));
        QJsonArray &sheets = svc->collection(s("attendances"));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QJsonObject sh = sheets.at(i).toObject();
            QJsonArray items = sh.value(QStringLiteral("items")).toArray();
            for (qsizetype j = 0; j < items.size(); ++j) {
                if (items.at(j).toObject().value(QStringLiteral("Oid")).toString() != oid)
                    continue;
                // A sheet that loses its last shift stays, with an empty array.
                items.removeAt(j);
                sh.insert(QStringLiteral("items"), items);
                sheets.replace(i, sh);
                return FakeReply::envelope();
            }
        }
        return refused(s("Бүртгэл олдсонгүй"));
    });
    // Changes the stored data although it is a GET: a salary is written into each shift of the
    // sheet. The reply does not carry the shifts, so the figures have to be read through
    // attendance/item afterwards.
    service.on("GET", s("attendance/salary/calculate"), [svc](const RecordedRequest &request) {
        const QString id = request.queryValue(QStringLiteral("attId"));
        QJsonArray &sheets = svc->collection(s("attendances"));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QJsonObject sh = sheets.at(i).toObject();
            if (sh.value(QStringLiteral("Oid")).toString() != id)
                continue;
            QJsonArray items = sh.value(QStringLiteral("items")).toArray();
            for (qsizetype j = 0; j < items.size(); ++j) {
                QJsonObject item = items.at(j).toObject();
                const QJsonObject position = findById(svc->collection(s("positions")), s("id"),
                                                      item.value(QStringLiteral("positionId")).toString());
                // Uses the position as it is now and not the rate copied into the shift, so
                // running this again after a rate change gives new pay. The seeded L1 has 8.5
                // hours at rate 1.5, which is 12.75 times the hourly pay. An open shift has 0
                // hours and gets 0.
                item.insert(QStringLiteral("salary"), payOf(position, item.value(QStringLiteral("workedTime")).toDouble()));
                items.replace(j, item);
            }
            sh.insert(QStringLiteral("items"), items);
            sheets.replace(i, sh);
            return FakeReply::envelope();
        }
        return refused(s("Цаг бүртгэл олдсонгүй"));
    });

    // Part of install, so a caller of install does not call installPay as well.
    installPay(service);
}

// Stops with false when the service does not start, before any handler or data is put in. The day
// passed in becomes the centre of the seeded data, so a test with a fixed day gets fixed dates.
bool start(MainServiceFixture &service, const QDate &today)
{
    if (!service.start())
        return false;
    install(*service);
    seed(*service, today);
    return true;
}

// Shares its collections with the routes of install: a position saved here is used by the next
// salary calculation, and a day made here is what GET time/balance then finds. Like install, it
// hands the handlers a pointer to the service.
void installPay(FakeMainService &service)
{
    FakeMainService *svc = &service;

    service.on("POST", s("position"), [svc](const RecordedRequest &request) {
        QJsonObject body = request.json().toObject();
        if (const auto refusal = positionRefusal(body))
            return refused(*refusal);
        // Set after the check and over whatever was sent, as is masterId below.
        body.insert(QStringLiteral("id"), newId("P"));
        body.insert(QStringLiteral("masterId"), QStringLiteral("M1"));
        svc->collection(s("positions")).append(body);
        return FakeReply::envelope(body);
    });
    service.on("PUT", s("position"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        if (const auto refusal = positionRefusal(body))
            return refused(*refusal);
        QJsonArray &positions = svc->collection(s("positions"));
        for (qsizetype i = 0; i < positions.size(); ++i) {
            QJsonObject p = positions.at(i).toObject();
            if (p.value(QStringLiteral("id")) != body.value(QStringLiteral("id")))
                continue;
            // As with employees, a key that the body leaves out is removed from the stored
            // position, so all six have to be sent. The id and the master stay, and shifts already
            // stored keep the name and rate they were built with.
            for (const char *key : {"name", "rate", "type", "isIntern", "internSalary", "positionId"})
                p.insert(QString::fromLatin1(key), body.value(QString::fromLatin1(key)));
            positions.replace(i, p);
            return FakeReply::envelope(p);
        }
        return refused(s("Албан тушаал олдсонгүй"));
    });

    // Days' norms: a missing day is made from its weekday's default hours.
    service.on("POST", s("time/balance"), [svc](const RecordedRequest &request) {
        const QString format = QStringLiteral("yyyy.MM.dd");
        const QDate start = QDate::fromString(request.queryValue(QStringLiteral("startDate")), format);
        const QDate end = QDate::fromString(request.queryValue(QStringLiteral("endDate")), format);
        // Start and end may be the same day. At most 366 days may lie between them, which makes
        // 367 days with both ends counted.
        if (!start.isValid() || !end.isValid() || end < start || start.daysTo(end) > 366)
            return refused(s("Огноо буруу байна"));
        QJsonArray &balances = svc->collection(s("timeBalances"));
        for (QDate day = start; day <= end; day = day.addDays(1)) {
            bool present = false;
            for (const QJsonValue &v : balances)
                present = present || readDate(v.toObject().value(QStringLiteral("date"))).date() == day;
            // A day that has a norm is left alone. Asking for the same period twice adds nothing,
            // and hours changed by hand are kept.
            if (present)
                continue;
            // Qt counts Monday as 1 and Sunday as 7, while the stored weeks begin with Sunday as
            // 1. So Sunday goes from 7 to 1, Monday from 1 to 2 and Saturday from 6 to 7.
            const int serviceDay = day.dayOfWeek() == 7 ? 1 : day.dayOfWeek() + 1;
            QJsonArray items;
            for (const QJsonValue &v : svc->collection(s("defaultTimes"))) {
                const QJsonObject weekday = v.toObject();
                if (weekday.value(QStringLiteral("weeks")).toInt() != serviceDay)
                    continue;
                for (const QJsonValue &item : weekday.value(QStringLiteral("items")).toArray()) {
                    const QJsonObject d = item.toObject();
                    // A copy with an id of its own, so a later change to the day does not touch
                    // the weekday norm, or the other way round. Hours kept as text become a number
                    // here, and hours that timeOf rejects become 0.
                    items.append(QJsonObject{{"id", newId("TI")},
                                             {"positionId", d.value(QStringLiteral("positionId"))},
                                             {"positionName", d.value(QStringLiteral("positionName"))},
                                             {"time", timeOf(d.value(QStringLiteral("time"))).value_or(0)}});
                }
            }
            // A weekday without defaults still gets its record, with no items and a total of 0, so
            // addHours has a record to add to. A Monday made from the seeded defaults gets 16 + 16
            // + 8 + 4.5 = 44.5 hours.
            balances.append(QJsonObject{{"id", newId("T")},
                                        {"branchId", "B1"},
                                        {"date", writeDate(QDateTime(day, QTime(0, 0)))},
                                        {"balanceTotalTime", itemsTotal(items)},
                                        {"noBalanceTotalTime", 0.0},
                                        {"items", items}});
        }
        return FakeReply::envelope();
    });
    service.on("POST", s("time/balance/item"), [svc](const RecordedRequest &request) {
        return addHours(*svc, request.json().toObject(), dayHours);
    });
    // Items of a day are changed on time/balance itself, while those of a weekday have a route of
    // their own that ends in item.
    service.on("PUT", s("time/balance"), [svc](const RecordedRequest &request) {
        return changeHours(*svc, request.json().toObject(), dayHours);
    });

    // Weekday defaults, numbered as the service numbers weekdays (1 Sunday to 7 Saturday).
    service.on("GET", s("default/time/balance"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("defaultTimes")));
    });
    service.on("POST", s("default/time/balance"), [svc](const RecordedRequest &request) {
        bool ok = false;
        // The weekday comes in the query, because the body is a bare array of items. Text that is
        // not a number leaves ok false and is refused with the values outside 1 to 7.
        const int weeks = request.queryValue(QStringLiteral("weeks")).toInt(&ok);
        if (!ok || weeks < 1 || weeks > 7)
            return refused(s("Гараг буруу байна"));
        QJsonArray &defaults = svc->collection(s("defaultTimes"));
        // Keeps one record per weekday. The making of days above takes the items of every record
        // that matches, so a second one would double the hours.
        for (const QJsonValue &v : defaults) {
            if (v.toObject().value(QStringLiteral("weeks")).toInt() == weeks)
                return refused(s("Энэ гарагийн цагийн норм бүртгэлтэй байна"));
        }
        // Begins with Sunday, so that weeks - 1 is the index: 1 takes the first name and 7 the
        // last.
        static const char *const names[] = {"Ням", "Даваа", "Мягмар", "Лхагва", "Пүрэв", "Баасан", "Бямба"};
        QJsonArray items;
        for (const QJsonValue &v : request.json().toArray()) {
            QJsonObject item = v.toObject();
            // Apart from the id, the items are kept as sent. A time sent as text stays text, which
            // itemsTotal and timeOf can both read.
            item.insert(QStringLiteral("id"), newId("DI"));
            items.append(item);
        }
        const QJsonObject made{{"id", newId("D")},
                               {"branchId", "B1"},
                               {"weeks", weeks},
                               {"weekName", s(names[weeks - 1])},
                               {"totalTime", itemsTotal(items)},
                               {"items", items}};
        defaults.append(made);
        return FakeReply::envelope(made);
    });
    service.on("POST", s("default/time/balance/item"), [svc](const RecordedRequest &request) {
        return addHours(*svc, request.json().toObject(), weekdayHours);
    });
    service.on("PUT", s("default/time/balance/item"), [svc](const RecordedRequest &request) {
        return changeHours(*svc, request.json().toObject(), weekdayHours);
    });

    // Salaries: the paid days whose date lies in [start, end), one line per employee with its
    // days as items.
    service.on("GET", s("employee/salaries"), [svc](const RecordedRequest &request) {
        // Has seconds and milliseconds after a space, a form that readDate does not take, so these
        // two dates are read directly.
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        const QDateTime start = QDateTime::fromString(request.queryValue(QStringLiteral("start")), format);
        const QDateTime end = QDateTime::fromString(request.queryValue(QStringLiteral("end")), format);
        if (!start.isValid() || !end.isValid())
            return refused(s("Огноо буруу байна"));
        if (request.queryValue(QStringLiteral("branchId")).isEmpty())
            return refused(s("Салбар сонгоно уу"));
        QJsonArray lines;
        // Goes by the employees, so the paid days of a removed employee appear in no line.
        for (const QJsonValue &e : svc->collection(s("employees"))) {
            const QJsonObject employee = e.toObject();
            const QString id = employee.value(QStringLiteral("id")).toString();
            QJsonArray days;
            double hours = 0;
            double pay = 0;
            QJsonObject last;
            for (const QJsonValue &v : svc->collection(s("salaryDays"))) {
                const QJsonObject day = v.toObject();
                const QDateTime at = readDate(day.value(QStringLiteral("startDate")));
                // The end is left out so that two periods that meet never share a day: a day
                // starting exactly at the boundary belongs to the later one.
                if (day.value(QStringLiteral("employeeId")).toString() != id || at < start || at >= end)
                    continue;
                days.append(day);
                hours += day.value(QStringLiteral("workedTime")).toDouble();
                pay += day.value(QStringLiteral("salary")).toDouble();
                // Ends up as the last match in stored order. seed stores the days oldest first, so
                // this is the latest day, and the line takes its position, rate and end date from
                // it.
                last = day;
            }
            // An employee without days in the period gets no line. This also keeps first() below
            // from being called on an empty array.
            if (days.isEmpty())
                continue;
            lines.append(QJsonObject{{"id", id},
                                     {"employeeId", id},
                                     {"positionId", last.value(QStringLiteral("positionId"))},
                                     {"branchId", "B1"},
                                     {"positionName", last.value(QStringLiteral("positionName"))},
                                     {"lastName", employee.value(QStringLiteral("lastName"))},
                                     {"firstName", employee.value(QStringLiteral("firstName"))},
                                     {"workedTime", hours},
                                     {"salary", qRound64(pay * 100) / 100.0},
                                     {"rate", last.value(QStringLiteral("rate"))},
                                     {"startDate", days.first().toObject().value(QStringLiteral("startDate"))},
                                     {"endDate", last.value(QStringLiteral("endDate"))},
                                     {"items", days}});
        }
        return FakeReply::envelope(lines);
    });
}

// Replaces each collection it fills as a whole, so calling it again brings these back to the
// starting state. Positions and employees have to come first, because the shifts and the paid days
// look up names, rates and pay in them. Dates are counted from today, while the ids stay the same
// from run to run.
void seed(FakeMainService &service, const QDate &today)
{
    // The rate multiplies the hourly pay and internSalary takes its place, so the intern position
    // P4 has rate 0 and the others have internSalary 0.
    service.collection(s("positions")) = QJsonArray{
        QJsonObject{{"id", "P1"}, {"positionId", ""}, {"name", s("Тогооч")}, {"type", 0}, {"rate", 1.5},
                    {"isIntern", false}, {"internSalary", 0.0}, {"masterId", "M1"}},
        QJsonObject{{"id", "P2"}, {"positionId", ""}, {"name", s("Зөөгч")}, {"type", 0}, {"rate", 1.0},
                    {"isIntern", false}, {"internSalary", 0.0}, {"masterId", "M1"}},
        QJsonObject{{"id", "P3"}, {"positionId", ""}, {"name", s("Кассчин")}, {"type", 0}, {"rate", 1.2},
                    {"isIntern", false}, {"internSalary", 0.0}, {"masterId", "M1"}},
        QJsonObject{{"id", "P4"}, {"positionId", ""}, {"name", s("Дадлагажигч")}, {"type", 0}, {"rate", 0.0},
                    {"isIntern", true}, {"internSalary", 4000.0}, {"masterId", "M1"}},
    };
    const auto employee = [](const char *id, const char *position, const char *first, const char *last,
                             const char *phone, const char *regNo) {
        return QJsonObject{{"id", id},       {"positionId", position}, {"firstName", s(first)}, {"lastName", s(last)},
                           {"phone", phone}, {"regNo", s(regNo)},      {"branchId", "B1"},      {"masterId", "M1"}};
    };
    service.collection(s("employees")) = QJsonArray{
        employee("E1", "P1", "Бат-Эрдэнэ", "Дорж", "99112233", "УБ90011223"),
        employee("E2", "P2", "Сарангэрэл", "Батаа", "88114455", "ЧД95120312"),
        employee("E3", "P2", "Тэмүүлэн", "Ганбаатар", "95116677", ""),
        employee("E4", "P3", "Номин", "Энхбаяр", "80118899", "БЗ98030415"),
        employee("E5", "P4", "Анужин", "Мөнх", "94110022", ""),
        employee("E6", "P1", "Ганзориг", "Цэрэн", "99665544", "СБ88071122"),
    };

    QJsonArray balances;
    // Seven days around today: T0 is three days ago, T3 is today and T6 is three days ahead.
    for (int d = -3; d <= 3; ++d) {
        const QDate day = today.addDays(d);
        // The total is written out and not summed, so it has to be changed together with the
        // items: 24 + 24 + 16 = 64.
        balances.append(QJsonObject{{"id", QStringLiteral("T%1").arg(d + 3)},
                                    {"branchId", "B1"},
                                    {"date", writeDate(QDateTime(day, QTime(0, 0)))},
                                    {"balanceTotalTime", 64.0},
                                    {"noBalanceTotalTime", 8.0},
                                    {"items", QJsonArray{
                                        QJsonObject{{"id", QStringLiteral("T%1-I1").arg(d + 3)}, {"positionId", "P1"}, {"positionName", s("Тогооч")}, {"time", 24.0}},
                                        QJsonObject{{"id", QStringLiteral("T%1-I2").arg(d + 3)}, {"positionId", "P2"}, {"positionName", s("Зөөгч")}, {"time", 24.0}},
                                        QJsonObject{{"id", QStringLiteral("T%1-I3").arg(d + 3)}, {"positionId", "P3"}, {"positionName", s("Кассчин")}, {"time", 16.0}},
                                    }}});
    }
    service.collection(s("timeBalances")) = balances;

    const auto at = [](const QDate &day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    // Goes through storedItem like a posted shift, so names, rate and hours are filled in the same
    // way. The salary is put in afterwards because storedItem sets it to 0.
    const auto shift = [&](const char *oid, const char *employeeId, const char *positionId, const QString &sheetId,
                           const QDateTime &start, const QDateTime &end, double salary) {
        QJsonObject body{{"Oid", oid},
                         {"employeeId", employeeId},
                         {"positionId", positionId},
                         {"startDate", writeDate(start)},
                         {"endDate", writeDate(end)},
                         {"noBalance", false}};
        QJsonObject item = storedItem(service, body, sheetId);
        item.insert(QStringLiteral("salary"), salary);
        return item;
    };
    const QDate yesterday = today.addDays(-1);
    const QDate tomorrow = today.addDays(1);

    // Today's shifts have salary 0 until the calculation is asked for. L3 has no end, so it is
    // still open with 0 hours, and E2 works twice, in L2 and L4, with an hour between.
    QJsonObject day = sheet(s("A-day"), at(today, 9, 0), at(today, 21, 0));
    day.insert(QStringLiteral("items"),
               QJsonArray{shift("L1", "E1", "P1", s("A-day"), at(today, 9, 0), at(today, 17, 30), 0),
                          shift("L2", "E2", "P2", s("A-day"), at(today, 10, 0), at(today, 18, 0), 0),
                          shift("L3", "E4", "P3", s("A-day"), at(today, 9, 0), QDateTime(), 0),
                          shift("L4", "E2", "P2", s("A-day"), at(today, 19, 0), at(today, 21, 0), 0)});
    // Both shifts cross midnight: 22:00 to 06:00 makes 8 hours and 20:00 to 02:00 makes 6.
    QJsonObject night = sheet(s("A-night"), at(today, 20, 0), at(tomorrow, 8, 0));
    night.insert(QStringLiteral("items"),
                 QJsonArray{shift("L5", "E6", "P1", s("A-night"), at(today, 22, 0), at(tomorrow, 6, 0), 0),
                            shift("L6", "E3", "P2", s("A-night"), at(today, 20, 0), at(tomorrow, 2, 0), 0)});
    // Yesterday is already paid, with the sums written out. L7 is 9 hours at rate 1.5, so its
    // 67500 comes to 5000 for an hour at rate 1, and L9 gives the same with 8 hours and 40000. L8
    // is 6 intern hours at 4000. A change to a shift's hours or rate needs a new sum here.
    QJsonObject before = sheet(s("A-before"), at(yesterday, 9, 0), at(yesterday, 22, 0));
    before.insert(QStringLiteral("items"),
                  QJsonArray{shift("L7", "E1", "P1", s("A-before"), at(yesterday, 9, 0), at(yesterday, 18, 0), 67500),
                             shift("L8", "E5", "P4", s("A-before"), at(yesterday, 12, 0), at(yesterday, 18, 0), 24000),
                             shift("L9", "E3", "P2", s("A-before"), at(yesterday, 14, 0), at(yesterday, 22, 0), 40000)});
    // Starts yesterday, so the attendance list shows it under that day although it ends this
    // morning.
    QJsonObject beforeNight = sheet(s("A-before-night"), at(yesterday, 22, 0), at(today, 6, 0));
    beforeNight.insert(QStringLiteral("items"),
                       QJsonArray{shift("L10", "E6", "P1", s("A-before-night"), at(yesterday, 22, 0), at(today, 6, 0), 60000)});
    // In order of their start. A shift posted without a sheet takes the first one of its day, so
    // this order decides between A-day and A-night.
    service.collection(s("attendances")) = QJsonArray{before, beforeNight, day, night};

    // Weekday defaults for Monday to Friday (the service's 2 to 6); the weekend has none yet.
    QJsonArray defaults;
    static const char *const weekdayNames[] = {"Ням", "Даваа", "Мягмар", "Лхагва", "Пүрэв", "Баасан", "Бямба"};
    for (int weeks = 2; weeks <= 6; ++weeks) {
        const QString id = QStringLiteral("D%1").arg(weeks);
        // Friday, number 6, has 4 more cook hours, so its total is 48.5 and that of the other four
        // days 44.5.
        const double cooks = weeks == 6 ? 20.0 : 16.0;
        QJsonArray items{
            QJsonObject{{"id", id + s("-1")}, {"timeId", id}, {"positionId", "P1"}, {"positionName", s("Тогооч")}, {"time", cooks}},
            QJsonObject{{"id", id + s("-2")}, {"timeId", id}, {"positionId", "P2"}, {"positionName", s("Зөөгч")}, {"time", 16.0}},
            QJsonObject{{"id", id + s("-3")}, {"timeId", id}, {"positionId", "P3"}, {"positionName", s("Кассчин")}, {"time", 8.0}},
            QJsonObject{{"id", id + s("-4")}, {"timeId", id}, {"positionId", "P4"}, {"positionName", s("Дадлагажигч")}, {"time", 4.5}},
        };
        defaults.append(QJsonObject{{"id", id}, {"branchId", "B1"}, {"weeks", weeks}, {"weekName", s(weekdayNames[weeks - 1])},
                                    {"totalTime", itemsTotal(items)}, {"items", items}});
    }
    service.collection(s("defaultTimes")) = defaults;

    // Paid days over the last five weeks and today: each employee works five days in seven, from
    // 09:00.
    QJsonArray paid;
    // Read back from the collection filled above, so the index e below follows the order of that
    // list.
    const QJsonArray employees = service.collection(s("employees"));
    // From the oldest day to today, 36 days in all. The salaries route takes the first and the
    // last match as the ends of a line, so the days have to be stored in this order.
    for (int back = 35; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        for (qsizetype e = 0; e < employees.size(); ++e) {
            // Remainders 5 and 6 are the two days off. Adding e moves them for each employee, so
            // they are not all away at once: today, with back at 0, just E6 with e = 5 is off.
            if ((back + e) % 7 >= 5)
                continue;
            const QJsonObject employee = employees.at(e).toObject();
            const QJsonObject position = findById(service.collection(s("positions")), s("id"),
                                                  employee.value(QStringLiteral("positionId")).toString());
            // The intern has 6 hours; the others have 9.5 when back + e divides by 3 and 8
            // otherwise. Today that gives 9.5 to E1 and E4, and 8 to E2 and E3.
            const double hours = position.value(QStringLiteral("isIntern")).toBool() ? 6.0 : ((back + e) % 3 == 0 ? 9.5 : 8.0);
            const QDateTime start(day, QTime(9, 0));
            // The end follows from the hours: 9.5 hours are 34200 seconds, so a day from 09:00
            // ends at 18:30. The pay comes from payOf, so it agrees with what the calculation
            // gives for the same hours.
            paid.append(QJsonObject{{"id", QStringLiteral("S%1-%2").arg(back).arg(e)},
                                    {"employeeId", employee.value(QStringLiteral("id"))},
                                    {"positionId", position.value(QStringLiteral("id"))},
                                    {"branchId", "B1"},
                                    {"positionName", position.value(QStringLiteral("name"))},
                                    {"lastName", employee.value(QStringLiteral("lastName"))},
                                    {"firstName", employee.value(QStringLiteral("firstName"))},
                                    {"workedTime", hours},
                                    {"salary", payOf(position, hours)},
                                    {"rate", position.value(QStringLiteral("rate"))},
                                    {"startDate", writeDate(start)},
                                    {"endDate", writeDate(start.addSecs(qint64(hours * 3600)))},
                                    {"items", QJsonArray()}});
        }
    }
    service.collection(s("salaryDays")) = paid;
}

// Seeds the full data for the day of now and then takes out what has not happened yet. At 12:00
// the sheet A-night is gone, L1 and L2 are open, and L4, which begins at 19:00, is left out. Norms
// and weekday defaults are not cut, so the days ahead keep theirs.
void seedUpTo(FakeMainService &service, const QDateTime &now)
{
    seed(service, now.date());
    // No one has arrived after now, and whoever's departure lies after now is still at work.
    QJsonArray sheets;
    for (const QJsonValue &v : service.collection(s("attendances"))) {
        QJsonObject sheet = v.toObject();
        // A start exactly at now counts as begun, for sheets and for shifts.
        if (readDate(sheet.value(QStringLiteral("startDate"))) > now)
            continue;
        QJsonArray items;
        for (const QJsonValue &i : sheet.value(QStringLiteral("items")).toArray()) {
            QJsonObject item = i.toObject();
            if (readDate(item.value(QStringLiteral("startDate"))) > now)
                continue;
            // A shift that was open from the start has no end date, and an invalid date does not
            // compare as later than now, so it passes unchanged.
            if (readDate(item.value(QStringLiteral("endDate"))) > now) {
                // Kept aside because storedItem sets the salary to 0. The end is cleared before
                // that call, so that the hours are worked out again and come to 0.
                const double salary = item.value(QStringLiteral("salary")).toDouble();
                item.insert(QStringLiteral("endDate"), QJsonValue::Null);
                item = storedItem(service, item, sheet.value(QStringLiteral("Oid")).toString());
                item.insert(QStringLiteral("salary"), salary);
            }
            items.append(item);
        }
        sheet.insert(QStringLiteral("items"), items);
        // A sheet that has begun stays even if none of its shifts are left.
        sheets.append(sheet);
    }
    service.collection(s("attendances")) = sheets;
    // Only days already worked are paid.
    QJsonArray paid;
    for (const QJsonValue &v : service.collection(s("salaryDays"))) {
        // An end exactly at now is kept. At 17:00 today's 8-hour days, begun at 09:00, are paid,
        // and those of 9.5 hours are not.
        if (readDate(v.toObject().value(QStringLiteral("endDate"))) <= now)
            paid.append(v);
    }
    service.collection(s("salaryDays")) = paid;
}

} // namespace DemoStaff
