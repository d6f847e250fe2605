/*
 * Serves the product side of a fake inventory service out of in-memory JSON arrays. Each handler
 * fetches its collection anew when a request arrives, so it sees what earlier requests stored.
 * JSON objects and arrays are values here: a handler takes a copy of a product, changes its nested
 * lines, and must put every level back for the change to last. The price update also reads the
 * "invoices" collection and averages the purchase lines it finds there. Refusals travel as failure
 * envelopes with a message.
 */
#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>

// The technology-card paths of the fake inventory over the collection "products": the
// restaurant's products with their lines, registered, deleted, read one by one, their lines
// added, changed and deleted, and their prices set from the purchases of a period.
namespace {
QString s(const char *text)
{
    // The literals hold Cyrillic text, so they must be read as UTF-8 for the replies and
    // comparisons to come out right.
    return QString::fromUtf8(text);
}

// Called without an argument it sends JSON null as the data, the plain success answer of the
// writing paths.
FakeReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null))
{
    return FakeReply::envelope(data);
}

// Gives the first match, or -1 when there is none. It serves both products and the lines nested in
// a product. A record without an oid reads as empty text, so an empty oid would match it.
qsizetype indexOfOid(const QJsonArray &records, const QString &oid)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).toObject().value(s("oid")).toString() == oid)
            return i;
    }
    return -1;
}

// An oid with the prefix that no record of the list has yet.
QString freshOid(const QString &prefix, const QJsonArray &records, qsizetype start)
{
    // The start is only a first guess, and taken numbers are stepped over. With P1 and P3 stored
    // and a start of 2, P3 is tried first and found taken, so the result is P4.
    for (qsizetype n = start + 1;; ++n) {
        const QString oid = prefix + QString::number(n);
        if (indexOfOid(records, oid) < 0)
            return oid;
    }
}

// A number as the service may write it: a number or a numeric text.
std::optional<double> numberOf(const QJsonValue &value)
{
    // JSON null, booleans and missing values have no text to parse, so they end as nullopt and not
    // as 0. The text "18000" gives 18000.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double read = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(read) : std::nullopt;
}

// A query's date ("yyyy-MM-dd HH:mm:ss.zzz", local); invalid when it is not one.
QDateTime queryDate(const QString &text)
{
    // The pattern is 23 characters long, and fromString needs the whole text to match it, so
    // anything after the milliseconds, such as a zone suffix, is cut off first.
    return QDateTime::fromString(text.left(23), s("yyyy-MM-dd HH:mm:ss.zzz"));
}
} // namespace

