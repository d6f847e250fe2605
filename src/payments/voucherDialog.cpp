/*
 * Builds the gift-card code key by key. keys() is both the pad's layout and the filter of
 * addKey(), which ignores unlisted labels, lower-case letters included.
 */
#include "voucherDialog.h"

QStringList VoucherPadModel::keys()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
            QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"),
            QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
            QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("K"), QStringLiteral("backspace")};
}

void VoucherPadModel::addKey(const QString &key)
{
    // Tested first because "backspace" is itself in keys() and would otherwise be appended as
    // text.
    if (key == QStringLiteral("backspace")) {
        if (m_code.isEmpty())
            return;
        m_code.chop(1);
    } else if (m_code.size() < codeLength && keys().contains(key)) {
        m_code += key;
    } else {
        return;
    }
    emit changed();
}
