/*
 * Gives QML and C++ one source for the program's colours. A role property calls its getter, which
 * passes its role and the current dark flag to roleColor() and so reads the table afresh; nothing
 * is cached. Since the role properties share one change signal, a single setDark() makes QML read
 * them all again. The fixed colours, the font and the text scale do not depend on the flag and are
 * constant.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The colour roles of the light and the dark theme, and the fixed colours of the program.
// Components read their colours from here; switching `dark` changes every role at once.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // Every text of the screens is drawn this much larger than its nominal size.
    Q_PROPERTY(double textScale READ textScale CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor primaryFixed READ primaryFixed NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryFixedVariant READ onPrimaryFixedVariant NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryFixed READ secondaryFixed NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
    Q_PROPERTY(QColor screenBackground READ screenBackground NOTIFY changed)
    Q_PROPERTY(QColor themePrimary READ themePrimary NOTIFY changed)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY changed)
    Q_PROPERTY(QColor appBarTitle READ appBarTitle NOTIFY changed)
    Q_PROPERTY(QColor progress READ progress NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor darkTeal READ darkTeal CONSTANT)
    Q_PROPERTY(QColor lightGrey READ lightGrey CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)

public:
    // The position of a role is its row in the table of theme.cpp, so the two orders must agree. A
    // new role needs a row at the same position, a larger array size, a getter and a property;
    // inserting it in only one place shifts the colours of all roles after it.
    enum class Role {
        primary,
        onPrimary,
        primaryContainer,
        primaryFixed,
        onPrimaryFixedVariant,
        secondary,
        onSecondary,
        secondaryFixed,
        tertiary,
        error,
        onError,
        surface,
        onSurface,
        surfaceVariant,
        surfaceDim,
        surfaceBright,
        outline,
        outlineVariant,
        surfaceTint,
        background,
        onBackground,
        screenBackground,
        themePrimary,
        appBarBackground,
        appBarTitle,
        progress,
    };
    // Registers the role names with Qt's meta-object system, which makes them readable from QML as
    // well.
    Q_ENUM(Role)

    // No default argument: QML must take the shared instance through create().
    explicit Theme(QObject *parent);
    // The object is built on the first call and not deleted by this class.
    static Theme *instance();
    // Called by the QML engine when it needs the singleton; both arguments are ignored, as every
    // engine gets the object of instance().
    static Theme *create(QQmlEngine *, QJSEngine *);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString fontFamily() const { return QStringLiteral("Nunito"); }
    // A nominal size of 20 is drawn at 22.
    double textScale() const { return 1.1; }

    // The brand colour becomes the target (the theme's outline colour); any other colour stays.
    Q_INVOKABLE static QColor mapBrand(const QColor &color, const QColor &target)
    {
        // rgba() compares red, green, blue and opacity together, so 0xFF00394D is replaced while
        // the same colour at opacity 0x14 stays.
        return color.rgba() == darkTeal().rgba() ? target : color;
    }

    // The colour of a role in the light or the dark table.
    static QColor roleColor(Role role, bool dark);
    // Reads m_dark at each call, so a colour kept by a caller does not follow a later switch; it
    // has to be fetched again on changed().
    QColor color(Role role) const { return roleColor(role, m_dark); }

    QColor primary() const { return color(Role::primary); }
    QColor onPrimary() const { return color(Role::onPrimary); }
    // Nearly transparent in the light theme (opacity 0x14, 20 of 255), so what lies behind shows
    // through; opaque in the dark one.
    QColor primaryContainer() const { return color(Role::primaryContainer); }
    QColor primaryFixed() const { return color(Role::primaryFixed); }
    QColor onPrimaryFixedVariant() const { return color(Role::onPrimaryFixedVariant); }
    QColor secondary() const { return color(Role::secondary); }
    QColor onSecondary() const { return color(Role::onSecondary); }
    QColor secondaryFixed() const { return color(Role::secondaryFixed); }
    QColor tertiary() const { return color(Role::tertiary); }
    QColor error() const { return color(Role::error); }
    QColor onError() const { return color(Role::onError); }
    QColor surface() const { return color(Role::surface); }
    QColor onSurface() const { return color(Role::onSurface); }
    QColor surfaceVariant() const { return color(Role::surfaceVariant); }
    QColor surfaceDim() const { return color(Role::surfaceDim); }
    QColor surfaceBright() const { return color(Role::surfaceBright); }
    // In the light theme this equals darkTeal(), so mapBrand() with it as the target changes
    // nothing; in the dark theme it turns the brand colour white.
    QColor outline() const { return color(Role::outline); }
    // The light value has opacity 0xA3, 163 of 255, and blends with its background; the dark one
    // is opaque white.
    QColor outlineVariant() const { return color(Role::outlineVariant); }
    QColor surfaceTint() const { return color(Role::surfaceTint); }
    QColor background() const { return color(Role::background); }
    QColor onBackground() const { return color(Role::onBackground); }
    // Has the same two colours as background but its own row, so a change to one leaves the other
    // alone.
    QColor screenBackground() const { return color(Role::screenBackground); }
    QColor themePrimary() const { return color(Role::themePrimary); }
    QColor appBarBackground() const { return color(Role::appBarBackground); }
    QColor appBarTitle() const { return color(Role::appBarTitle); }
    QColor progress() const { return color(Role::progress); }

    // From here on the colours are fixed: static, outside the role table and the same in both
    // themes.
    static QColor orange() { return QColor::fromRgba(0xFFF4841Au); }
    // The brand colour that mapBrand() looks for. SvgColorMapper::brandColor holds the same value
    // separately, so the two must be changed together.
    static QColor darkTeal() { return QColor::fromRgba(0xFF00394Du); }
    static QColor lightGrey() { return QColor::fromRgba(0xFFD9D9D9u); }
    static QColor grey() { return QColor::fromRgba(0xFFB3B3B3u); }
    // Not the error role's colour: its opacity is 0xDD (221 of 255) and its red 0xD1, where the
    // role is opaque with 0xD2.
    static QColor errorRed() { return QColor::fromRgba(0xDDD10606u); }

signals:
    // Emitted by setDark() after the flag has changed, so that a getter called from a handler
    // already returns the new theme's colour.
    void changed();

private:
    // The program starts with the light theme until setDark(true) is called.
    bool m_dark = false;
};
