#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// One entry of the language sheet.
struct Language
{
    QString name;    // display name, in its own language
    QString nameKey; // translation key of the name
    QString code;
};

// The translation tables and the lookup of texts in the current language (Utils::state().langCode()).
class Lang
{
public:
    using Table = QHash<QString, QString>;

    // The supported language codes, in this order.
    static const QStringList &languages();
    // The entries of the language sheet.
    static const QList<Language> &languagesa();

    // Loads one table per supported code from the program's resources (":/i18n/<code>.json").
    // A table that cannot be read is left out (and reported); the others still load.
    static void initializeI18n();
    // The tables in use (tests may replace them).
    static const QHash<QString, Table> &tables();
    static void setTables(QHash<QString, Table> tables);
    // Reads one table's JSON text; every value becomes its text form.
    static std::optional<Table> parseTable(const QByteArray &json, QString *error = nullptr);

    // The text of the key in the current language, or "Хэл олдсонгүй" when the key or the
    // language's table is missing.
    static QString get(const QString &key);
    // The text of the key in the current language, or nothing.
    static std::optional<QString> getString(const QString &key);
    // The text of the key with every "#key_1" replaced by the value and every "#key_2" removed;
    // a missing key falls back like get().
    static QString getDynamic(const QString &key, const QString &value);

    static inline const QString missingText = QStringLiteral("Хэл олдсонгүй");
};

// The translations as QML sees them: Lang.get("key"). The texts rebind when the language
// changes, because every lookup also reads the language property.
class LangObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Lang)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    static LangObject *instance();
    // QML takes the shared instance.
    static LangObject *create(QQmlEngine *, QJSEngine *) { return instance(); }

    QString language() const;
    Q_INVOKABLE QString get(const QString &key, const QString &language = QString()) const;
    Q_INVOKABLE QString getDynamic(const QString &key, const QString &value, const QString &language = QString()) const;

    // Sets Utils::state().langCode() and tells every binding.
    void setLanguage(const QString &code);

signals:
    void languageChanged();

private:
    // Only instance() builds one: QML would build its own copy of a singleton that it can
    // construct, and that copy would never hear of a language change.
    explicit LangObject(QObject *parent = nullptr);
};
