#pragma once

#include <QString>
#include <optional>

// The table code of the web menu: one QR code per table, an address of the web menu whose query
// "qrData=" carries the branch's 36-character id followed by the 3-character table number.
struct HomeTableCode
{
    QString branchId;
    // Three characters, kept as text ("007").
    QString tableNo;

    static constexpr qsizetype branchIdLength = 36;
    static constexpr qsizetype tableNoLength = 3;
    static inline const QString marker = QStringLiteral("qrData=");

    // The code read from a scanned text, or none when the text is not a table code: the text is
    // an address on the web menu's host (webMenuHost, compared without case; no host configured
    // reads no code), splitting it at "qrData=" gives exactly two parts, and the second part is
    // exactly 39 characters (nothing may follow the table number). The branch id must have the
    // shape of a record id and the table number must be digits.
    static std::optional<HomeTableCode> read(const QString &text, const QString &webMenuHost);

    // The host of the configured web menu address (AppSettings::webMenuUrl); empty when none.
    static QString configuredHost();
};
