/*
 * Serves a demo restaurant's menu, its pictures and its day plans from tables in the code. seed()
 * turns the tables into JSON records in the service's collections; install() calls it and then
 * registers the picture, menu and plan calls. The menu and plan calls read and change the
 * collections, not the tables. A plan row holds a branch, a day, a product id and quantities, and
 * planOf() joins it to the product at the moment of the answer. seedItems() and orderableNames()
 * read the tables, so they do not follow changes made through the calls.
 */
#include "demoMenu.h"

#include "fakeMainService.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <optional>

namespace DemoMenu {
namespace {

// The names and messages are UTF-8 Mongolian text, so they are decoded here before they become
// JSON.
QString s(const char *text) { return QString::fromUtf8(text); }

// The style is one object, yet it is kept as an array of one element because a collection holds an
// array; menuWith() unpacks it.
const QString styleKey = QStringLiteral("menu.style");
const QString groupsKey = QStringLiteral("menu.groups");
const QString categoriesKey = QStringLiteral("menu.categories");
const QString productsKey = QStringLiteral("menu.products");
const QString packagesKey = QStringLiteral("menu.packages");
// Rows of all branches and days share this list. A row is picked out by branchId and day together,
// or by its own id.
const QString planKey = QStringLiteral("plan.items");

// Tile layouts by their stored index.
enum Layout { r1W1H1 = 0, r1W2H1 = 1, r1W3H1 = 2, r1W7H2 = 3, r2W1H1 = 4, r2W2H3f = 5, r2W2H3h = 6, r3W1H1 = 7, r3W2H3 = 8,
              r4W1H1 = 9, simple = 10, dynamic = 11, staggered = 12, list = 13 };
enum Type { food = 0, drink = 1 };

// The colour is used for the group's drawn icon and does not go into its record. The id also names
// the icon's path, which seed() and install() have to build the same way.
struct GroupSeed { const char *id; const char *name; const char *colour; bool hasPin; };
// groupId must be the id of a row in groupSeeds. Nothing checks it: an unknown id would go into
// the record as it stands.
struct CategorySeed { const char *id; const char *groupId; const char *name; };
// The rows below fill this struct by position, so a field put in the middle shifts the values
// after it in each row.
struct ProductSeed
{
    const char *id;
    const char *code;
    const char *name;
    const char *subTitle;
    const char *groupId;
    const char *categoryId; // "" for a group without categories
    double price;
    // In percent of the price, so 10 takes a tenth off. seed() sends this and also the price that
    // results.
    double discountPercent;
    Layout model;
    Type type;
    const char *packageId;  // "" when a take-away portion needs no container
    qint64 packageQty;
    qint64 packageInQty;
    qint64 calories;
    const char *portion;
    const char *note;
    // The state at the start; the visible call changes the stored record and not the table.
    bool isActive;
    const char *colour;
};

// The row order becomes the groups' order, 1 to 4. orderableNames() leaves the staff group out by
// its id, so a new id for it needs a change there too.
const GroupSeed groupSeeds[] = {
    {"G-FOOD", "Үндсэн хоол", "#F4841A", false},
    {"G-SOUP", "Шөл", "#C0392B", false},
    {"G-DRINK", "Ундаа", "#2E86C1", false},
    {"G-STAFF", "Ажилчдын хоол", "#00394D", true},
};

// The soup and staff groups have no category, so their products carry an empty categoryId and
// categoryName in the menu.
const CategorySeed categorySeeds[] = {
    {"K-MN", "G-FOOD", "Монгол хоол"},
    {"K-EU", "G-FOOD", "Европ хоол"},
    {"K-HOT", "G-DRINK", "Халуун ундаа"},
    {"K-COLD", "G-DRINK", "Хүйтэн ундаа"},
};

// Between them the rows use all fourteen layouts, so changing a row's model can leave a layout
// without an example. P-AMERICANO is the one inactive product and shows what the role changes in
// menu(). The row order is the order sent: the last two rows belong to the food group but get 19
// and 20, after the staff meals.
const ProductSeed productSeeds[] = {
    {"P-BUUZ", "1001", "Бууз", "6 ширхэг", "G-FOOD", "K-MN", 9500, 0, simple, food, "PKG-BOX", 1, 1, 620, "6 ш", "", true, "#E67E22"},
    {"P-KHUUSHUUR", "1002", "Хуушуур", "2 ширхэг, шарсан", "G-FOOD", "K-MN", 8000, 0, r2W2H3f, food, "PKG-BOX", 1, 2, 540, "2 ш", "", true, "#D35400"},
    {"P-TSUIVAN", "1003", "Цуйван", "Үхрийн мах, ногоо", "G-FOOD", "K-MN", 12500, 0, staggered, food, "PKG-BOX", 1, 1, 780, "350 г", "", true, "#CA6F1E"},
    {"P-SET", "1004", "Өдрийн сет", "Хоол, шөл, цай", "G-FOOD", "K-MN", 15900, 0, r1W3H1, food, "PKG-BOX", 2, 1, 1100, "1 сет", "Зөвхөн 12:00-14:00", true, "#AF601A"},
    {"P-CHICKEN", "1101", "Тахианы шарсан мах", "Төмсний зуушны хамт", "G-FOOD", "K-EU", 16900, 0, r2W2H3f, food, "PKG-BOX", 1, 1, 850, "300 г", "", true, "#F5B041"},
    {"P-STEAK", "1102", "Үхрийн стейк", "Medium, соустай", "G-FOOD", "K-EU", 28000, 10, r1W1H1, food, "PKG-BOX", 1, 1, 920, "250 г", "", true, "#922B21"},
    {"P-CAESAR", "1103", "Цезарь салат", "", "G-FOOD", "K-EU", 14500, 0, r2W1H1, food, "PKG-BOX", 1, 1, 430, "280 г", "", true, "#58D68D"},
    {"P-BANSH", "2001", "Банштай шөл", "", "G-SOUP", "", 9000, 0, list, food, "PKG-SOUP", 1, 1, 480, "400 мл", "", true, "#C0392B"},
    {"P-GURIL", "2002", "Гурилтай шөл", "Өндөгтэй", "G-SOUP", "", 10500, 0, list, food, "PKG-SOUP", 1, 1, 560, "450 мл", "", true, "#CD6155"},
    {"P-VEG", "2003", "Ногоотой шөл", "", "G-SOUP", "", 8500, 0, list, food, "PKG-SOUP", 1, 1, 260, "400 мл", "", true, "#52BE80"},
    {"P-MILKTEA", "3001", "Сүүтэй цай", "", "G-DRINK", "K-HOT", 2500, 0, r3W1H1, drink, "PKG-CUP", 1, 1, 120, "300 мл", "", true, "#F8C471"},
    {"P-CAPPUCCINO", "3002", "Капучино", "", "G-DRINK", "K-HOT", 7500, 0, r3W1H1, drink, "PKG-CUP", 1, 1, 150, "350 мл", "", true, "#7E5109"},
    {"P-AMERICANO", "3003", "Американо", "", "G-DRINK", "K-HOT", 6500, 0, r3W1H1, drink, "PKG-CUP", 1, 1, 10, "350 мл", "", false, "#4D3319"},
    {"P-COLA", "3101", "Кока-Кола", "0.5 л", "G-DRINK", "K-COLD", 3000, 0, r4W1H1, drink, "", 0, 0, 210, "500 мл", "", true, "#B03A2E"},
    {"P-WATER", "3102", "Рашаан ус", "0.5 л", "G-DRINK", "K-COLD", 1800, 0, r4W1H1, drink, "", 0, 0, 0, "500 мл", "", true, "#5DADE2"},
    {"P-JUICE", "3103", "Жүржийн шүүс", "Шинэхэн шахсан", "G-DRINK", "K-COLD", 5500, 0, r3W2H3, drink, "PKG-CUP", 1, 1, 180, "300 мл", "", true, "#F39C12"},
    {"P-STAFFLUNCH", "9001", "Ажилчдын өдрийн хоол", "", "G-STAFF", "", 6000, 0, dynamic, food, "", 0, 0, 700, "1 порц", "", true, "#5D6D7E"},
    {"P-STAFFTEA", "9002", "Ажилчдын цай", "", "G-STAFF", "", 1000, 0, r1W7H2, drink, "", 0, 0, 80, "250 мл", "", true, "#85929E"},
    {"P-PLOV", "1005", "Плов", "Хонины мах, луувантай", "G-FOOD", "K-MN", 13500, 10, r1W2H1, food, "PKG-BOX", 1, 1, 690, "320 г",
     "Өдөр бүр шинээр жигнэсэн будаа, хонины мах, шар лууван, сонгино, сармис, зира. Халуун ногоотой соустай хамт.", true, "#B9770E"},
    {"P-SALMON", "1104", "Хулд загас", "Лимонтой", "G-FOOD", "K-EU", 32000, 0, r2W2H3h, food, "PKG-BOX", 1, 1, 540, "220 г",
     "Шарсан ногоотой", true, "#E59866"},
};

// The ingredient icons of some products, in their order: the icon's file name and its size.
struct IngredSeed { const char *productId; const char *name; const char *size; };
// Rows of one product keep their order among themselves in the record. A name has to be in
// ingredIcons as well, or its url has no picture behind it. An empty size is sent as an empty
// string.
const IngredSeed ingredSeeds[] = {
    {"P-BUUZ", "salt.svg", "s"},
    {"P-TSUIVAN", "chili.svg", "l"},
    {"P-TSUIVAN", "leaf.svg", "m"},
    {"P-STEAK", "chili1.svg", "m"},
    {"P-STEAK", "salt.svg", ""},
    {"P-PLOV", "chili2.svg", "l"},
    {"P-PLOV", "leaf.svg", "s"},
    {"P-SALMON", "leaf.svg", "m"},
    {"P-JUICE", "leaf.svg", "s"},
};

// The ingredient icons the service serves under "demo/ingreds/": a pepper (plain, green,
// two-coloured), a salt cellar and a leaf.
struct IngredIcon { const char *name; const char *svg; };
// The name is the last part of the icon's path and is what ingredSeeds refers to. The drawings
// have a viewBox but no width or height, so they take the size of the space they are shown in.
const IngredIcon ingredIcons[] = {
    {"chili.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M14 3c0 2 1 3 3 3-1 8-6 14-13 15 5-4 7-9 7-14 1-2 2-4 3-4z" fill="#333"/></svg>)"},
    {"chili1.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M14 3c0 2 1 3 3 3-1 8-6 14-13 15 5-4 7-9 7-14 1-2 2-4 3-4z" fill="#2E9E48"/></svg>)"},
    {"chili2.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M14 3c0 2 1 3 3 3-1 8-6 14-13 15 5-4 7-9 7-14 1-2 2-4 3-4z" fill="#E03A1E"/><path d="M14 3c0 2 1 3 3 3l1-3z" fill="#2E9E48"/></svg>)"},
    {"salt.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M8 8h8l2 13H6z" fill="#333"/><path d="M9 3h6l1 5H8z" fill="#333"/></svg>)"},
    {"leaf.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M4 20C4 9 11 4 21 3c-1 10-6 17-17 17z" fill="#333"/></svg>)"},
};

struct PackageSeed { const char *id; const char *code; const char *name; double price; };
// The ids are what a product's packageId refers to. The price is the container's own and is not
// added to the product's price here.
const PackageSeed packageSeeds[] = {
    {"PKG-BOX", "BOX-01", "Хоолны сав", 500},
    {"PKG-SOUP", "SOUP-01", "Шөлний сав", 700},
    {"PKG-CUP", "CUP-01", "Аяга, таг", 300},
};

QByteArray picture(const QString &letter, const char *colour)
{
    // %1 stands twice, for the square and for the letter's fill. Both arguments go in with one
    // arg() call, so a percent sign in the letter is not taken for a placeholder. The letter is
    // escaped because a character such as & would break the SVG.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"
                          "<rect width=\"256\" height=\"256\" rx=\"24\" fill=\"%1\"/>"
                          "<circle cx=\"128\" cy=\"128\" r=\"84\" fill=\"#FFFFFF\" fill-opacity=\"0.85\"/>"
                          "<text x=\"128\" y=\"154\" font-size=\"84\" font-family=\"sans-serif\" text-anchor=\"middle\" "
                          "fill=\"%1\">%2</text></svg>")
        .arg(QString::fromLatin1(colour), letter.toHtmlEscaped())
        .toUtf8();
}

QJsonValue textOrNull(const char *text)
{
    // Used for packageId, where null means that no container is needed. An empty categoryId, in
    // contrast, is sent as an empty string.
    return *text ? QJsonValue(s(text)) : QJsonValue(QJsonValue::Null);
}

double discounted(double price, double percent)
{
    // 28000 at 10 percent gives 28000 * 90 / 100 = 25200, and 0 percent gives the price back.
    // Nothing is rounded.
    return price * (100 - percent) / 100;
}

int indexOfId(const QJsonArray &items, const QString &key, const QString &id)
{
    // The first match wins. planOf() runs this search for each row of the day, so with an enlarged
    // menu its cost grows as rows times products.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value(key).toString() == id)
            return int(i);
    }
    return -1;
}

