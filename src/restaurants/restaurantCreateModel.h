#pragma once

#include "master.h"
#include "pictureFiles.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The restaurant creation form: one new restaurant record (the fixed business type, the name,
// the emergency contact, the e-mail address and the picked logo), the terms approval and the
// main button's checks. The creation screen is handed this model and creates its record. busy
// holds while the picker and the compression of a logo run. The picked logo's copy is the form's:
// it is removed when another logo replaces it or a pick clears it, and when the form goes, after
// the creation screen uploaded it; a pick that ends after the form went takes its copy with it.
class RestaurantCreateModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString businessName READ businessName NOTIFY changed)
    Q_PROPERTY(QString mail READ mail NOTIFY changed)
    // The picked logo as a local file address; empty before a pick.
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(bool approved READ approved NOTIFY changed)

public:
    static inline const QString businessTypeId = QStringLiteral("74dc36e3-8901-4abe-b6fb-d8202ea8bb69");
    static inline const QString businessTypeName = QStringLiteral("Ресторан");

    explicit RestaurantCreateModel(QObject *parent = nullptr);

    // The record the form fills (the creation screen works on it in place).
    Master &record() { return m_record; }
    const Master &record() const { return m_record; }

    QString businessName() const { return m_record.businessName.value_or(QString()); }
    QString mail() const { return m_record.mail.value_or(QString()); }
    QUrl logoSource() const;
    bool approved() const { return m_approved; }

    // What the editors hand back.
    void setBusinessName(const QString &name);
    void setEmergencyContact(const QString &number);
    void setMail(const QString &mail);
    // A logo file that stays the caller's, or none.
    void setLogoFile(const std::optional<QString> &file);
    // The pick's result: a copy the form holds from here on, or an empty one (a cancelled pick
    // clears an earlier picture).
    void setLogo(Utils::PictureCopy copy);

    // The rows: each opens its editor; a saved text replaces the field.
    Q_INVOKABLE void editName();
    Q_INVOKABLE void editContact();
    Q_INVOKABLE void editMail();
    // The logo: the image action sheet, then the picker for a camera or gallery answer.
    Q_INVOKABLE void pickLogo();
    QCoro::Task<> pickLogoTask();
    // The terms page closed with its answer: true approves the terms; anything else changes
    // nothing. The approval is never taken back.
    Q_INVOKABLE void termsClosed(const QVariant &answer);
    // The main button: nothing before the terms are approved; then the name is checked, then the
    // logo (each missing one is told in the information dialog), and createRequested follows.
    Q_INVOKABLE void submit();

signals:
    void changed();
    // The form is complete: the creation screen opens with this model.
    void createRequested();

private:
    QCoro::Task<> editText(int which);
    void tell(const QString &key);

    Master m_record;
    // The copy the record's logo file is, when it is one of the program's copies.
    Utils::PictureCopy m_logoCopy;
    bool m_approved = false;
};
