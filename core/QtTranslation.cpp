#include "core/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtChineseTranslation() {
    // Qt loads no translation of its own, not even on a Chinese desktop; the application object keeps it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    // The file dialogs write dates and times in the default locale's words ("AM", month names): Chinese too.
    // The program's own conversions name the C locale and are not touched.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return true;
}