// The day of a plan call's date text: its first ten characters, "yyyy-MM-dd".
QString dayOf(const QString &date)
{
    // A time after the day is cut off. The text is also parsed, so 30 February or a text that is
    // too short gives an empty string, which planArguments() turns into a failure. Plans are
    // compared by this text, so storing and searching must both use the form made here.
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QJsonObject menuWith(FakeMainService &service, const QJsonArray &products)
{
    // The products are the caller's choice: the menu's or a plan's. Groups, categories and
    // packages come whole from the store, so a group can appear without any product. An empty
    // style list becomes null, since first() needs an element.
    const QJsonArray style = service.collection(styleKey);
    return {{QStringLiteral("style"), style.isEmpty() ? QJsonValue(QJsonValue::Null) : style.first()},
            {QStringLiteral("groups"), service.collection(groupsKey)},
            {QStringLiteral("categories"), service.collection(categoriesKey)},
            {QStringLiteral("products"), products},
            {QStringLiteral("packages"), service.collection(packagesKey)}};
}

// The day's plan as a menu; null when the day has no plan.
QJsonValue planOf(FakeMainService &service, const QString &branchId, const QString &day)
{
    const QJsonArray &products = service.collection(productsKey);
    QJsonArray planned;
    for (const QJsonValue &value : service.collection(planKey)) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("branchId")).toString() != branchId || item.value(QStringLiteral("day")).toString() != day)
            continue;
        // The product is looked up now and not when the plan was made, so a price changed since
        // then shows in the plan. A row whose product is gone is passed over.
        const int at = indexOfId(products, QStringLiteral("id"), item.value(QStringLiteral("productId")).toString());
        if (at < 0)
            continue;
        QJsonObject product = products.at(at).toObject();
        // The product keeps its own id, and the plan row's id goes beside it as planItemId, which
        // the call that sets a quantity expects back.
        product.insert(QStringLiteral("planItemId"), item.value(QStringLiteral("id")));
        product.insert(QStringLiteral("saleQty"), item.value(QStringLiteral("saleQty")));
        product.insert(QStringLiteral("soldQty"), item.value(QStringLiteral("soldQty")));
        planned.append(product);
    }
    // A day without rows and a day whose products are all gone both end as null. The create call
    // relies on this to see whether it has to make the plan.
    if (planned.isEmpty())
        return QJsonValue(QJsonValue::Null);
    return menuWith(service, planned);
}

