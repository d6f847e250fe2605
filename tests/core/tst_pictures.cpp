/*
 * Tests the way pictures come into the program: picked or given files become compressed copies in
 * the temporary folder, and downloads are saved in the documents folder. It also covers opening
 * links, reading a file as base64, and the JSON readers and requests for support topics, icons and
 * wallet entries. Source files are written under one temporary directory that all tests share,
 * each test using subfolders of its own. Recording objects created inside a test take the place of
 * dialogs, link opener and picker. Results of awaited calls are checked in two steps: first that
 * the call ended, then what it gave.
 */
#include "appSettings.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "firebaseUtils.h"
#include "folders.h"
#include "help.h"
#include "imageCompressor.h"
#include "imagePicker.h"
#include "lang.h"
#include "links.h"
#include "myImage.h"
#include "pictureFiles.h"
#include "recordingPlatform.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"
#include "walletModel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::await;

namespace {
// Given as a value to with(), this asks for the key to be missing, which the readers may treat
// differently from a key holding null.
const QJsonValue absent(QJsonValue::Undefined);

// Gives a changed copy and leaves its argument alone, so each row starts from the same complete
// object and differs in one key.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// Encodes a picture of one colour in memory. The default 40 by 30 is the size that tests look for
// again in the compressed copy, which shows that small pictures are not scaled.
QByteArray imageBytes(const char *format, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Makes the missing parent folders first, then replaces whatever the file held. The file is closed
// on return, so its bytes are on disk before the test goes on; a short write gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A compressor that writes nothing.
class BrokenCompressor final : public ImageCompressor
{
public:
    // An empty optional is how a compressor reports failure; no exception or error text goes with
    // it.
    QCoro::Task<std::optional<QString>> compressAndGetFile(QString, QString) override { co_return std::nullopt; }
};

// What removePictureCopy is asked to remove.
enum RemovalCase {
    fileInFolderNamedLikeACopy,
    fileThroughLinkedFolder,
    ownFileNamedLikeACopy,
    linkNamedLikeACopyToOwnFile,
    linkNamedLikeACopyToACopy,
    copyMade,
    // Uses the same setup as copyMade. The difference comes after the first removal, when the
    // freed name is taken by a foreign file.
    copyAskedTwice,
};

// A complete, valid wallet entry. The type 1, the att of -1 and the amount of 5000 are what
// walletReader later expects to see as giftCard and -5000, so a change here must be made there
// too.
QJsonObject walletJson()
{
    return QJsonObject{
        {"id", "w-1"}, {"masterId", "m-1"}, {"masterName", "Хоол"}, {"promoCode", QJsonValue::Null},
        {"amount", 5000}, {"att", -1}, {"type", 1}, {"date", "2024-03-05T14:30:00"},
    };
}
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with its contents. As it is not emptied
    // between tests, file names must not clash, hence subfolders such as big, x and pick.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once before the first init(), although it is declared after it, so the
    // isolation is in place before any state is created.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(m_dir.isValid());
    }

    // ---- the compressed copy

    void pictureSuffix_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected"); // empty: not a picture the program takes

