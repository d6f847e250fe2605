/*
 * Holds the installed sign-in and scanner and supplies the defaults used without them. instance()
 * looks the pointer up at each call, so install() takes effect from the next call on. The pointers
 * are not owned: an implementation has to be replaced, or reset with null, before it is destroyed.
 */
#include "homeSeams.h"

#include "lang.h"
#include "textEntrySheets.h"

namespace {
class NoSignIn final : public HomeSignIn
{
public:
    QCoro::Task<> signIn() override { co_return; }
};

class TextSheetScanner final : public HomeScanner
{
public:
    QCoro::Task<std::optional<QString>> scan() override
    {
        TextFieldModalOptions options;
        // These are only hints to an input method, meant to leave typed letters unaltered; the
        // text itself is checked later by HomeTableCode::read().
        options.capitalization = int(Qt::ImhNoAutoUppercase) | int(Qt::ImhNoPredictiveText);
        options.keyboardType = int(Qt::ImhUrlCharactersOnly);
        auto task = textFieldModal(Lang::get(QStringLiteral("table_code_hint")), Lang::get(QStringLiteral("scan_table_code")),
                                   options);
        std::optional<QString> text = co_await std::move(task);
        co_return text;
    }
};

HomeSignIn *&installedSignIn()
{
    static HomeSignIn *signIn = nullptr;
    return signIn;
}

HomeScanner *&installedScanner()
{
    static HomeScanner *scanner = nullptr;
    return scanner;
}
} // namespace

HomeSignIn &HomeSignIn::instance()
{
    static NoSignIn none;
    HomeSignIn *s = installedSignIn();
    return s ? *s : none;
}

void HomeSignIn::install(HomeSignIn *signIn)
{
    installedSignIn() = signIn;
}

HomeScanner &HomeScanner::instance()
{
    static TextSheetScanner sheet;
    HomeScanner *s = installedScanner();
    return s ? *s : sheet;
}

void HomeScanner::install(HomeScanner *scanner)
{
    installedScanner() = scanner;
}

HomeTimerTicker::HomeTimerTicker(QObject *parent)
    : HomeTicker(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &HomeTicker::ticked);
}

void HomeTimerTicker::start(int intervalMs)
{
    // Starting a QTimer that already runs stops it and begins a whole new interval.
    m_timer.start(intervalMs);
}