FakeReply missing(const QString &what)
{
    // The added word says "not found", so the argument is the noun that goes before it.
    return FakeReply::failure(what + s(" олдсонгүй"));
}

// The branch and day of a plan call, or the failure to answer with.
std::optional<FakeReply> planArguments(const RecordedRequest &request, QString &branchId, QString &day)
{
    // Both outputs are set before the checks, and an empty optional means they can be used. The
    // branch is tested first, so a call with neither is answered with the missing branch. Any
    // branch id that is not empty is accepted.
    branchId = request.queryValue(QStringLiteral("branchId"));
    day = dayOf(request.queryValue(QStringLiteral("date")));
    if (branchId.isEmpty())
        return missing(s("Салбар"));
    if (day.isEmpty())
        return FakeReply::failure(s("Огноо буруу байна"));
    return std::nullopt;
}

} // namespace

// The collections are assigned anew, so a second call brings back the start: changes of price and
// visibility are lost and the plans are emptied.
void seed(FakeMainService &service)
{
    // Paths are joined to this without a slash, so it has to end with one. The records keep full
    // urls made from it now; a base that changes later needs a new seed.
    const QString base = service.baseUrl();

    service.collection(styleKey) = QJsonArray{QJsonObject{
        {QStringLiteral("name"), s("Демо ресторан")},
        {QStringLiteral("branchName"), s("Төв салбар")},
        {QStringLiteral("currency"), 0},
        {QStringLiteral("logoUrl"), base + QStringLiteral("demo/icons/logo.svg")},
        {QStringLiteral("defaultColor"), QStringLiteral("#F4841A")},
        {QStringLiteral("backgroundColor"), QStringLiteral("#F7F8FA")},
        {QStringLiteral("textColor"), QStringLiteral("#00394D")},
        {QStringLiteral("productPadding"), 8},
        {QStringLiteral("productRadius"), 12},
        {QStringLiteral("groupModel"), 0},      // gridText
        {QStringLiteral("kioskGroupModel"), 2}, // grid
        {QStringLiteral("groupPadding"), 8},
        {QStringLiteral("groupRadius"), 10},
        {QStringLiteral("groupIconColor"), QStringLiteral("#00394D")},
        {QStringLiteral("menuFillType"), 0},
    }};

    QJsonArray groups;
    qint64 order = 0;
    for (const GroupSeed &g : groupSeeds) {
        const QString id = s(g.id);
        groups.append(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("name"), s(g.name)},
                                  {QStringLiteral("masterName"), s("Демо ресторан")},
                                  {QStringLiteral("svgUrl"), base + QStringLiteral("demo/icons/") + id + QStringLiteral(".svg")},
                                  {QStringLiteral("svgName"), id + QStringLiteral(".svg")},
                                  {QStringLiteral("order"), ++order},
                                  {QStringLiteral("hasPin"), g.hasPin}});
    }
    service.collection(groupsKey) = groups;

    QJsonArray categories;
    order = 0;
    // Categories are numbered in one run across the groups: 1 and 2 for food, 3 and 4 for drinks.
    for (const CategorySeed &c : categorySeeds)
        categories.append(QJsonObject{{QStringLiteral("id"), s(c.id)},
                                      {QStringLiteral("groupId"), s(c.groupId)},
                                      {QStringLiteral("name"), s(c.name)},
                                      {QStringLiteral("order"), ++order}});
    service.collection(categoriesKey) = categories;

    auto groupName = [](const char *id) {
        // qstrcmp compares the characters; == on two char pointers would compare addresses.
        for (const GroupSeed &g : groupSeeds)
            if (qstrcmp(g.id, id) == 0)
                return s(g.name);
        return QString();
    };
    auto categoryName = [](const char *id) {
        // An empty id matches no category and falls through to the empty name.
        for (const CategorySeed &c : categorySeeds)
            if (qstrcmp(c.id, id) == 0)
                return s(c.name);
        return QString();
    };

    QJsonArray products;
    order = 0;
    for (const ProductSeed &p : productSeeds) {
        const QString id = s(p.id);
        products.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("masterId"), masterId},
            {QStringLiteral("code"), s(p.code)},
            {QStringLiteral("name"), s(p.name)},
            {QStringLiteral("subTitle"), s(p.subTitle)},
            {QStringLiteral("groupId"), s(p.groupId)},
            {QStringLiteral("groupName"), groupName(p.groupId)},
            {QStringLiteral("categoryId"), s(p.categoryId)},
            {QStringLiteral("categoryName"), categoryName(p.categoryId)},
            {QStringLiteral("price"), p.price},
            {QStringLiteral("discountPercent"), p.discountPercent},
            {QStringLiteral("discountedPrice"), discounted(p.price, p.discountPercent)},
            {QStringLiteral("refundAmount"), 0},
            {QStringLiteral("imageId"), QStringLiteral("IMG-") + id},
            {QStringLiteral("imageUrl"), base + QStringLiteral("demo/images/") + id + QStringLiteral(".svg")},
            {QStringLiteral("note"), s(p.note)},
            {QStringLiteral("isActive"), p.isActive},
            {QStringLiteral("isService"), false},
            {QStringLiteral("productType"), int(p.type)},
            {QStringLiteral("isPackage"), false},
            {QStringLiteral("packageId"), textOrNull(p.packageId)},
            {QStringLiteral("packageQty"), p.packageQty},
            {QStringLiteral("packageInQty"), p.packageInQty},
            {QStringLiteral("model"), int(p.model)},
            {QStringLiteral("calories"), p.calories},
            {QStringLiteral("order"), ++order},
            {QStringLiteral("portion"), s(p.portion)},
            {QStringLiteral("ingreds"), [&] {
                 // Built by a lambda that is called at once, so the list stays inside the record's
                 // initialiser. A product without icons gets an empty array, not null.
                 QJsonArray ingreds;
                 for (const IngredSeed &i : ingredSeeds) {
                     if (qstrcmp(i.productId, p.id) == 0)
                         ingreds.append(QJsonObject{{QStringLiteral("name"), s(i.name)},
                                                    {QStringLiteral("url"), base + QStringLiteral("demo/ingreds/") + s(i.name)},
                                                    {QStringLiteral("size"), s(i.size)}});
                 }
                 return ingreds;
             }()},
        });
    }
    // A larger menu for measurements: VURN_DEMO_MENU_PRODUCTS products in all, the demo's own
    // repeated under new ids and names (their pictures are the originals').
    const int wanted = qEnvironmentVariableIntValue("VURN_DEMO_MENU_PRODUCTS");
    // seeds is the count before the loop, so i % seeds points at an original even while the array
    // grows. With 50 wanted, i runs from 20 to 49: the first copy is of product 0, with id
    // P-BUUZ-20 and order 21, and i = 40 copies it again as P-BUUZ-40. The test seeds > 0 keeps
    // the remainder from dividing by zero.
    for (qsizetype i = products.size(), seeds = products.size(); seeds > 0 && i < wanted; ++i) {
        QJsonObject copy = products.at(i % seeds).toObject();
        copy.insert(QStringLiteral("id"), QStringLiteral("%1-%2").arg(copy.value(QStringLiteral("id")).toString()).arg(i));
        copy.insert(QStringLiteral("name"), QStringLiteral("%1 %2").arg(copy.value(QStringLiteral("name")).toString()).arg(i));
        copy.insert(QStringLiteral("order"), i + 1);
        products.append(copy);
    }
    service.collection(productsKey) = products;

    QJsonArray packages;
    for (const PackageSeed &p : packageSeeds)
        packages.append(QJsonObject{{QStringLiteral("id"), s(p.id)},
                                    {QStringLiteral("code"), s(p.code)},
                                    {QStringLiteral("name"), s(p.name)},
                                    {QStringLiteral("price"), p.price}});
    service.collection(packagesKey) = packages;
    // Plan rows refer to products by id, so they start empty together with the new products.
    service.collection(planKey) = QJsonArray();
}

