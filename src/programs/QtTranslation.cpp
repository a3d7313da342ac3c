#include "programs/QtTranslation.h"

#include <QCoreApplication>

TQtTranslation::TQtTranslation(const QString &folder)
{
    // Dates and numbers in Qt's dialogs (the file dialog's columns, the
    // print dialog's sizes) follow the same language.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    m_installed = m_translator.load(QStringLiteral("qtbase_zh_CN"), folder)
                  && QCoreApplication::installTranslator(&m_translator);
}

TQtTranslation::~TQtTranslation()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    QLocale::setDefault(m_previousLocale);
}
