#pragma once

#include "master.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The restaurant record whose menu appearance the owner sets, shared by the appearance hub and
// every page it opens: a page writes a value here and every other page, and the restaurant screen
// (through the shared state's copy of the restaurant), sees it at once.
//
// Every change is saved field by field with PUT "master?field=<key>" and the whole record as the
// body. Sliders save live: each move is written and drawn, the release saves once, and a refused
// save puts the value the slider started from back and says so. Colours and layouts are asked
// first and saved under the loading overlay; a refused one goes back to the former value.
class MenuLookRecord : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString defaultColor READ defaultColor NOTIFY changed)
    Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(QString textColor READ textColor NOTIFY changed)
    Q_PROPERTY(QString groupIconColor READ groupIconColor NOTIFY changed)
    Q_PROPERTY(double productPadding READ productPadding NOTIFY changed)
    Q_PROPERTY(double productRadius READ productRadius NOTIFY changed)
    Q_PROPERTY(double groupPadding READ groupPadding NOTIFY changed)
    Q_PROPERTY(double groupRadius READ groupRadius NOTIFY changed)
    Q_PROPERTY(int productModel READ productModelIndex NOTIFY changed)
    Q_PROPERTY(int groupModel READ groupModelIndex NOTIFY changed)

public:
    explicit MenuLookRecord(QObject *parent = nullptr);

    // The record as the restaurant screen handed it over (a Master).
    Q_INVOKABLE void load(const QVariant &master);
    void setMaster(const Master &master);
    const Master &master() const { return m_master; }

    QString masterId() const { return m_master.id; }
    QString name() const { return m_master.name; }
    QString defaultColor() const { return m_master.defaultColor; }
    QString backgroundColor() const { return m_master.backgroundColor; }
    QString textColor() const { return m_master.textColor; }
    QString groupIconColor() const { return m_master.groupIconColor; }
    double productPadding() const { return m_master.productPadding; }
    double productRadius() const { return m_master.productRadius; }
    double groupPadding() const { return m_master.groupPadding; }
    double groupRadius() const { return m_master.groupRadius; }
    int productModelIndex() const { return int(m_master.productModel); }
    int groupModelIndex() const { return int(m_master.groupModel); }

    // ---- the four numbers: "productPadding", "productRadius", "groupPadding", "groupRadius" ----
    static bool isNumberField(const QString &field);
    Q_INVOKABLE double number(const QString &field) const;
    // A slider moved: the value is written and drawn, nothing is sent.
    Q_INVOKABLE void moveNumber(const QString &field, double value);
    // A slider was let go at value, having started at former: the value is written and saved.
    Q_INVOKABLE void releaseNumber(const QString &field, double value, double former);
    // The same, for tests: true when the service stored it.
    QCoro::Task<bool> saveNumber(QString field, double value, double former);
    // The product layout chooser shows a padding or radius above 16 as 16: it is set so in
    // memory, nothing is sent.
    Q_INVOKABLE void clampProductNumbers();

    // ---- colours: "defaultColor", "backgroundColor", "textColor", "groupIconColor" ----
    static bool isColourField(const QString &field);
    // The translation key of the question asked before a colour is saved.
    static QString colourQuestion(const QString &field);
    Q_INVOKABLE QString colour(const QString &field) const;
    // The colour to start the wheel from: the field's colour, or the dark teal when it has none.
    Q_INVOKABLE QColor pickerStart(const QString &field) const;
    // The wheel closed with a colour: when its text differs from the field's, asked and saved.
    Q_INVOKABLE void chooseColour(const QString &field, const QColor &picked);
    QCoro::Task<bool> chooseColourTask(QString field, QColor picked);

    // ---- layouts ----
    // The product layout of product tile `tile` for the whole restaurant (an empty group id) or
    // for one group. A group's own layout is sent with its id and kept apart: the restaurant's
    // layout in this record stays as it is.
    Q_INVOKABLE void chooseProductLayout(int tile, const QString &groupId, const QString &groupName);
    QCoro::Task<bool> chooseProductLayoutTask(int tile, QString groupId, QString groupName);
    // The tile marked as chosen: a group's own layout once chosen here, else the restaurant's.
    Q_INVOKABLE int selectedProductTile(const QString &groupId) const;
    // The group layout of group tile `tile`.
    Q_INVOKABLE void chooseGroupLayout(int tile);
    QCoro::Task<bool> chooseGroupLayoutTask(int tile);

    static inline const QString comingSoon = QStringLiteral("Coming soon ...");
    static inline const QColor pickerDefault = QColor::fromRgba(0xFF00394Du);

signals:
    void changed();

private:
    // Writes a field and tells every page and the shared state's copy of the restaurant.
    void write(const std::function<void(Master &)> &change);
    static double *numberOf(Master &master, const QString &field);
    static QString *colourOf(Master &master, const QString &field);

    Master m_master;
    // The layouts chosen here for single groups, by group id.
    QHash<QString, MenuModel> m_groupLayouts;
};
