#pragma once

#include "initType.h"

#include <QJsonObject>
#include <QString>

// The card-terminal link as the payment screens use it. Commands go to the card-reader
// plug-in over the call channel "dtb_link_method".
class DtbLink
{
public:
    static inline const QString methodChannelName = QStringLiteral("dtb_link_method");

    // Asks the reader to stop waiting for a card. The command is sent without waiting for the
    // plug-in's answer; the call itself always succeeds.
    QJsonObject doCancelCardRead();
};