QStringList orderableNames()
{
    QStringList names;
    // Read from the table: 20 products less the inactive one and the two staff meals leave 17
    // names. Hiding or opening a product during the run does not change the list.
    for (const ProductSeed &p : productSeeds) {
        if (p.isActive && qstrcmp(p.groupId, "G-STAFF") != 0)
            names << s(p.name);
    }
    return names;
}

QList<MenuItem> seedItems()
{
    QList<MenuItem> out;
    for (const ProductSeed &p : productSeeds) {
        MenuItem item;
        item.id = s(p.id);
        item.name = s(p.name);
        item.groupId = s(p.groupId);
        for (const GroupSeed &g : groupSeeds)
            if (qstrcmp(g.id, p.groupId) == 0)
                item.groupName = s(g.name);
        // The group's name stands in until a category matches, so a soup has its group's name
        // here, while its menu record has an empty categoryName.
        item.categoryName = item.groupName;
        for (const CategorySeed &c : categorySeeds)
            if (qstrcmp(c.id, p.categoryId) == 0)
                item.categoryName = s(c.name);
        item.price = p.price;
        item.discountPercent = p.discountPercent;
        item.discountedPrice = discounted(p.price, p.discountPercent);
        item.isActive = p.isActive;
        out.append(item);
    }
    return out;
}

