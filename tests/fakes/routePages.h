#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <memory>

// What an area's route table gives, as a route table test checks it: the page that the area's QML
// singleton answers for one of its route constants, and whether a page compiles.
namespace RoutePages {

// The page that `<singleton>.page(<singleton>.<constant>)` answers in QML with the module
// imported; an empty address, with the reason in error, when the expression cannot run.
inline QUrl qmlPage(QQmlEngine &engine, const QString &module, const QString &singleton, const QString &constant,
                    QString &error)
{
    const QString qml = QStringLiteral("import QtQml\nimport %1\nQtObject { readonly property url page: %2.page(%2.%3) }\n")
                            .arg(module, singleton, constant);
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/routePages/Check.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        error = component.errorString();
        return {};
    }
    return object->property("page").toUrl();
}

// The errors of compiling the page at that address; empty when it is ready to be made.
inline QString compileErrors(QQmlEngine &engine, const QUrl &page)
{
    QQmlComponent component(&engine, page);
    if (component.isReady())
        return {};
    return component.isError() ? component.errorString() : QStringLiteral("not ready: ") + page.toString();
}

// What is wrong with one row of an area's route table, or an empty text: the area resolves the
// route to a page of that file name (no page for an empty name), its QML singleton answers the
// same page for the route's constant, and the page compiles.
inline QString fault(QQmlEngine *engine, QUrl (*forRoute)(const QString &), const QString &module,
                     const QString &singleton, const QString &route, const QString &constant, const QString &file)
{
    const QUrl page = forRoute(route);
    if (page.fileName() != file)
        return QStringLiteral("%1 opens \"%2\", not \"%3\"").arg(route, page.fileName(), file);
    if (file.isEmpty())
        return {};
    if (!engine)
        return QStringLiteral("no QML engine");
    QString error;
    const QUrl asked = qmlPage(*engine, module, singleton, constant, error);
    if (!error.isEmpty())
        return error;
    if (asked != page)
        return QStringLiteral("%1.%2 answers %3, not %4").arg(singleton, constant, asked.toString(), page.toString());
    return compileErrors(*engine, page);
}

} // namespace RoutePages
