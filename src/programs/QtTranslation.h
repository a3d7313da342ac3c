#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

// Qt's own texts in Chinese, whatever the machine's locale: the standard
// buttons of message boxes ("确定", "取消"), the file and print dialogs, the
// context menus of edit fields. The program speaks Chinese, so Qt's part of
// it must too. Installed for as long as this lives, before any window; a
// missing translation file leaves Qt's texts in English and the program
// runs on.
class TQtTranslation
{
public:
    explicit TQtTranslation(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ~TQtTranslation();
    TQtTranslation(const TQtTranslation &) = delete;
    TQtTranslation &operator=(const TQtTranslation &) = delete;

    // Whether the translation file was found and installed.
    bool Installed() const { return m_installed; }

private:
    QTranslator m_translator;
    QLocale m_previousLocale;
    bool m_installed = false;
};
