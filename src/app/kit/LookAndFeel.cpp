/*
 * Sets the program-wide locale, style, font and translations. The two functions belong to
 * different moments: speakChineseToQt() changes the environment before Qt reads it, and
 * applyLookAndFeel() needs the living application.
 */
#include "app/kit/LookAndFeel.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace lanxi {

namespace {

// Fusion with a single style hint replaced; all else is passed on to it.
class CounterStyle final : public QProxyStyle {
public:
    CounterStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void speakChineseToQt() {
    qputenv("LC_TIME", "zh_CN.UTF-8");
    qputenv("LC_MESSAGES", "zh_CN.UTF-8");
    // LC_ALL outranks the two variables above, so a value already there would cancel them; if
    // unset, it is left alone.
    if (qEnvironmentVariableIsSet("LC_ALL")) qputenv("LC_ALL", "zh_CN.UTF-8");
    // Qt takes the system locale from the language list first, where one is set.
    if (qEnvironmentVariableIsSet("LANGUAGE")) qputenv("LANGUAGE", "zh_CN:zh");
}

bool applyLookAndFeel(QApplication& app) {
    QApplication::setStyle(new CounterStyle);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    const QStringList families = QFontDatabase::families();
    for (const QString& f : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                             QStringLiteral("WenQuanYi Micro Hei")}) {
        // The first installed family wins, so the list order is the preference. With none
        // installed, the default font stays.
        if (families.contains(f)) {
            QFont font(f);
            font.setPointSize(10);
            QApplication::setFont(font);
            break;
        }
    }

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Installing doesn't transfer ownership: the translator lives on as a child of app, and is
        // deleted at once only when loading fails.
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

}  // namespace lanxi
