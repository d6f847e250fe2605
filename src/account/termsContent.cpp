/*
 * Builds the terms page from a fixed table of sections and turns translation keys into the text
 * shown. items() walks the table in order, and rows() wraps the same items as maps for QML. The
 * items carry keys and no translated text; titleText() and paragraphHtml() look a key up at the
 * moment they are called.
 */
#include "termsContent.h"

#include "extensions.h"
#include "lang.h"
#include "screenMetrics.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace {
struct Section
{
    const char *title;
    QList<int> paragraphs;
};

// The sections in page order, each with the numbers of its "terms_text_<n>" paragraphs.
const QList<Section> &sections()
{
    // The numbers belong to translation keys and are not positions: they may skip and run out of
    // order, as 29 after 35 does. Renumbering them would show other texts.
    static const QList<Section> all{
        {"explanation_words", {2, 3, 4, 5, 6}},
        {"general_conditions", {7, 8}},
        {"collection_and use_information", {9, 10, 11, 12, 13, 14, 15}},
        {"user_rights_obligations", {16, 17, 18, 19, 20, 21}},
        {"kabrel_rights_obligations", {23, 24, 26, 27, 28, 31, 32, 33, 34, 35, 29}},
        {"term_payment", {30}},
        {"problem_and_dispute_resolution", {37, 38, 39, 40}},
        {"term_data_deletion", {44}},
        {"other", {41, 42, 43}},
    };
    return all;
}

QString paragraphKey(int n)
{
    return QStringLiteral("terms_text_%1").arg(n);
}

QString kindName(TermsContent::Kind kind)
{
    switch (kind) {
    case TermsContent::Kind::plain: return QStringLiteral("plain");
    case TermsContent::Kind::title: return QStringLiteral("title");
    case TermsContent::Kind::paragraph: return QStringLiteral("paragraph");
    // The space kind leaves the switch for the return below, which also gives the function a value
    // after the switch.
    case TermsContent::Kind::space: break;
    }
    return QStringLiteral("space");
}
} // namespace

TermsContent *TermsContent::create(QQmlEngine *, QJSEngine *)
{
    // Built on the first call and returned again on later ones. CppOwnership keeps the QML engine
    // from deleting an object this static still points to.
    static TermsContent *object = [] {
        auto *o = new TermsContent(nullptr);
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

QList<TermsContent::Item> TermsContent::items()
{
    QList<Item> out{{Kind::plain, paragraphKey(1)}};
    for (const Section &section : sections()) {
        out.append({Kind::title, QString::fromUtf8(section.title)});
        for (int n : section.paragraphs)
            out.append({Kind::paragraph, paragraphKey(n)});
    }
    out.append({Kind::space, QString()});
    return out;
}

QVariantList TermsContent::rows()
{
    QVariantList out;
    for (const Item &item : items())
        out.append(QVariantMap{{QStringLiteral("kind"), kindName(item.kind)}, {QStringLiteral("key"), item.key}});
    return out;
}

QString TermsContent::titleText(const QString &key)
{
    return Lang::get(key).toUpper();
}

QString TermsContent::paragraphHtml(const QString &key)
{
    return RichText::fromRuns(ExtendedString::toInlineSpan(Lang::get(key), {.bold = 700, .fontSize = 12, .fontWeight = 400, .lineHeight = 16}));
}

double TermsContent::footSpace()
{
    return ScreenMetrics::current().insetBottom + 16;
}
