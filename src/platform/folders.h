#pragma once

#include <QString>

// The application's folders. With a root set (the environment variable VURN_DATA_DIR, or
// setRoot in tests) every folder lives below that root, so a test or a demo never touches the
// user's own folders.
namespace Folders {
QString documents();
QString temporary();
QString downloads();
QString appSupport();
// Files that may be fetched again whenever they are gone (map tiles).
QString cache();
// Sets the root for all folders; an empty text goes back to the system's folders.
void setRoot(const QString &root);
} // namespace Folders