std::optional<MenuItem> seedItem(const QString &id)
{
    // The list is built again for each search. Ids made for an enlarged menu, such as P-BUUZ-20,
    // are not in the table and give an empty result.
    for (const MenuItem &item : seedItems())
        if (item.id == id)
            return item;
    return std::nullopt;
}

const QJsonArray &products(FakeMainService &service)
{
    // Seeds when the list is empty, so a caller need not have run install() first. The result
    // refers to the stored list and shows later changes; a caller who needs it as it was must copy
    // it.
    if (service.collection(productsKey).isEmpty())
        seed(service);
    return service.collection(productsKey);
}

QJsonObject menu(FakeMainService &service, int role)
{
    QJsonArray products;
    // Role 0 gets the active products alone and any other number gets the inactive ones too: 19
    // against 20 at the start, when the menu is not enlarged.
    for (const QJsonValue &p : service.collection(productsKey)) {
        if (role != 0 || p.toObject().value(QStringLiteral("isActive")).toBool())
            products.append(p);
    }
    return menuWith(service, products);
}

void install(FakeMainService &service)
{
    // The records must be in place before a call is answered. Running install() again also starts
    // the menu and the plans over.
    seed(service);
    FakeMainService *svc = &service;

    for (const ProductSeed &p : productSeeds) {
        // Drawn once and captured by value, so the handler owns its bytes. The path has to match
        // the imageUrl made in seed(). Copies in an enlarged menu keep their original's url, so
        // pictures for the table's rows are enough.
        const QByteArray svg = picture(s(p.name).left(1), p.colour);
        service.on("GET", QStringLiteral("demo/images/%1.svg").arg(s(p.id)),
                   [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
    }
    for (const GroupSeed &g : groupSeeds) {
        const QByteArray svg = picture(s(g.name).left(1), g.colour);
        service.on("GET", QStringLiteral("demo/icons/%1.svg").arg(s(g.id)),
                   [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
    }
    for (const IngredIcon &icon : ingredIcons) {
        const QByteArray svg(icon.svg);
        service.on("GET", QStringLiteral("demo/ingreds/%1").arg(s(icon.name)),
                   [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
    }
    // The logo shares its folder with the groups' icons, so no group may have the id "logo".
    const QByteArray logo = picture(s("Д"), "#00394D");
    service.on("GET", QStringLiteral("demo/icons/logo.svg"),
               [logo](const RecordedRequest &) { return FakeReply::raw(200, logo, "image/svg+xml"); });

    service.on("GET", QStringLiteral("branch/menu"), [svc](const RecordedRequest &r) {
        // The branch is required but chooses nothing: all branches share one menu.
        if (r.queryValue(QStringLiteral("branchId")).isEmpty())
            return missing(s("Салбар"));
        // A role that is missing or not a number becomes 0 and so gets the active products alone.
        return FakeReply::envelope(menu(*svc, r.queryValue(QStringLiteral("role")).toInt()));
    });

    service.on("PUT", QStringLiteral("branch/menu/item/update"), [svc](const RecordedRequest &r) {
        if (r.queryValue(QStringLiteral("branchId")).isEmpty())
            return missing(s("Салбар"));
        const QJsonObject body = r.json().toObject();
        QJsonArray &products = svc->collection(productsKey);
        const int at = indexOfId(products, QStringLiteral("id"), body.value(QStringLiteral("id")).toString());
        // A price that is not a JSON number, such as "9500" in quotes, is answered like an unknown
        // product, and nothing is changed.
        if (at < 0 || !body.value(QStringLiteral("price")).isDouble())
            return missing(s("Бүтээгдэхүүн"));
        QJsonObject product = products.at(at).toObject();
        const double price = body.value(QStringLiteral("price")).toDouble();
        product.insert(QStringLiteral("price"), price);
        // The discount percent stays as stored, so the lower price has to be worked out again: a
        // steak raised from 28000 to 30000 goes from 25200 to 27000. Without this the two prices
        // would no longer agree.
        product.insert(QStringLiteral("discountedPrice"),
                       discounted(price, product.value(QStringLiteral("discountPercent")).toDouble()));
        // A refundAmount left out of the body is stored as 0; the earlier amount is not kept.
        product.insert(QStringLiteral("refundAmount"), body.value(QStringLiteral("refundAmount")).toDouble());
        // product is a copy, so this line is what stores the change.
        products[at] = product;
        return FakeReply::envelope(product);
    });

    service.on("GET", QStringLiteral("branch/menu/item/visible"), [svc](const RecordedRequest &r) {
        QJsonArray &products = svc->collection(productsKey);
        const QString id = r.queryValue(QStringLiteral("id"));
        // The exact text "true" opens, and any other text closes.
        const bool active = r.queryValue(QStringLiteral("isActive")) == QStringLiteral("true");
        // A group's id opens or closes all of the group's products.
        if (indexOfId(svc->collection(groupsKey), QStringLiteral("id"), id) >= 0) {
            // The group was looked up before the products, so an id that both had would act on the
            // group. The flag is set on the products, as the group's record has none.
            for (qsizetype i = 0; i < products.size(); ++i) {
                QJsonObject product = products.at(i).toObject();
                if (product.value(QStringLiteral("groupId")).toString() == id) {
                    product.insert(QStringLiteral("isActive"), active);
                    products[i] = product;
                }
            }
            return FakeReply::envelope();
        }
        const int at = indexOfId(products, QStringLiteral("id"), id);
        if (at < 0)
            return missing(s("Бүтээгдэхүүн"));
        QJsonObject product = products.at(at).toObject();
        product.insert(QStringLiteral("isActive"), r.queryValue(QStringLiteral("isActive")) == QStringLiteral("true"));
        products[at] = product;
        return FakeReply::envelope();
    });

    service.on("GET", QStringLiteral("branch/plan"), [svc](const RecordedRequest &r) {
        QString branchId, day;
        if (auto failure = planArguments(r, branchId, day))
            return *failure;
        return FakeReply::envelope(planOf(*svc, branchId, day));
    });

    service.on("GET", QStringLiteral("branch/plan/create"), [svc](const RecordedRequest &r) {
        QString branchId, day;
        if (auto failure = planArguments(r, branchId, day))
            return *failure;
        // A day that already has a plan is left as it is, so asking twice neither doubles the rows
        // nor resets their quantities.
        if (planOf(*svc, branchId, day).isNull()) {
            QJsonArray &plan = svc->collection(planKey);
            for (const QJsonValue &value : svc->collection(productsKey)) {
                const QJsonObject product = value.toObject();
                // A product hidden at this moment gets no row, and it does not join the existing
                // plan when it is opened later.
                if (!product.value(QStringLiteral("isActive")).toBool())
                    continue;
                // The id joins branch, day and product. A product has one row in a day's plan, so
                // this needs no counter to tell the rows apart.
                plan.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("PL-%1-%2-%3")
                                                                   .arg(branchId, day, product.value(QStringLiteral("id")).toString())},
                                        {QStringLiteral("branchId"), branchId},
                                        {QStringLiteral("day"), day},
                                        {QStringLiteral("productId"), product.value(QStringLiteral("id"))},
                                        {QStringLiteral("saleQty"), 0},
                                        {QStringLiteral("soldQty"), 0}});
            }
        }
        // Read again, now with the added rows. With no active product there are no rows, and the
        // answer is null.
        return FakeReply::envelope(planOf(*svc, branchId, day));
    });

    service.on("DELETE", QStringLiteral("branch/plan"), [svc](const RecordedRequest &r) {
        QString branchId, day;
        if (auto failure = planArguments(r, branchId, day))
            return *failure;
        QJsonArray &plan = svc->collection(planKey);
        // The rows that stay are gathered in a new array and put back in one step, so nothing is
        // removed while the loop walks the list. A day without a plan is answered as a success
        // too.
        QJsonArray kept;
        for (const QJsonValue &value : plan) {
            const QJsonObject item = value.toObject();
            if (item.value(QStringLiteral("branchId")).toString() != branchId || item.value(QStringLiteral("day")).toString() != day)
                kept.append(item);
        }
        plan = kept;
        return FakeReply::envelope();
    });

    service.on("PUT", QStringLiteral("branch/plan/item"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        QJsonArray &plan = svc->collection(planKey);
        // The row's id alone finds it, so this call needs no branch or day.
        const int at = indexOfId(plan, QStringLiteral("id"), body.value(QStringLiteral("planItemId")).toString());
        const QJsonValue qty = body.value(QStringLiteral("saleQty"));
        if (at < 0)
            return missing(s("Төлөвлөгөө"));
        // Zero is allowed. A negative number, or one sent as text, is refused before anything is
        // stored.
        if (!qty.isDouble() || qty.toDouble() < 0)
            return FakeReply::failure(s("Тоо хэмжээ буруу байна"));
        QJsonObject item = plan.at(at).toObject();
        item.insert(QStringLiteral("saleQty"), qty.toInteger());
        plan[at] = item;
        // The answer is the plan row itself, with its branchId, day and productId, and not the
        // joined product that the plan call gives.
        return FakeReply::envelope(item);
    });
}

} // namespace DemoMenu
