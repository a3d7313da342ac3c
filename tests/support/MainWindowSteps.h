#pragma once

// The main window's small database and the steps its suites take on it
// (tst_main_window and tst_main_query).

#include "ui/UnitMain.h"

#include <QAction>
#include <QString>
#include <QStringList>

// Work items named after their process and position, so a layout test can
// reach any index; a few notes; materials of several processes interleaved.
QStringList fixtureStatements();

// The action of a process ("车", "钳", ...); ends the test program when missing.
QAction *processAction(TfrmMain &frm, const QString &key);

// "直径：|-|长度：|-": the four fields' labels, "-" for a hidden field.
QString layoutOf(TfrmMain &frm);

// Types "in1|in2|in3|in4" into the four fields, each cleared first.
void typeInto(TfrmMain &frm, const QString &values);

// Types text into a widget as key presses, one per character; unlike
// QTest::keyClicks also characters no key of a Latin keyboard gives (四方).
void typeText(QWidget *widget, const QString &text);
