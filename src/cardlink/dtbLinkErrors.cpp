/*
 * Keeps the response codes and their messages in one static list and answers look-ups by code from
 * a hash made out of it. The list is the single source: a row added there reaches both the ordered
 * view and the look-up without another edit. Both are created at first use, so neither depends on
 * the order in which the statics of other files start up. After that they are only read.
 */
#include "dtbLinkErrors.h"

#include <QHash>

namespace DtbLinkErrors {
// Hands out the list itself by const reference, not a copy, so going through all rows costs no
// allocation and the reference stays good for as long as the program's statics live.
const QList<std::pair<QString, QString>> &errorMap()
{
    // A list of pairs, since a hash would lose the order of the rows. That order is not numeric:
    // "396" comes before "390", and "333" follows both, so no search may count on sorted codes.
    // The texts are not unique either: "126", "127", "128" and "920" share one, so a message
    // cannot be turned back into its code. The Mongolian texts stand as plain characters, so the
    // source has to stay in UTF-8.
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("000"), QStringLiteral("Гүйлгээ зөвшөөрөгдсөн.")},
        {QStringLiteral("001"), QStringLiteral("Approve with ID")},
        {QStringLiteral("002"), QStringLiteral("Гүйлгээ хэсэгчлэн зөвшөөрөгдсөн.")},
        {QStringLiteral("003"), QStringLiteral("Гүйлгээ зөвшөөрөгдсөн.")},
        {QStringLiteral("005"), QStringLiteral("СИСТЕМИЙН АЛДАА.")},
        {QStringLiteral("020"), QStringLiteral("Гүйлгээ зөвшөөрөгдсөн.")},
        {QStringLiteral("095"), QStringLiteral("Тулгалтын зөрүү гарлаа.")},
        {QStringLiteral("100"), QStringLiteral("Гүйлгээ татгалзсан.")},
        {QStringLiteral("101"), QStringLiteral("Картын хугацаа дууссан.")},
        {QStringLiteral("103"), QStringLiteral("Карт гаргагч банктай холбогдоно уу.")},
        {QStringLiteral("104"), QStringLiteral("Хязгаарлагдсан карт.")},
        {QStringLiteral("105"), QStringLiteral("Хүлээн авагч банкны хамгаалалтын хэлтэстэй холбогдоно уу.")},
        {QStringLiteral("106"), QStringLiteral("ПИН-г олон удаа буруу оруулсан.")},
        {QStringLiteral("107"), QStringLiteral("Карт эзэмшигч банктайгаа холбогдоно уу.")},
        {QStringLiteral("109"), QStringLiteral("Худалдагч бүртгэлгүй байна.")},
        {QStringLiteral("110"), QStringLiteral("Гүйлгээний дүн буруу байна.")},
        {QStringLiteral("111"), QStringLiteral("Картын дугаар буруу байна.")},
        {QStringLiteral("116"), QStringLiteral("Дансны үлдэгдэл хүрэлцэхгүй байна.")},
        {QStringLiteral("117"), QStringLiteral("ПИН буруу байна.")},
        {QStringLiteral("118"), QStringLiteral("Карт бүртгэлгүй байна.")},
        {QStringLiteral("119"), QStringLiteral("Карт эзэмшигчид энэ гүйлгээг зөвшөөрөхгүй.")},
        {QStringLiteral("120"), QStringLiteral("Терминалд энэ гүйлгээг зөвшөөрөхгүй.")},
        {QStringLiteral("121"), QStringLiteral("Гүйлгээний дүнгийн хязгаар хэтэрсэн.")},
        {QStringLiteral("123"), QStringLiteral("Гүйлгээний тооны хязгаар хэтэрсэн.")},
        {QStringLiteral("125"), QStringLiteral("Карт идэвхжээгүй байна.")},
        {QStringLiteral("126"), QStringLiteral("ПИН боловсруулахад алдаа гарлаа.")},
        {QStringLiteral("127"), QStringLiteral("ПИН боловсруулахад алдаа гарлаа.")},
        {QStringLiteral("128"), QStringLiteral("ПИН боловсруулахад алдаа гарлаа.")},
        {QStringLiteral("200"), QStringLiteral("Гүйлгээ татгалзсан. Картыг хураана уу.")},
        {QStringLiteral("201"), QStringLiteral("Картын хугацаа дууссан. Картыг хураана уу.")},
        {QStringLiteral("202"), QStringLiteral("Залилангийн сэжигтэй гүйлгээ. Картыг хураана уу.")},
        {QStringLiteral("203"), QStringLiteral("Карт гаргагч банктай холбогдоно уу. Картыг хураана уу.")},
        {QStringLiteral("204"), QStringLiteral("Хязгаарлагдсан карт. Картыг хураана уу.")},
        {QStringLiteral("205"), QStringLiteral("Хамгаалалтын хэлтэстэй холбогдоно уу. Картыг хураана уу.")},
        {QStringLiteral("206"), QStringLiteral("ПИН буруу байна.")},
        {QStringLiteral("208"), QStringLiteral("Гээгдсэн карт. Картыг хураана уу.")},
        {QStringLiteral("209"), QStringLiteral("Хулгайлагдсан карт. Картыг хураана уу.")},
        {QStringLiteral("396"), QStringLiteral("Холболт тасарсан!!!.")},
        {QStringLiteral("390"), QStringLiteral("Гүйлгээ амжилтгүй боллоо.")},
        {QStringLiteral("333"), QStringLiteral("Төхөөрөмжийн алдаа.")},
        {QStringLiteral("341"), QStringLiteral("Карт унших алдаа.")},
        {QStringLiteral("342"), QStringLiteral("Картыг дахин уншуулна уу.")},
        {QStringLiteral("343"), QStringLiteral("Чип карт байна оруулна уу.")},
        {QStringLiteral("344"), QStringLiteral("Картыг соронзон туузаар уншуулна уу.")},
        {QStringLiteral("350"), QStringLiteral("Терминалын тохиргооны алдаа.")},
        {QStringLiteral("351"), QStringLiteral("Терминал бүртгэлгүй байна.")},
        {QStringLiteral("366"), QStringLiteral("Хэрэглэгч цуцалсан.")},
        {QStringLiteral("367"), QStringLiteral("Карт уншуулах хугацаа дууссан.")},
        {QStringLiteral("377"), QStringLiteral("Төхөөрөмж холбогдоогүй байна.")},
        {QStringLiteral("380"), QStringLiteral("Алдаа Интернет холболт !!!.")},
        {QStringLiteral("381"), QStringLiteral("Алдаа Түлхүүр !!!.")},
        {QStringLiteral("382"), QStringLiteral("Алдаа Token !!!.")},
        {QStringLiteral("38B"), QStringLiteral("Гүйлгээ олдсонгүй")},
        {QStringLiteral("38C"), QStringLiteral("Гүйлгээ буцаагдсан байна")},
        {QStringLiteral("330"), QStringLiteral("Гүйлгээний өгөгдөл буруу байна.")},
        {QStringLiteral("320"), QStringLiteral("Гүйлгээ давхардсан байна.")},
        {QStringLiteral("901"), QStringLiteral("Буруу гүйлгээ.")},
        {QStringLiteral("902"), QStringLiteral("Гүйлгээ буруу байна.")},
        {QStringLiteral("903"), QStringLiteral("Гүйлгээг дахин оруулна уу.")},
        {QStringLiteral("904"), QStringLiteral("Мэдээллийн формат буруу байна.")},
        {QStringLiteral("905"), QStringLiteral("Хүлээн авагч банктай холбогдох боломжгүй байна.")},
        {QStringLiteral("907"), QStringLiteral("Карт гаргагч банк ажиллахгүй байна.")},
        {QStringLiteral("908"), QStringLiteral("Гүйлгээний хүлээн авагч олдсонгүй.")},
        {QStringLiteral("909"), QStringLiteral("СИСТЕМИЙН АЛДАА.")},
        {QStringLiteral("910"), QStringLiteral("Карт гаргагч банк түр ажиллахгүй байна.")},
        {QStringLiteral("911"), QStringLiteral("Карт гаргагч банкнаас хариу ирсэнгүй.")},
        {QStringLiteral("912"), QStringLiteral("Хариу хүлээх хугацаа хэтэрсэн.")},
        {QStringLiteral("913"), QStringLiteral("Давхардсан гүйлгээ.")},
        {QStringLiteral("914"), QStringLiteral("Анхны гүйлгээ олдсонгүй.")},
        {QStringLiteral("915"), QStringLiteral("Тулгалтын алдаа. Дахин оролдоно уу.")},
        {QStringLiteral("916"), QStringLiteral("Мессежийн баталгаажуулалт (MAC) буруу байна.")},
        {QStringLiteral("920"), QStringLiteral("ПИН боловсруулахад алдаа гарлаа.")},
        {QStringLiteral("923"), QStringLiteral("Хүсэлт боловсруулагдаж байна.")},
        {QStringLiteral("940"), QStringLiteral("Картыг авна уу. Онцгой нөхцөл гарав.")},
    };
    return table;
}

// Looks the code up as it is given, without trimming or padding: "116" finds its row, while "16",
// " 116" and an empty code give none. Codes made by DtbLinkNet meet the same test: its "396" and
// "005" have rows here, its "300" and "error" have none, so for those a caller needs the text that
// came with the code.
std::optional<QString> message(const QString &code)
{
    // Filled once by the lambda at the first call; C++ runs this initialisation a single time even
    // when several threads arrive together. Calling errorMap() inside it makes sure the list
    // exists before the hash is built from it.
    static const QHash<QString, QString> byCode = [] {
        QHash<QString, QString> out;
        // insert() replaces an entry that is already there. If a code stood in two rows, the later
        // text would win here while the list still showed both, so each code must keep to one row.
        for (const auto &[key, text] : errorMap())
            out.insert(key, text);
        return out;
    }();
    // constFind() tells a missing code from a row with an empty text, which value() with its empty
    // default could not do.
    const auto found = byCode.constFind(code);
    if (found == byCode.cend())
        return std::nullopt;
    // Returns a QString of its own; the characters are shared until one side changes them, so the
    // copy is cheap.
    return *found;
}
} // namespace DtbLinkErrors
