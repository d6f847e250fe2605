/*
 * Holds the translation tables in one process-wide store and looks texts up by the language code
 * in Utils::state(). initializeI18n() reads each resource file, parseTable() flattens it to key
 * and text, and the finished set replaces the store. Until that or setTables() has run, lookups
 * find no table and get() returns missingText. LangObject passes the same lookups to QML and
 * signals language changes, so bindings evaluate again.
 */
#include "lang.h"

#include "jsonReader.h"
#include "logging.h"
#include "utils.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQmlEngine>

namespace {
// A function-local static is built on first use, so the store exists even for a caller that runs
// during static initialisation.
QHash<QString, Lang::Table> &store()
{
    static QHash<QString, Lang::Table> t;
    return t;
}

QString textForm(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers are printed as integers to avoid exponents; others use the shortest digits
        // that read back to the same double, so 2.5 stays "2.5".
        if (jsonIsInteger(v))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Lists and objects become one compact JSON string; their inner keys are not reachable as
    // translation keys.
    default: return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
    }
}
} // namespace

const QStringList &Lang::languages()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("mn"), QStringLiteral("es"),
                                   QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ja"),
                                   QStringLiteral("kk"), QStringLiteral("ko"), QStringLiteral("ru"),
                                   QStringLiteral("zh")};
    return codes;
}

// A code added here needs an entry in languages() as well, since initializeI18n() loads tables
// just for the codes listed there.
const QList<Language> &Lang::languagesa()
{
    static const QList<Language> list{
        {QStringLiteral("Монгол хэл"), QStringLiteral("mongolian"), QStringLiteral("mn")},
        {QStringLiteral("English"), QStringLiteral("english"), QStringLiteral("en")},
        {QStringLiteral("中國人"), QStringLiteral("chinese"), QStringLiteral("zh")},
    };
    return list;
}

std::optional<Lang::Table> Lang::parseTable(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        // A parse error takes precedence; the fixed text is for valid JSON whose top level is not
        // an object, such as a list.
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    Table table;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), textForm(it.value()));
    return table;
}

void Lang::initializeI18n()
{
    QHash<QString, Table> tables;
    for (const QString &code : languages()) {
        QFile file(QStringLiteral(":/i18n/%1.json").arg(code));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcLang) << "no translation table for" << code;
            continue;
        }
        QString why;
        if (auto table = parseTable(file.readAll(), &why))
            tables.insert(code, *table);
        else
            qCWarning(lcLang) << "translation table" << code << "cannot be read:" << why;
    }
    // The whole store is replaced, so a language that failed to load has no table afterwards, even
    // if an earlier one existed.
    store() = std::move(tables);
}

const QHash<QString, Lang::Table> &Lang::tables()
{
    return store();
}

void Lang::setTables(QHash<QString, Table> tables)
{
    store() = std::move(tables);
}

// There is no fallback to another language: a key missing from the current table gives nothing
// even if the English table has it.
std::optional<QString> Lang::getString(const QString &key)
{
    const auto table = store().constFind(Utils::state().langCode());
    if (table == store().constEnd())
        return std::nullopt;
    const auto text = table->constFind(key);
    if (text == table->constEnd())
        return std::nullopt;
    return *text;
}

QString Lang::get(const QString &key)
{
    return getString(key).value_or(missingText);
}

// For example, "Table #key_1#key_2" with the value "7" gives "Table 7".
QString Lang::getDynamic(const QString &key, const QString &value)
{
    QString text = get(key);
    text.replace(QStringLiteral("#key_1"), value);
    text.remove(QStringLiteral("#key_2"));
    return text;
}

LangObject::LangObject(QObject *parent)
    : QObject(parent)
{
}

LangObject *LangObject::instance()
{
    static LangObject *object = [] {
        auto *o = new LangObject;
        // The object has no parent, and C++ ownership keeps a QML engine from deleting an instance
        // that C++ callers still use.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

QString LangObject::language() const
{
    return Utils::state().langCode();
}

// The unnamed argument is ignored here. A binding that passes Lang.language in it depends on that
// property and so runs again on languageChanged().
QString LangObject::get(const QString &key, const QString &) const
{
    return Lang::get(key);
}

QString LangObject::getDynamic(const QString &key, const QString &value, const QString &) const
{
    return Lang::getDynamic(key, value);
}

void LangObject::setLanguage(const QString &code)
{
    if (Utils::state().langCode() == code)
        return;
    // The state must change before the signal, because bindings call language() and get() again
    // while it is being emitted.
    Utils::state().setLangCode(code);
    emit languageChanged();
}
