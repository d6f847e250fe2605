#pragma once

#include "lang.h"
#include "utils.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QString>

// One application object and the translation tables for every fuzz target.
inline void fuzzInitialise()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        auto *a = new QCoreApplication(argc, argv);
        Lang::initializeI18n();
        Utils::state().setLangCode(QStringLiteral("mn"));
        return a;
    }();
    Q_UNUSED(app)
}

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Splits the input at the first zero byte into two texts.
inline std::pair<QString, QString> fuzzTwoTexts(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero < 0)
        return {QString::fromUtf8(bytes), QString()};
    return {QString::fromUtf8(bytes.left(zero)), QString::fromUtf8(bytes.mid(zero + 1))};
}