// Registers its handlers for the same methods and paths that installFixtures answers in a simpler
// way. It fills no collection itself: the products and invoices it works on come from
// installFixtures or from earlier requests.
void FakeInventoryService::installProductPaths()
{
    onGuarded("GET", s("master/products"), [this](const RecordedRequest &r) {
        QJsonArray out;
        for (const QJsonValue &p : collection(s("products"))) {
            if (p.toObject().value(s("masterId")).toString() == r.queryValue(s("masterId")))
                out.append(p);
        }
        return ok(out);
    });
    onGuarded("POST", s("products"), [this](const RecordedRequest &r) {
        QJsonArray &products = collection(s("products"));
        const QJsonValue body = r.json();
        if (!body.isArray())
            return FakeReply::failure(s("Бүтээгдэхүүний жагсаалт буруу байна."));
        // New products are gathered here first and stored only once the whole list has passed, so
        // a refused entry leaves the collection as it was.
        QJsonArray adding;
        for (const QJsonValue &v : body.toArray()) {
            const QJsonObject p = v.toObject();
            const QString code = p.value(s("code")).toString();
            if (code.isEmpty() || p.value(s("masterId")).toString().isEmpty())
                return FakeReply::failure(s("Бүтээгдэхүүний код шаардлагатай."));
            for (const QJsonValue &known : std::as_const(products)) {
                const QJsonObject k = known.toObject();
                // A code has to be unique within one restaurant only; two restaurants may use the
                // same code.
                if (k.value(s("code")).toString() == code && k.value(s("masterId")) == p.value(s("masterId")))
                    return FakeReply::failure(s("Бүтээгдэхүүн бүртгэлтэй байна."));
            }
            adding.append(p);
        }
        for (const QJsonValue &v : std::as_const(adding)) {
            QJsonObject p = v.toObject();
            // The size is read again for each product because the array grows in this loop. With
            // only P1 stored, two new products become P2 and P3.
            p.insert(s("oid"), freshOid(s("P"), products, products.size()));
            // Any lines sent along are replaced by an empty list; lines are added through the
            // productMaterials path.
            p.insert(s("productMaterials"), QJsonArray{});
            products.append(p);
        }
        return ok();
    });
    onGuarded("DELETE", s("product"), [this](const RecordedRequest &r) {
        QJsonArray &products = collection(s("products"));
        const qsizetype at = indexOfOid(products, r.queryValue(s("productId")));
        if (at < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        products.removeAt(at);
        return ok();
    });
    onGuarded("GET", s("productMaterial"), [this](const RecordedRequest &r) {
        const QJsonArray &products = collection(s("products"));
        const qsizetype at = indexOfOid(products, r.queryValue(s("productId")));
        if (at < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        // The answer is the whole product with its lines nested inside, not the lines alone.
        return ok(products.at(at));
    });
    onGuarded("POST", s("productMaterials"), [this](const RecordedRequest &r) {
        QJsonArray &products = collection(s("products"));
        // Counts the lines of all products, so the numbering runs across products. With one line
        // stored, the next is PM-new-2.
        int made = 0;
        for (const QJsonValue &p : std::as_const(products))
            made += int(p.toObject().value(s("productMaterials")).toArray().size());
        for (const QJsonValue &v : r.json().toArray()) {
            QJsonObject line = v.toObject();
            const qsizetype at = indexOfOid(products, line.value(s("productId")).toString());
            if (at < 0)
                return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
            QJsonObject product = products.at(at).toObject();
            QJsonArray lines = product.value(s("productMaterials")).toArray();
            line.insert(s("oid"), s("PM-new-%1").arg(++made));
            line.remove(s("measure"));
            // A new line has no price until the price path or a line change sets one.
            line.insert(s("price"), QJsonValue::Null);
            lines.append(line);
            product.insert(s("productMaterials"), lines);
            products.replace(at, product);
        }
        return ok();
    });
    onGuarded("PUT", s("productMaterial"), [this](const RecordedRequest &r) {
        const QJsonObject change = r.json().toObject();
        const QString oid = change.value(s("oid")).toString();
        QJsonArray &products = collection(s("products"));
        // The request names only the line, so every product is searched until one holds it.
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject product = products.at(i).toObject();
            QJsonArray lines = product.value(s("productMaterials")).toArray();
            const qsizetype at = indexOfOid(lines, oid);
            if (at < 0)
                continue;
            QJsonObject line = lines.at(at).toObject();
            // Only the fields the request lists are written. A listed field that the body lacks
            // reads as undefined, and inserting undefined removes that key from the line.
            for (const QJsonValue &field : change.value(s("PropertiesToUpdate")).toArray())
                line.insert(field.toString(), change.value(field.toString()));
            lines.replace(at, line);
            product.insert(s("productMaterials"), lines);
            products.replace(i, product);
            return ok(line);
        }
        return FakeReply::failure(s("Орц олдсонгүй."));
    });
    onGuarded("DELETE", s("productMaterial"), [this](const RecordedRequest &r) {
        const QString oid = r.queryValue(s("productMaterialId"));
        QJsonArray &products = collection(s("products"));
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject product = products.at(i).toObject();
            QJsonArray lines = product.value(s("productMaterials")).toArray();
            const qsizetype at = indexOfOid(lines, oid);
            if (at < 0)
                continue;
            lines.removeAt(at);
            product.insert(s("productMaterials"), lines);
            // Without this the deletion would stay in the local copies.
            products.replace(i, product);
            return ok();
        }
        return FakeReply::failure(s("Орц олдсонгүй."));
    });
    // Each line of the restaurant's cards takes the mean unit price its material was bought at
    // (purchase documents) within the period; a material not bought then keeps its price.
    onGuarded("PUT", s("productMaterial/price"), [this](const RecordedRequest &r) {
        const QDateTime from = queryDate(r.queryValue(s("startDate")));
        const QDateTime to = queryDate(r.queryValue(s("endDate")));
        // Equal start and end dates are accepted.
        if (!from.isValid() || !to.isValid() || to < from)
            return FakeReply::failure(s("Хугацаа буруу байна."));
        QHash<QString, QPair<double, int>> bought; // material -> sum of prices, lines
        for (const QJsonValue &v : collection(s("invoices"))) {
            const QJsonObject invoice = v.toObject();
            // Only type 1 counts as a purchase. A type that is missing or not a number reads as -1
            // and is passed over.
            if (invoice.value(s("type")).toInt(-1) != 1 || invoice.value(s("masterId")).toString() != r.queryValue(s("masterId")))
                continue;
            const QDateTime at = QDateTime::fromString(invoice.value(s("date")).toString(), Qt::ISODateWithMs);
            // Both ends of the period are included. The invoice date carries its own zone and the
            // period is local time, but QDateTime compares them as moments.
            if (!at.isValid() || at < from || at > to)
                continue;
            for (const QJsonValue &item : invoice.value(s("items")).toArray()) {
                const QJsonObject line = item.toObject();
                const auto price = numberOf(line.value(s("price")));
                if (!price)
                    continue;
                // The first use of a material creates its entry at 0.0 and 0.
                auto &sum = bought[line.value(s("materialId")).toString()];
                sum.first += *price;
                sum.second += 1;
            }
        }
        QJsonArray &products = collection(s("products"));
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject product = products.at(i).toObject();
            if (product.value(s("masterId")).toString() != r.queryValue(s("masterId")))
                continue;
            QJsonArray lines = product.value(s("productMaterials")).toArray();
            for (qsizetype l = 0; l < lines.size(); ++l) {
                QJsonObject line = lines.at(l).toObject();
                // A material without purchases gives a default pair with a count of 0, which also
                // keeps the division below away from zero.
                const auto sum = bought.value(line.value(s("materialId")).toString());
                if (sum.second == 0)
                    continue;
                // The mean is taken over invoice lines and not weighted by quantity: lines at
                // 18000 and 20000 give 19000 whatever their qty. The price is stored as a number
                // even where it was text before.
                line.insert(s("price"), sum.first / sum.second);
                lines.replace(l, line);
            }
            product.insert(s("productMaterials"), lines);
            products.replace(i, product);
        }
        return ok();
    });
}
