#pragma once

#include <QString>

class QWidget;

// The time sheet's file dialogs (save, open, export), run through
// ExecDialog so that a test can answer them. Qt's own file dialog writes
// its sizes and dates in the machine's locale; these write them in Chinese,
// as the rest of the program. Each gives the chosen file, or nothing when
// the dialog was cancelled.
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter);
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &filter);
