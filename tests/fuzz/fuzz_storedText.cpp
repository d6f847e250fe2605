// Feeds arbitrary stored text to the password cipher and to the member file reader.
#include "cipher.h"
#include "folders.h"
#include "fuzzSupport.h"
#include "secureStorage.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    static QTemporaryDir root;
    Folders::setRoot(root.path());
    const QByteArray bytes = fuzzBytes(data, size);
    QString error;
    (void)Utils::decrypt(QString::fromUtf8(bytes), &error);

    QFile file(SecureStorage::_getSecureFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        (void)SecureStorage::getItem(&error);
    }
    return 0;
}
