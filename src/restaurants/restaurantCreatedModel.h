#pragma once

#include "master.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class RestaurantCreateModel;

// The creation screen: creates the form's restaurant on the service, uploads its logo, and
// shows a progress state, then (1 second later) the success state whose "done" leads back to
// the home shell on its restaurant tab. A refused creation is told and closes the screen; a
// logo upload that fails is told with a way to send it again.
class RestaurantCreatedModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RestaurantCreateModel *form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(bool created READ created NOTIFY changed)
    // The message under the picture as rich text (the highlighted words in orange).
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY formChanged)

public:
    // One word of the message: its text, and whether it is highlighted.
    struct Piece
    {
        QString text;
        bool highlighted = false;
        bool operator==(const Piece &) const = default;
    };

    static inline const QColor highlightColor = QColor::fromRgba(0xFFF4841Au);
    static inline const QColor wordColor = QColor::fromRgba(0xFF00394Du);
    // The pause between the finished requests and the success state.
    static inline int successDelayMs = 1000;

    explicit RestaurantCreatedModel(QObject *parent = nullptr);

    RestaurantCreateModel *form() const { return m_form; }
    void setForm(RestaurantCreateModel *form);
    // The screen's record: the form's until the creation reply replaces it.
    Master record() const;
    // The success state: the creation reply's restaurant has become the screen's record.
    bool created() const { return m_created.has_value(); }
    QString message() const;
    QUrl logoSource() const;

    // Runs the creation once.
    Q_INVOKABLE void start();
    // "done": the home shell's second tab, in place of every screen.
    Q_INVOKABLE void done();

    // The name for the message: each blank-separated piece preceded by "_", upper-cased and
    // trimmed; an empty name gives "_".
    static QString titleFormatted(const QString &name);
    // The translation of the key with every "#key_1" replaced by the formatted name.
    static QString messageText(const QString &key, const QString &name);
    // The text split at every blank; a piece holding "_" is highlighted, shown without it.
    static QList<Piece> pieces(const QString &text);
    static QString html(const QList<Piece> &pieces);

signals:
    void formChanged();
    void changed();
    // A refused creation was told: the screen closes, back to the form.
    void closeRequested();

private:
    // What follows the creation's reply: a refusal or an unreadable reply is told and the screen
    // closes; otherwise the logo is uploaded and, after the pause, the success shows.
    QCoro::Task<> afterCreation(MyResult reply);
    QCoro::Task<> uploadLogo(QString masterId, QString base64);

    QPointer<RestaurantCreateModel> m_form;
    std::optional<Master> m_created;
    bool m_started = false;
};
