#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Enumerations of a restaurant; they travel and are stored as their zero-based index.
namespace MasterEnums {
Q_NAMESPACE
QML_ELEMENT

// The review state of a restaurant. A state's label is the translation of its name.
enum class MasterStatus { addForReview, pending, inReview, rejected, readyForSale };
Q_ENUM_NS(MasterStatus)

// The taxpayer kind of a restaurant.
enum class EntityType { organization, individual };
Q_ENUM_NS(EntityType)
} // namespace MasterEnums

using MasterEnums::EntityType;
using MasterEnums::MasterStatus;
