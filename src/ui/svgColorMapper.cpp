/*
 * Recolours SVG assets and serves them to QML as images. SvgAssets::url() packs the wanted colour
 * and the asset path into an image address; the engine hands that part back to
 * SvgImageProvider::requestImage(), which reads the resource, passes its text through
 * SvgColorMapper and renders the result. Both ends must agree on the form of the address, and the
 * provider must be installed in the engine under the name "svg" before such an address can load.
 */
#include "svgColorMapper.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcSvg, "vurn.ui.svg")

SvgColorMapper::SvgColorMapper(QColor to, QColor from)
    : m_from(from)
    , m_to(to)
{
}

QColor SvgColorMapper::substitute(const QColor &color) const
{
    return color.rgba() == m_from.rgba() ? m_to : color;
}

QString SvgColorMapper::svgColorText(const QColor &color)
{
    // The #rrggbb form carries no alpha, so a translucent colour is written as rgba(). Three
    // significant digits are enough to read it back: alpha 128 is written 0.502, and 0.502 * 255
    // rounds to 128.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'g', 3));
}

namespace {
// A colour as written in SVG: #rgb, #rrggbb, #rrggbbaa, rgb(r,g,b) or rgba(r,g,b,a).
const QRegularExpression &colourPattern()
{
    // The longer hex forms are tried first, and the lookahead refuses a run of another length:
    // "#abcd" does not match as "#abc" followed by a stray d. Colour names such as "black" are not
    // matched and stay as they are.
    static const QRegularExpression re(
        QStringLiteral(R"(#([0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])|)"
                       R"(rgba?\(\s*([0-9.]+%?)\s*,\s*([0-9.]+%?)\s*,\s*([0-9.]+%?)\s*(?:,\s*([0-9.]+%?)\s*)?\))"));
    return re;
}

int channel(const QString &text)
{
    // A percentage is a share of 255, so "50%" is 127.5 and rounds to 128.
    if (text.endsWith(QLatin1Char('%')))
        return qBound(0, qRound(text.chopped(1).toDouble() * 255.0 / 100.0), 255);
    return qBound(0, qRound(text.toDouble()), 255);
}

int alphaChannel(const QString &text)
{
    // The alpha group is empty for rgb() and for an rgba() with three values, which means opaque.
    // Unlike the other channels, a plain alpha number runs from 0 to 1.
    if (text.isEmpty())
        return 255;
    if (text.endsWith(QLatin1Char('%')))
        return qBound(0, qRound(text.chopped(1).toDouble() * 255.0 / 100.0), 255);
    return qBound(0, qRound(text.toDouble() * 255.0), 255);
}

QColor parse(const QRegularExpressionMatch &m)
{
    const QString hex = m.captured(1);
    if (!hex.isEmpty()) {
        QString h = hex;
        // The short form doubles each digit: "0af" becomes "00aaff".
        if (h.size() == 3)
            h = QString(h[0]) + h[0] + h[1] + h[1] + h[2] + h[2];
        const uint rgb = h.left(6).toUInt(nullptr, 16);
        // SVG writes alpha last but QRgb keeps it in the top byte, so #11223380 becomes
        // 0x80112233.
        const int alpha = h.size() == 8 ? h.mid(6, 2).toInt(nullptr, 16) : 255;
        return QColor::fromRgba((uint(alpha) << 24) | rgb);
    }
    QColor c(channel(m.captured(2)), channel(m.captured(3)), channel(m.captured(4)));
    c.setAlpha(alphaChannel(m.captured(5)));
    return c;
}
} // namespace

QByteArray SvgColorMapper::apply(const QByteArray &svg) const
{
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = colourPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between matches is copied untouched; last marks the end of the previous match.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QColor colour = parse(m);
        const QColor mapped = substitute(colour);
        // A colour that does not change keeps its original spelling.
        out += mapped.rgba() == colour.rgba() ? m.captured(0) : svgColorText(mapped);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

SvgImageProvider::SvgImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString SvgImageProvider::resourcePath(const QString &source)
{
    // Dropping three characters leaves the colon, so qrc:/icons/a.svg becomes :/icons/a.svg. An
    // assets/ path loses that folder name and gives the same result.
    if (source.startsWith(QLatin1String("qrc:/")))
        return source.mid(3);
    if (source.startsWith(QLatin1String(":/")))
        return source;
    if (source.startsWith(QLatin1String("assets/")))
        return QStringLiteral(":/") + source.mid(7);
    return source;
}

QImage SvgImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // The id looks like ff112233/icons/a.svg: alpha, red, green and blue in hex, then the path.
    // The first slash ends the colour; later ones belong to the path.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor target = QColor::fromRgba(id.left(slash).toUInt(nullptr, 16));
    // The asset part is a resource path without its ":/".
    const QString path = QStringLiteral(":/") + id.mid(slash + 1);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSvg) << "no SVG asset" << path;
        return {};
    }
    QSvgRenderer renderer(SvgColorMapper(target).apply(file.readAll()));
    if (!renderer.isValid()) {
        qCWarning(lcSvg) << "unreadable SVG asset" << path;
        return {};
    }
    const QSize natural = renderer.defaultSize().isValid() ? renderer.defaultSize() : QSize(24, 24);
    QSize box = requestedSize;
    // A side of zero or less is derived from the other by the natural proportions: a 24x12 drawing
    // asked for at width 48 gets height 24. qMax keeps the divisor above zero.
    if (box.width() <= 0 && box.height() <= 0)
        box = natural;
    else if (box.width() <= 0)
        box.setWidth(box.height() * natural.width() / qMax(1, natural.height()));
    else if (box.height() <= 0)
        box.setHeight(box.width() * natural.height() / qMax(1, natural.width()));

    // Drawn whole inside the box, centred.
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A 24x12 drawing in a 48x48 box is drawn at 48x24, with 12 pixels left free above and below.
    QSizeF drawn = QSizeF(natural).scaled(box, Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn));
    // Painting must end before the image is handed out, since the painter would otherwise still be
    // active on it.
    painter.end();
    if (size)
        *size = box;
    return image;
}

SvgAssets::SvgAssets(QObject *parent)
    : QObject(parent)
{
    // The application's ratio is the highest among its screens, so adding or removing one can
    // change it. The cast gives null in a program without a GUI application, where pixelRatio()
    // answers 1.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &SvgAssets::pixelRatioChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &SvgAssets::pixelRatioChanged);
    }
}

qreal SvgAssets::pixelRatio() const
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

SvgAssets *SvgAssets::create(QQmlEngine *engine, QJSEngine *)
{
    // The provider goes in before QML gets the object, so the first url() already has something to
    // load it.
    install(engine);
    return new SvgAssets(nullptr);
}

void SvgAssets::install(QQmlEngine *engine)
{
    // A provider already registered is kept. The engine takes ownership of the new one, so it is
    // not deleted here.
    if (engine && !engine->imageProvider(QStringLiteral("svg")))
        engine->addImageProvider(QStringLiteral("svg"), new SvgImageProvider);
}

QUrl SvgAssets::url(const QString &source, const QColor &color) const
{
    if (source.isEmpty())
        return {};
    QString path = SvgImageProvider::resourcePath(source);
    if (path.startsWith(QLatin1String(":/")))
        path = path.mid(2);
    // Padding to eight digits keeps the leading zeros of a low alpha. The colour is part of the
    // address, so Qt caches the same asset separately for different colours.
    const QString colour = QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
    return QUrl(QStringLiteral("image://svg/") + colour + QLatin1Char('/') + path);
}