        QTest::newRow("jpg") << "/p/photo.jpg" << "jpg";
        QTest::newRow("jpeg") << "/p/photo.jpeg" << "jpeg";
        QTest::newRow("png") << "/p/photo.png" << "png";
        // The suffix is compared without regard to case but returned as it was written, so the
        // copy can keep the user's spelling.
        QTest::newRow("upper PNG") << "/p/image.PNG" << "PNG";
        QTest::newRow("mixed JpEg") << "/p/a.JpEg" << "JpEg";
        QTest::newRow("dots in the name") << "/p/my.photo.jpg" << "jpg";
        // Only the file's own name counts: the folder ends in .jpg, but the answer is png.
        QTest::newRow("folder named like a picture") << "/p/shots.jpg/x.png" << "png";
        QTest::newRow("folder with jp, file without suffix") << "/p/ajp/notes" << "";
        QTest::newRow("folder.png, text file") << "/p/old.png/readme.txt" << "";
        QTest::newRow("gif") << "/p/anim.gif" << "";
        // Only the part after the last dot counts, so the .jpg in the middle does not make this a
        // picture.
        QTest::newRow("jpg not last") << "/p/photo.jpg.zip" << "";
        QTest::newRow("jpx") << "/p/photo.jpx" << "";
    }

    // A missing answer is turned into an empty string here, which lets one column hold both the
    // expected suffix and a refusal.
    void pictureSuffix()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QCOMPARE(Utils::pictureSuffix(file).value_or(QString()), expected);
    }

    void compressFileWritesACopyOfItsOwn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG in a .jpg folder") << "shots.jpg/Photo.PNG" << QByteArray("PNG");
        QTest::newRow("jpeg") << "a/b.jpeg" << QByteArray("JPEG");
        // The suffix and the format name differ: JPG is only part of the file name, while JPEG is
        // the name Qt's image writer is given.
        QTest::newRow("JPG") << "c/IMG_1.JPG" << QByteArray("JPEG");
    }

    // The copy goes into the program's temporary folder with the picture's suffix, under a name
    // that no other pick shares; the user's folder is left as it was.
    void compressFileWritesACopyOfItsOwn()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        TestSupport::RecordingDialogs dialogs;
        QVERIFY(writeFile(path(name), imageBytes(format.constData())));
        const QDir folder = QFileInfo(path(name)).absoluteDir();
        // Hidden entries are listed too, so a dot file left beside the picture would also be
        // noticed.
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // first says that the call ended in time, and *first that it holds a copy. Both results
        // are kept in variables because a copy disappears when its holder does.
        const auto first = await(Utils::compressFile(path(name)));
        QVERIFY(first && *first);
        const auto second = await(Utils::compressFile(path(name)));
        QVERIFY(second && *second);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // The same picture was compressed twice. Sharing one name would let the second pick
        // overwrite the first copy, and removing one would remove both.
        QVERIFY(first->path() != second->path());
        for (const QString &copy : {first->path(), second->path()}) {
            const QFileInfo info(copy);
            QCOMPARE(info.absolutePath(), QFileInfo(Folders::temporary()).absoluteFilePath());
            QCOMPARE(info.suffix(), QFileInfo(name).suffix());
            // The temporary folder may be shared with other users of the machine, so the copy must
            // not be readable by them.
            QVERIFY(!info.permissions().testFlag(QFileDevice::ReadOther));
            QCOMPARE(QImage(copy).size(), QSize(40, 30));
        }
        QVERIFY(dialogs.infos.isEmpty());
        // Removing a copy removes that copy alone; the picture it came from stays.
        QVERIFY(Utils::removePictureCopy(first->path()));
        QVERIFY(!QFile::exists(first->path()));
        QVERIFY(QFile::exists(second->path()));
        // The original picture is no copy, so the request is turned down with false and the file
        // stays.
        QVERIFY(!Utils::removePictureCopy(path(name)));
        QVERIFY(QFile::exists(path(name)));
        QVERIFY(Utils::removePictureCopy(second->path()));
        QVERIFY(!QFile::exists(second->path()));
    }

    // A picture in a folder the user cannot write is taken all the same, and a file named like
    // an old copy beside it is not touched.
    void aPictureInAReadOnlyFolderIsTaken()
    {
        const QString folderPath = path(QStringLiteral("readonly"));
        QVERIFY(writeFile(folderPath + QStringLiteral("/logo.png"), imageBytes("PNG")));
        QVERIFY(writeFile(folderPath + QStringLiteral("/logo_out.png"), "the user's own file"));
        // QFile is given the path of a folder here; it is not opened, only used to read and set
        // the permissions.
        QFile folderFile(folderPath);
        const QFileDevice::Permissions was = folderFile.permissions();
        // Read and enter rights stay and all write rights go, so the folder can be listed but no
        // file can be created in it.
        QVERIFY(folderFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
        // A failed check returns from the function at once, so the rights are restored by a guard.
        // Without them the temporary directory could not delete the files in this folder at the
        // end.
        const auto restore = qScopeGuard([&] { folderFile.setPermissions(was); });
        const QDir folder(folderPath);
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(before, (QStringList{QStringLiteral("logo.png"), QStringLiteral("logo_out.png")}));

        const auto out = await(Utils::compressFile(folderPath + QStringLiteral("/logo.png")));
        QVERIFY(out && *out);
        // The copy's path must lie outside the picture's folder altogether, not merely have
        // another name in it.
        QVERIFY(!out->path().startsWith(folder.absolutePath()));
        QCOMPARE(QImage(out->path()).size(), QSize(40, 30));
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QFile own(folderPath + QStringLiteral("/logo_out.png"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("the user's own file"));
        QVERIFY(Utils::removePictureCopy(out->path()));
        QVERIFY(!QFile::exists(out->path()));
    }

    void removesOnlyTheCopiesItMade_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a file inside a folder named like a copy") << int(fileInFolderNamedLikeACopy) << false;
        QTest::newRow("a file reached through a linked folder named like a copy") << int(fileThroughLinkedFolder) << false;
        QTest::newRow("the user's own file named like a copy") << int(ownFileNamedLikeACopy) << false;
        QTest::newRow("a link named like a copy, to the user's file") << int(linkNamedLikeACopyToOwnFile) << false;
        QTest::newRow("a link named like a copy, to a copy") << int(linkNamedLikeACopyToACopy) << false;
        QTest::newRow("a copy the program made") << int(copyMade) << true;
        // The expected value is that of the first request, which does remove the copy. The second
        // request is checked separately at the end of the test.
        QTest::newRow("the same copy asked for twice") << int(copyAskedTwice) << true;
    }

    // Only a copy the program made, as a regular file directly in the temporary folder, is ever
    // removed, and only once; every other file (and link) stays as it was.
    void removesOnlyTheCopiesItMade()
    {
        QFETCH(int, which);
        QFETCH(bool, removed);
        const QDir temporary(Folders::temporary());
        // The temporary folder may not exist yet, and the cases below write files and links into
        // it directly.
        QVERIFY(temporary.mkpath(QStringLiteral(".")));
        // Plays the user's own folder, away from the program's temporary one, and is new for each
        // row.
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString photo = user.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeFile(photo, imageBytes("JPEG")));
        // Both names begin like those of real copies, so a check on the name alone would let them
        // through.
        const QString folderLikeACopy = temporary.filePath(QStringLiteral("vurn-picture-x"));
        const QString nameLikeACopy = temporary.filePath(QStringLiteral("vurn-picture-holiday.jpg"));
        // Runs on each way out, including a failed check. A link is removed as a link, because
        // deleting recursively through it would empty the user's folder that it points to.
        const auto tidy = qScopeGuard([&] {
            QFile::remove(nameLikeACopy);
            if (QFileInfo(folderLikeACopy).isSymLink())
                QFile::remove(folderLikeACopy);
            else
                QDir(folderLikeACopy).removeRecursively();
        });

        // Declared outside the switch so that the copy is still held during the checks below; its
        // file is removed as soon as the holder goes.
        std::optional<Utils::PictureCopy> copy;
        QString asked;
        QStringList staying; // names that must still be there afterwards, links as links
        switch (which) {
        case fileInFolderNamedLikeACopy:
            asked = folderLikeACopy + QStringLiteral("/photo.jpg");
            // The file lies one level below the temporary folder, and only its parent folder has a
            // name like a copy's. writeFile creates that folder.
            QVERIFY(writeFile(asked, imageBytes("JPEG")));
            staying << asked;
            break;
        case fileThroughLinkedFolder:
            // The user's photo folder, reached through a link named like a copy's folder.
            QVERIFY(QFile::link(user.path(), folderLikeACopy));
            // By its text this path lies under the temporary folder, yet the file it leads to is
            // the user's photo. What has to stay is therefore the photo itself.
            asked = folderLikeACopy + QStringLiteral("/photo.jpg");
            QVERIFY(QFileInfo::exists(asked));
            staying << photo;
            break;
        case ownFileNamedLikeACopy:
            asked = nameLikeACopy;
            // Right place, right kind of name and a regular file, but the program did not make it.
            // Only knowledge of the copies made can tell it from a real one.
            QVERIFY(writeFile(asked, imageBytes("JPEG")));
            staying << asked;
            break;
        case linkNamedLikeACopyToOwnFile:
            asked = nameLikeACopy;
            // The link sits in the temporary folder and points to the user's photo. Both must
            // stay: the link as a link, and the photo untouched.
            QVERIFY(QFile::link(photo, asked));
            staying << asked << photo;
            break;
        case linkNamedLikeACopyToACopy:
            copy = await(Utils::compressFile(photo));
            QVERIFY(copy && *copy);
            asked = nameLikeACopy;
            // The link leads to a real copy, but the request names the link. Neither of the two
            // may go, since the link's name was not handed out by compressFile.
            QVERIFY(QFile::link(copy->path(), asked));
            staying << asked << copy->path();
            break;
        // Both cases ask for a real copy by the path it was given; what must stay is the photo it
        // was made from.
        case copyMade:
        case copyAskedTwice:
            copy = await(Utils::compressFile(photo));
            QVERIFY(copy && *copy);
            asked = copy->path();
            staying << photo;
            break;
        }

        QCOMPARE(Utils::removePictureCopy(asked), removed);
        for (const QString &name : std::as_const(staying))
            QVERIFY2(QFileInfo(name).isSymLink() || QFileInfo(name).isFile(), qPrintable(name));
        // exists() follows links and says no for one whose target is gone, so links are asked
        // about separately. The entry must be there exactly when nothing was removed.
        QCOMPARE(QFileInfo(asked).isSymLink() || QFileInfo::exists(asked), !removed);
        if (which == copyAskedTwice) {
            // The name is taken again by a file the program did not make: asked again, it stays.
            QVERIFY(writeFile(asked, "someone else's"));
            // The first removal must also forget the name. If it were still remembered, this
            // foreign file would be taken for a copy and deleted.
            QVERIFY(!Utils::removePictureCopy(asked));
            QVERIFY(QFile::exists(asked));
            // The program refuses to remove this file, so the test does it and the temporary
            // folder is clean for later rows.
            QVERIFY(QFile::remove(asked));
        }
        if (which == linkNamedLikeACopyToACopy) {
            // The copy itself still goes when asked for by its own name.
            QVERIFY(Utils::removePictureCopy(copy->path()));
            // With the copy gone the link points to nothing, yet it is still there as a link:
            // removing a copy does not clear away links to it.
            QVERIFY(QFileInfo(asked).isSymLink());
        }
    }

    void heldCopyGoesWithItsHolder_data()
    {
        QTest::addColumn<int>("how");
        // The numbers are the case labels of the switch in the test below.
        QTest::newRow("the holder is destroyed") << 0;
        QTest::newRow("the holder lets it go") << 1;
        QTest::newRow("another copy replaces it") << 2;
        QTest::newRow("moved to another holder, which goes") << 3;
    }

    // A held copy is removed when its holder drops it, and only then.
    void heldCopyGoesWithItsHolder()
    {
        QFETCH(int, how);
        QVERIFY(writeFile(path("held/p.png"), imageBytes("PNG")));
        auto made = await(Utils::compressFile(path("held/p.png")));
        QVERIFY(made && *made);
        const QString file = made->path();
        // Ownership moves from the awaited result into holder. The optional lets the test choose
        // the moment at which the holder is destroyed.
        auto holder = std::make_optional<Utils::PictureCopy>(std::move(*made));
        // Destroys the object that was moved from. The file must survive this, which shows that a
        // moved-from copy no longer owns anything.
        made.reset();
        QVERIFY(QFile::exists(file));
        QCOMPARE(holder->path(), file);
        switch (how) {
        case 0:
            // Resets the optional, which destroys the PictureCopy inside it and with it the file.
            holder.reset();
            break;
        case 1:
            // The arrow makes this the reset of the PictureCopy and not of the optional: the
            // holder lives on but is empty, and its file is gone.
            holder->reset();
            QVERIFY(!*holder);
            break;
        case 2: {
            auto other = await(Utils::compressFile(path("held/p.png")));
            QVERIFY(other && *other);
            const QString next = other->path();
            *holder = std::move(*other);
            // After the assignment the holder owns the second file. The first must have been
            // removed by the assignment itself, which the check after the switch confirms.
            QCOMPARE(holder->path(), next);
            QVERIFY(QFile::exists(next));
            holder.reset();
            QVERIFY(!QFile::exists(next));
            break;
        }
        case 3: {
            // The local variable is the new owner and lives until the end of this block.
            // Destroying the old holder leaves the file alone; leaving the block removes it.
            Utils::PictureCopy moved = std::move(*holder);
            holder.reset();
            QVERIFY(QFile::exists(file));
            QCOMPARE(moved.path(), file);
            break;
        }
        }
        // All four ways end here: the copy is gone, and the picture it was made from is still in
        // its place.
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(path("held/p.png")));
    }

    void compressorScalesLargePictures()
    {
        // The copy is 1920 wide, a factor of 1920 / 2400 = 0.8, and the height follows with 1200 *
        // 0.8 = 960, so the proportions are kept.
        QVERIFY(writeFile(path("big/wide.jpg"), imageBytes("JPEG", QSize(2400, 1200))));
        const auto out = await(Utils::compressFile(path("big/wide.jpg")));
        QVERIFY(out && *out);
        QImageReader reader(out->path());
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(1920, 960));
    }

    void compressFileRefuses()
    {
        TestSupport::RecordingDialogs dialogs;
        // Another kind of file: the note, and nothing.
        QVERIFY(writeFile(path("x/notes.txt"), "text"));
        auto out = await(Utils::compressFile(path("x/notes.txt")));
        QVERIFY(out);
        QVERIFY(!*out);
        QCOMPARE(dialogs.infos, QStringList{Utils::imageSuffixNote});

        // A .jpg that is no picture: the compressor writes nothing.
        QVERIFY(writeFile(path("x/fake.jpg"), "not a picture"));
        // The list is taken before the failing calls and compared after each, so an empty file
        // left under a reserved name would show up.
        const QStringList copiesBefore = QDir(Folders::temporary()).entryList(QDir::Files);
        // The name passes the suffix check, so this failure comes from the content. Unlike a wrong
        // suffix it raises no note, as the count at the end of the test shows.
        out = await(Utils::compressFile(path("x/fake.jpg")));
        QVERIFY(out && !*out);
        QVERIFY(!QFile::exists(path("x/fake_out.jpg")));
        // The name taken for the copy does not stay behind.
        QCOMPARE(QDir(Folders::temporary()).entryList(QDir::Files), copiesBefore);

        // A compressor that produces nothing gives nothing.
        BrokenCompressor broken;
        ImageCompressor::install(&broken);
        QVERIFY(writeFile(path("x/good.png"), imageBytes("PNG")));
        out = await(Utils::compressFile(path("x/good.png")));
        // The replacement is taken out before the result is checked, since a failed check returns
        // from here and broken would be destroyed while still installed.
        ImageCompressor::install(nullptr);
        QVERIFY(out && !*out);
        QCOMPARE(QDir(Folders::temporary()).entryList(QDir::Files), copiesBefore);
        // Still the one note from the text file: neither the unreadable picture nor the failing
        // compressor added another.
        QCOMPARE(dialogs.infos.size(), 1);
    }

    void pickImage()
    {
        TestSupport::RecordingDialogs dialogs;
        TestSupport::ScriptedImagePicker picker;
        QVERIFY(writeFile(path("pick/cam.Png"), imageBytes("PNG")));
        QVERIFY(writeFile(path("pick/doc.pdf"), "%PDF"));
        // One answer for each pick, used in order: a picture, a cancelled choice, and a file of
        // another kind.
        picker.answers = {path("pick/cam.Png"), std::nullopt, path("pick/doc.pdf")};

        auto out = await(Utils::pickImage(ImageSource::camera));
        QVERIFY(out && *out);
        QCOMPARE(QFileInfo(out->path()).absolutePath(), QFileInfo(Folders::temporary()).absoluteFilePath());
        // The mixed-case suffix of the picked file comes through both picking and compressing
        // unchanged.
        QCOMPARE(QFileInfo(out->path()).suffix(), QStringLiteral("Png"));
        QVERIFY(!QFile::exists(path("pick/cam_out.Png")));
        // Cancelled.
        out = await(Utils::pickImage(ImageSource::gallery));
        QVERIFY(out && !*out);
        // Not a picture the program takes.
        out = await(Utils::pickImage(ImageSource::gallery));
        QVERIFY(out && !*out);
        // Only the PDF leads to a note. Cancelling is the user's own choice and passes without a
        // message.
        QCOMPARE(dialogs.infos, QStringList{Utils::imageSuffixNote});
        QCOMPARE(picker.asked, (QList<ImageSource>{ImageSource::camera, ImageSource::gallery, ImageSource::gallery}));
    }

    // The desktop's picker is answered by the window's file dialog through ImagePickRequest.
    void desktopPicker()
    {
        ImagePickRequest *request = ImagePickRequest::instance();
        QCOMPARE(&ImagePicker::instance(), static_cast<ImagePicker *>(request));
        QVERIFY(writeFile(path("desk/p.jpg"), imageBytes("JPEG")));

        // No dialog in the window: nothing.
        auto out = await(Utils::pickImage(ImageSource::gallery));
        // As long as no dialog is attached, a pick has to end at once with nothing; otherwise it
        // would wait for an answer that nobody can give.
        QVERIFY(out && !*out);

        request->attach();
        int opened = 0;
        // The handler is shared through a pointer, so the test can swap what the dialog does
        // between picks while the signal connection stays the same.
        auto answer = std::make_shared<std::function<void()>>();
        auto connection = QObject::connect(request, &ImagePickRequest::opened, request, [&] {
            ++opened;
            // The answer is put off until opened() has returned, as with a real dialog, where the
            // user takes some time.
            QTimer::singleShot(0, request, [answer] { (*answer)(); });
        });

        *answer = [&] { request->accept(QUrl::fromLocalFile(path("desk/p.jpg"))); };
        out = await(Utils::pickImage(ImageSource::camera));
        QVERIFY(out && *out);
        QCOMPARE(QFileInfo(out->path()).absolutePath(), QFileInfo(Folders::temporary()).absoluteFilePath());
        QCOMPARE(QImage(out->path()).size(), QSize(40, 30));
        QVERIFY(!QFile::exists(path("desk/p_out.jpg")));
        // An answered pick must no longer be pending, or the next one would be refused as a second
        // pick.
        QVERIFY(!request->pending());

        // A second pick while the dialog is open gives nothing; the first still ends.
        *answer = [&] {
            // This runs while the first pick is still waiting. The second must come back empty at
            // once without opening a dialog, and the cancel afterwards belongs to the first.
            const auto second = await(request->pickImage(ImageSource::gallery), 1000);
            QVERIFY(second && !*second);
            request->cancel();
        };
        out = await(Utils::pickImage(ImageSource::gallery));
        QVERIFY(out && !*out);

        // A dialog answering at once, inside opened().
        QObject::disconnect(connection);
        connection = QObject::connect(request, &ImagePickRequest::opened, request, [&] {
            // The answer arrives while the signal is still being sent, before the pick has started
            // to wait, and must not be lost. The address is not a local file, so the pick gives
            // nothing.
            request->accept(QUrl(QStringLiteral("https://example.com/x.jpg")));
        });
        const auto remote = await(request->pickImage(ImageSource::gallery));
        QVERIFY(remote && !*remote);

        // The dialog goes away while a pick is open: the pick ends with nothing.
        QObject::disconnect(connection);
        connection = QObject::connect(request, &ImagePickRequest::opened, request, [&] {
            // Closing the window is played by detach(), which has to end the open pick as well, or
            // its caller would wait forever.
            QTimer::singleShot(0, request, [request] { request->detach(); });
        });
        out = await(Utils::pickImage(ImageSource::gallery));
        QVERIFY(out && !*out);
        QVERIFY(!request->hosted());
        QObject::disconnect(connection);
        // Only the first connection counts: it saw the accepted pick and the cancelled one. The
        // second pick made during the latter opened nothing, and the last two picks used handlers
        // without a counter.
        QCOMPARE(opened, 2);
    }

    void base64()
    {
        // The length is given because the text holds a zero byte, at which the array would
        // otherwise end after 5 bytes. Counted out it is 5 + 3 + 1 + 5 = 14, and the byte 0xff
        // would not survive a detour through UTF-8 text.
        const QByteArray bytes("hello\0\xff\x10 world", 14);
        QVERIFY(writeFile(path("b64/data.bin"), bytes));
        QCOMPARE(Utils::setFileToBase64(path("b64/data.bin")), QString::fromLatin1(bytes.toBase64()));
        QCOMPARE(QByteArray::fromBase64(Utils::setFileToBase64(path("b64/data.bin")).toLatin1()), bytes);
        // A file that cannot be read gives an empty string, the same as an empty file would.
        QCOMPARE(Utils::setFileToBase64(path("b64/missing.bin")), QString());
    }

    // ---- downloading a picture into a file

    void safeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe"); // empty: refused
        QTest::newRow("plain") << "avatar.png" << "avatar.png";
        // The path is cut down to its last part and not refused, so the file lands in the chosen
        // folder under a harmless-looking plain name.
        QTest::newRow("parent folders") << "../../evil.png" << "evil.png";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        // Backslashes separate folders here too, even on systems where they could be part of a
        // file name.
        QTest::newRow("backslashes") << "..\\..\\win.ini" << "win.ini";
        // The last part itself leads to the parent folder, so nothing usable is left and the name
        // is refused.
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("ends in a slash") << "dir/" << "";
        QTest::newRow("empty") << "" << "";
        // A control character is not stripped out; the whole name is refused.
        QTest::newRow("control character") << "a\nb.png" << "";
    }

    void safeFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(Utils::safeFileName(name).value_or(QString()), safe);
    }

    void fileFromImageUrl_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("savedAs"); // empty: nothing saved

        const QByteArray png = imageBytes("PNG");
        QTest::newRow("200 picture") << FakeReply::raw(200, png, "image/png") << "member.png" << "member.png";
        // The body decides and not the Content-Type header: a real picture with a wrong type is
        // saved, while the HTML page below that claims to be a PNG is not.
        QTest::newRow("200 picture, wrong type header") << FakeReply::raw(200, png, "application/octet-stream")
                                                        << "p.png" << "p.png";
        QTest::newRow("name leaving the folder") << FakeReply::raw(200, png, "image/png") << "../../evil.png" << "evil.png";
        // The body is a valid picture, so this row shows that the status alone is enough to refuse
        // it.
        QTest::newRow("404") << FakeReply::raw(404, png, "image/png") << "missing.png" << "";
        QTest::newRow("500") << FakeReply::raw(500, "error", "text/plain") << "err.png" << "";
        QTest::newRow("html body") << FakeReply::raw(200, "<html>login</html>", "image/png") << "page.png" << "";
        QTest::newRow("empty body") << FakeReply::raw(200, "", "image/png") << "empty.png" << "";
        QTest::newRow("unsafe name") << FakeReply::raw(200, png, "image/png") << ".." << "";
    }

    void fileFromImageUrl()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, name);
        QFETCH(QString, savedAs);

        FakeMainService service;
        QVERIFY(service.start());
        service.script("GET", "pictures/a.png", reply);
        // A token is set so that its absence from the request means something. It is cleared again
        // before the checks, because a failed one would return early.
        Utils::state().setUserToken(QStringLiteral("secret-token"));
        const QDir documents(Folders::documents());
        const QStringList before = documents.entryList(QDir::Files);

        const auto out = await(Utils::fileFromImageUrl(service.baseUrl() + "pictures/a.png", name));
        Utils::state().setUserToken({});
        QVERIFY(out);
        // The name ".." is left out of this count because it can be refused before anything is
        // sent; each other row makes exactly one request.
        if (name != QLatin1String(".."))
            QCOMPARE(service.count(), 1);
        if (savedAs.isEmpty()) {
            QVERIFY(!*out);
            QCOMPARE(documents.entryList(QDir::Files), before);
        } else {
            QVERIFY(*out);
            // The first star opens the awaited result and the second the optional path inside it.
            // The path is the documents folder joined with the cleaned name.
            QCOMPARE(**out, documents.filePath(savedAs));
            QFile f(**out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A download is stored byte for byte; unlike a picked picture it does not go through
            // the compressor.
            QCOMPARE(f.readAll(), reply.body);
            // A plain request: no token, no language.
            QVERIFY(!service.last().hasHeader("authorization"));
            QVERIFY(!service.last().hasHeader("lang"));
        }
        // Nothing is ever written outside the documents folder.
        QVERIFY(!QFile::exists(QDir(Folders::documents()).absoluteFilePath(QStringLiteral("../evil.png"))));
        QVERIFY(!QFile::exists(QDir(Folders::documents()).absoluteFilePath(QStringLiteral("../../evil.png"))));
    }

    void fileFromImageUrlReplacesAndRefuses()
    {
        FakeMainService service;
        QVERIFY(service.start());
        const QByteArray first = imageBytes("PNG", QSize(10, 10));
        // The two pictures differ in size and so in their bytes, which makes it visible that the
        // second download replaces the first under the same name.
        const QByteArray second = imageBytes("PNG", QSize(20, 20));
        service.script("GET", "p.png", FakeReply::raw(200, first, "image/png"));
        service.script("GET", "p.png", FakeReply::raw(200, second, "image/png"));
        for (const QByteArray &expected : {first, second}) {
            const auto out = await(Utils::fileFromImageUrl(service.baseUrl() + "p.png", "same.png"));
            QVERIFY(out && *out);
            QFile f(**out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), expected);
        }
        // No address, or an address that is not a web address: nothing, and no request.
        for (const QString &url : {QString(), QStringLiteral("file:///etc/passwd"), QStringLiteral("not a url")}) {
            const auto out = await(Utils::fileFromImageUrl(url, "x.png"));
            QVERIFY(out && !*out);
        }
        // Still the two requests from the loop above: the three unusable addresses were turned
        // down before anything was sent.
        QCOMPARE(service.count(), 2);
        // A service that does not answer: nothing.
        service.script("GET", "dead.png", FakeReply{.drop = true});
        const auto out = await(Utils::fileFromImageUrl(service.baseUrl() + "dead.png", "dead.png"));
        QVERIFY(out && !*out);
    }

    // ---- links

    void launchURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // empty: refused

        QTest::newRow("https") << "https://vurn.mn/help?a=1" << "https://vurn.mn/help?a=1";
        QTest::newRow("http") << "http://example.com" << "http://example.com";
        // Scheme and host come out in lower case, as QUrl normalises them, while the path keeps
        // its spelling.
        QTest::newRow("upper-case scheme") << "HTTPS://Example.com/x" << "https://example.com/x";
        QTest::newRow("mailto") << "mailto:help@vurn.mn?subject=99112233&body=" << "mailto:help@vurn.mn?subject=99112233&body=";
        QTest::newRow("tel") << "tel:+97677112233" << "tel:+97677112233";
        // Text that is only a telephone number gets the tel scheme, and its separators are
        // dropped: 7711-2233 becomes tel:77112233.
        QTest::newRow("bare telephone number") << "7711-2233" << "tel:77112233";
        // Outer and inner spaces go, but the leading plus stays, as it marks the country code.
        QTest::newRow("bare international number") << " +976 7711 2233 " << "tel:+97677112233";
        QTest::newRow("fixed order link") << "pass://pay.vurn.mn/order/0123456789abcdef0123456789abcdef"
                                          << "pass://pay.vurn.mn/order/0123456789abcdef0123456789abcdef";
        QTest::newRow("socialpay deep link") << "socialpay-payment://pay?key=abc123" << "socialpay-payment://pay?key=abc123";
        QTest::newRow("qpay deep link") << "qpay://q?qPay_QRcode=0002010102" << "qpay://q?qPay_QRcode=0002010102";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("ftp") << "ftp://example.com/x" << "";
        QTest::newRow("smb") << "smb://host/share" << "";
        QTest::newRow("a local program") << "/usr/bin/xterm" << "";
        // The drive letter before the colon can be read as a one-letter scheme, and one that is
        // not on the allowed list.
        QTest::newRow("a windows path") << "C:\\Windows\\system32\\calc.exe" << "";
        QTest::newRow("settings scheme") << "ms-settings:privacy" << "";
        // An allowed scheme is not enough: a web link also needs a host, just as a tel link needs
        // a number.
        QTest::newRow("web address without a host") << "https://" << "";
        QTest::newRow("tel without a number") << "tel:" << "";
        QTest::newRow("plain words") << "call me maybe" << "";
    }

    // Each link has one of two results: it is handed to the opener once and no dialog appears, or
    // nothing is opened and the user is told once. The recording opener keeps the test from
    // starting real programs.
    void launchURL()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        TestSupport::RecordingDialogs dialogs;
        TestSupport::RecordingLinkOpener opener;

        const auto done = await(Utils::launchURL(text));
        QVERIFY(done);
        if (opened.isEmpty()) {
            QVERIFY(!*done);
            QVERIFY(opener.opened.isEmpty());
            QCOMPARE(dialogs.infos, QStringList{Lang::get(QStringLiteral("link_not_allowed"))});
        } else {
            QVERIFY(*done);
            QCOMPARE(opener.opened.size(), 1);
            QCOMPARE(opener.opened.first().toString(), opened);
            QVERIFY(dialogs.infos.isEmpty());
        }
    }

    // Empty or blank text is no mistake worth a message: the answer is false as for a refused
    // link, but no note appears.
    void launchEmptyTextDoesNothing()
    {
        TestSupport::RecordingDialogs dialogs;
        TestSupport::RecordingLinkOpener opener;
        for (const QString &text : {QString(), QStringLiteral("   ")}) {
            const auto done = await(Utils::launchURL(text));
            QVERIFY(done && !*done);
        }
        QVERIFY(opener.opened.isEmpty());
        QVERIFY(dialogs.infos.isEmpty());
    }

    // ---- support topics, icons, wallet

    void helpReader()
    {
        // The three items cover an imgUrl with text, with null and left out. The last two must
        // both read as no picture.
        const QJsonObject full{
            {"name", "Захиалга"},
            {"items", QJsonArray{QJsonObject{{"note", "Алхам 1"}, {"imgUrl", "https://img/1.png"}},
                                 QJsonObject{{"note", "Алхам 2"}, {"imgUrl", QJsonValue::Null}},
                                 QJsonObject{{"note", "Алхам 3"}}}},
        };
        const auto help = Help::fromJson(full);
        QVERIFY(help);
        QCOMPARE(help->name, QStringLiteral("Захиалга"));
        QCOMPARE(help->items.size(), 3);
        QCOMPARE(help->items.at(0).imgUrl, std::optional<QString>(QStringLiteral("https://img/1.png")));
        QVERIFY(!help->items.at(1).imgUrl && !help->items.at(2).imgUrl);
        // An item without a picture is written back with imgUrl set to null; the key is not
        // dropped.
        QCOMPARE(help->items.at(1).toJson(), (QJsonObject{{"note", "Алхам 2"}, {"imgUrl", QJsonValue::Null}}));

        // A topic without items has none.
        const auto bare = Help::fromJson(with(full, "items", absent));
        QVERIFY(bare && bare->items.isEmpty());
        // Null in place of the list counts as an empty list, not as a failure, which is why the
        // result can be opened directly.
        QVERIFY(Help::itemsMapToJson(QJsonValue::Null)->isEmpty());

        QString error;
        QVERIFY(!Help::fromJson(with(full, "name", absent), &error));
        QVERIFY(!error.isEmpty());
        // Missing items are fine, but items of a wrong type refuse the whole topic. The error
        // argument may be left out, as here.
        QVERIFY(!Help::fromJson(with(full, "items", "steps")));
        // One unusable item spoils the whole topic: it is not skipped. Here the note is missing,
        // and in the next line imgUrl is a number.
        QVERIFY(!Help::fromJson(with(full, "items", QJsonArray{QJsonObject{{"imgUrl", "x"}}})));
        QVERIFY(!Help::fromJson(with(full, "items", QJsonArray{QJsonObject{{"note", "a"}, {"imgUrl", 5}}})));
    }

    void myImageReader()
    {
        const auto icon = MyImage::fromJson(QJsonObject{{"name", "burger"}, {"url", "https://cdn/burger.svg"}, {"id", "x"}});
        QVERIFY(icon);
        // The JSON carries an id, but the reader does not take it over, so the field stays empty.
        QCOMPARE(icon->id, QString());
        QCOMPARE(icon->name, QStringLiteral("burger"));
        QCOMPARE(icon->url, QStringLiteral("https://cdn/burger.svg"));
        QVERIFY(!MyImage::fromJson(QJsonObject{{"name", "burger"}}));
        QVERIFY(!MyImage::fromJson(QJsonObject{{"name", 1}, {"url", "u"}}));
    }

    void walletReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full") << walletJson() << true;
        QTest::newRow("promoCode text") << with(walletJson(), "promoCode", "P1") << true;
        QTest::newRow("no promoCode") << with(walletJson(), "promoCode", absent) << true;
        // promoCode may be text, null or missing, but a value of another type is refused and not
        // converted.
        QTest::newRow("promoCode a number") << with(walletJson(), "promoCode", 1) << false;
        QTest::newRow("no masterName") << with(walletJson(), "masterName", absent) << false;
        QTest::newRow("amount text") << with(walletJson(), "amount", "5000") << false;
        // att has to be a whole number; 0.5 is refused and not rounded to 0 or 1.
        QTest::newRow("att with a fraction") << with(walletJson(), "att", 0.5) << false;
        // Together with the next row this tests both ends: 4 is past the last wallet type and -1
        // lies before the first, and neither may be cast to the enum.
        QTest::newRow("type out of range") << with(walletJson(), "type", 4) << false;
        QTest::newRow("type negative") << with(walletJson(), "type", -1) << false;
        QTest::newRow("date not a date") << with(walletJson(), "date", "yesterday") << false;
        QTest::newRow("no date") << with(walletJson(), "date", absent) << false;
    }

    void walletReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QString error;
        const auto w = WalletModel::fromJson(json, &error);
        QCOMPARE(bool(w), ok);
        // The error text and the result must agree: a text exactly when reading failed, and none
        // after a success.
        QCOMPARE(error.isEmpty(), ok);
        if (!w)
            return;
        QCOMPARE(w->id, QStringLiteral("w-1"));
        QCOMPARE(w->masterId, QStringLiteral("m-1"));
        QCOMPARE(w->masterName, QStringLiteral("Хоол"));
        QCOMPARE(w->amount, 5000.0);
        QCOMPARE(w->att, -1);
        QCOMPARE(w->type, WalletModel::WalletType::giftCard);
        QCOMPARE(w->typeKey(), QStringLiteral("giftCard"));
        // The sign comes from att: 5000 with an att of -1 gives -5000, so the entry counts as
        // outgoing.
        QCOMPARE(w->value(), -5000.0);
        QVERIFY(!w->isIncoming());
        // The date carries no time zone and is taken as local time.
        QCOMPARE(w->date, QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::LocalTime));
    }

    void walletDateKeepsItsFields()
    {
        // The Z marks the time as UTC. It must still be shown as 14:30 and not be shifted by the
        // machine's time zone; otherwise the outcome would depend on where the test runs.
        const auto w = WalletModel::fromJson(with(walletJson(), "date", "2024-03-05T14:30:00Z"));
        QVERIFY(w);
        QCOMPARE(w->date.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")), QStringLiteral("2024.03.05 14:30:00"));
    }

    void requests_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::newRow("helps") << 0 << "helps";
        QTest::newRow("svgs") << 1 << "svgs";
        QTest::newRow("wallet history") << 2 << "member/wallet/history";
    }

    void requests()
    {
        QFETCH(int, which);
        QFETCH(QString, path);
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // The same list answers all three requests, as this test looks at what is sent and at the
        // raw data, not at the readers.
        service.script("GET", path, FakeReply::envelope(QJsonArray{QJsonObject{{"name", "a"}, {"url", "b"}}}));
        // Only the chosen branch is evaluated, so one request goes out in each row.
        const auto result = await(which == 0 ? Help::request() : which == 1 ? MyImage::requestSvgs() : WalletModel::request());
        QVERIFY(result && result->status);
        QCOMPARE(result->data.toArray().size(), 1);
        const RecordedRequest sent = service.last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, path);
        // The address ends in a bare question mark with nothing after it. The test pins this form,
        // so dropping the mark would fail here.
        QVERIFY(sent.hasQueryMark);
        QVERIFY(sent.query.isEmpty());
        QVERIFY(sent.body.isEmpty());
    }

    void unsubscribeDoesNothing()
    {
        // The only promise checked is that the call ends within a second.
        QVERIFY(await(FirebaseUtils::unsubscribe(), 1000));
    }
};

// QImage can read and write files without a window system, so these tests run with a
// QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
