/*
 * Builds the HTML of a rich-text paragraph by turning each run into one span with inline styles
 * and joining the spans in order. A list from QML is first converted to runs, where a value that
 * is not a run becomes plain text in the default style. The lineHeight of a run is not written to
 * the HTML.
 */
#include "myTextSpan.h"

QString MyTextSpan::toHtml(const QColor &defaultColor, double scale) const
{
    const QColor c = color.isValid() ? color : defaultColor;
    QString style = QStringLiteral("color:%1;font-size:%2px;font-weight:%3;letter-spacing:%4px;")
                        .arg(c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb))
                        .arg(fontSize * scale)
                        .arg(fontWeight)
                        .arg(letterSpacing);
    style += italic ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    // Escaping comes before the spaces are replaced; the other way round, the & of &nbsp; would
    // itself be escaped and show as text.
    QString body = text.toHtmlEscaped();
    // Spaces stay as they were typed (two spaces in a row are two spaces).
    body.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, body);
}

QString MyTextSpan::toHtml(const QList<MyTextSpan> &spans, const QColor &defaultColor, double scale)
{
    QString html;
    for (const auto &span : spans)
        html += span.toHtml(defaultColor, scale);
    return html;
}

QString TextSpans::html(const QVariantList &spans, const QColor &defaultColor, double scale) const
{
    QList<MyTextSpan> runs;
    for (const QVariant &v : spans) {
        if (v.canConvert<MyTextSpan>())
            runs.append(v.value<MyTextSpan>());
        else
            runs.append(MyTextSpan{.text = v.toString()});
    }
    return MyTextSpan::toHtml(runs, defaultColor, scale);
}
