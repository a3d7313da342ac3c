/*
 * Builds the main-window test database and drives the window's process actions and four input
 * fields through TfrmMain's public members.
 */
#include "support/MainWindowSteps.h"

#include "ui/LabeledEdit.h"

#include <QActionGroup>
#include <QTest>
#include <utility>

QStringList fixtureStatements()
{
    QStringList s;
    // Each pair gives a process table and its number of work items: 车 gets 25 rows, 车01 to 车25.
    const std::pair<const char *, int> processes[] = {{"车", 25}, {"钳", 17}, {"铣", 14}, {"刨", 11}, {"磨", 8}};
    for (const auto &[key, count] : processes) {
        const QString table = QString::fromUtf8(key);
        s << QStringLiteral("CREATE TABLE \"%1\" (工步 TEXT)").arg(table);
        // The position is padded to two digits, so i = 7 in 钳 gives 钳07.
        for (int i = 1; i <= count; ++i)
            s << QStringLiteral("INSERT INTO \"%1\" VALUES ('%1%2')").arg(table).arg(i, 2, 10, QLatin1Char('0'));
    }
    // Boring: a null name, and names no file can have.
    s << QStringLiteral("CREATE TABLE 镗 (工步 TEXT)")
      << QStringLiteral("INSERT INTO 镗 VALUES ('镗/孔'), (NULL), ('镗?孔')");
    // Materials of several processes are mixed, and the 车 rows are not adjacent.
    s << QStringLiteral("CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)")
      << QStringLiteral("INSERT INTO 材料系数 VALUES ('车','碳钢',0), ('钳','铸铁',-0.1), ('车','铸铁',-0.1), "
                        "('铣','铝锌合金',-0.4), ('车','合金钢',0.2)");
    s << QStringLiteral("CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)")
      << QStringLiteral("INSERT INTO 粗糙度系数 VALUES ('3.2', 0)");
    s << QStringLiteral("CREATE TABLE 注释 (工艺 TEXT, 注释 TEXT)")
      << QStringLiteral("INSERT INTO 注释 VALUES ('车01','甲；乙；丙'), ('车02','无分号'), ('车03','；'), "
                        "('车04','甲；乙；'), ('车05','a;b'), ('车06','第一条'), ('车06','第二条')");
    return s;
}

QAction *processAction(TfrmMain &frm, const QString &key)
{
    // Matches the action's data, not its text; qFatal does not return, so nothing follows the
    // loop.
    for (QAction *a : frm.ProcessActions->actions()) {
        if (a->data().toString() == key)
            return a;
    }
    qFatal("no process action %s", qPrintable(key));
}

QString layoutOf(TfrmMain &frm)
{
    QStringList parts;
    for (TLabeledEdit *edit : frm.Inputs())
        parts << (edit->isHidden() ? QStringLiteral("-") : edit->EditLabel()->text());
    return parts.join(QLatin1Char('|'));
}

void typeInto(TfrmMain &frm, const QString &values)
{
    const QStringList parts = values.split(QLatin1Char('|'));
    const auto fields = frm.Inputs();
    // Every one of the four fields is cleared; a missing or empty part leaves its field empty, so
    // "50||100" types into the first and third only.
    for (int i = 0; i < 4; ++i) {
        fields[i]->clear();
        if (i < parts.size() && !parts[i].isEmpty())
            QTest::keyClicks(fields[i], parts[i]);
    }
}

void typeText(QWidget *widget, const QString &text)
{
    // Key_unknown carrying the character as text delivers characters that have no key code.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
