#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Enumerations of the catalogue; they travel and are stored as their zero-based index.
namespace CatalogueEnums {
Q_NAMESPACE
QML_ELEMENT

// What a product is; its text form is "ProductType." and the value's name.
enum class ProductType { food, drink, other };
Q_ENUM_NS(ProductType)
} // namespace CatalogueEnums

using CatalogueEnums::ProductType;
