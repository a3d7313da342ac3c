// The program in Chinese: Qt's own texts from the start, and a dimension
// that is no number named the way the planner knows the field, in the
// window by its label and on the command line by its option.

#include "support/FixtureDb.h"
#include "support/WindowRig.h"

#include "base/Errors.h"
#include "programs/QtTranslation.h"
#include "programs/Startup.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitFlash.h"
#include "ui/UnitSheet.h"
#include "ui/UnitWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QDialogButtonBox>
#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

// The texts Qt gives its own buttons and menus, as a planner sees them.
struct TQtTexts
{
    // The labels of the message box's standard buttons, read from freshly built buttons.
    QString ok, cancel, save;
    QStringList editMenu;
    QStringList saveDialogButtons;
};

// Builds throwaway widgets and reads their labels, so the result reflects whichever Qt translation
// is installed at the moment of the call.
TQtTexts qtTexts()
{
    TQtTexts texts;
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save);
    texts.ok = box.button(QMessageBox::Ok)->text();
    texts.cancel = box.button(QMessageBox::Cancel)->text();
    texts.save = box.button(QMessageBox::Save)->text();
    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    for (const QAction *a : menu->actions()) {
        // Separators have no text and would add empty entries.
        if (!a->isSeparator())
            texts.editMenu << a->text();
    }
    QFileDialog dialog(nullptr, QStringLiteral("保存工时汇总单"));
    // The native dialog has no Qt child widgets, so without this findChild would find no button
    // box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    for (const QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons())
        texts.saveDialogButtons << b->text();
    return texts;
}

// Notes Qt's texts at the moment the first window is shown.
class TFirstWindow : public QObject
{
public:
    // Installed on the application, this sees the events of every object, not only windows.
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The check on texts makes only the first shown window count; windows shown later are
        // skipped.
        if (!texts && e->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            name = watched->objectName();
            texts = qtTexts();
        }
        // Returning false lets every event through unchanged.
        return false;
    }
    QString name;
    std::optional<TQtTexts> texts;
};

// Finds the process action whose data holds the key; a missing key leaves the test unable to go
// on, so qFatal ends the whole program.
QAction *processAction(TfrmMain &frm, const QString &key)
{
    for (QAction *a : frm.ProcessActions->actions()) {
        if (a->data().toString() == key)
            return a;
    }
    qFatal("no process action %s", qPrintable(key));
}

} // namespace

class TestChinese : public QObject
{
    Q_OBJECT

private slots:
    // The translation is in place before the first window the program
    // shows (the splash), so every window after it, the first-run wizard
    // over it included, sees Qt's texts in Chinese.
    void qtTextsBeforeFirstWindow()
    {
        // Precondition: no Chinese translation is installed yet in this process, otherwise the
        // checks below would not show that Start installed it.
        QCOMPARE(qtTexts().ok, QStringLiteral("OK")); // not this test's doing
        WindowRig rig;
        rig.UseShippedDatabase();
        TFirstWindow first;
        // Installed before Start so the Show event of the splash is already seen.
        qApp->installEventFilter(&first);
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        // Removed right after Start, before the checks, so no window shown later is looked at.
        qApp->removeEventFilter(&first);
        QCOMPARE(first.name, QStringLiteral("frmFlash"));
        // The rig's dialog hook has recorded the wizard and closed it unseen.
        QCOMPARE(rig.dialogs.Shown(), QStringList{"frmWizard"});
        QVERIFY(first.texts);
        const TQtTexts &texts = *first.texts;
        QCOMPARE(texts.ok, QStringLiteral("确定"));
        // The cancel and save labels are checked with contains, so accelerator marks or other
        // characters around the word do not matter.
        QVERIFY2(texts.cancel.contains(QStringLiteral("取消")), qPrintable(texts.cancel));
        QVERIFY2(texts.save.contains(QStringLiteral("保存")), qPrintable(texts.save));
        const QString menu = texts.editMenu.join(QLatin1Char('|'));
        // Each word must appear somewhere in the joined labels of the edit menu.
        for (const char *word : {"撤消", "复制", "粘贴", "全选"})
            QVERIFY2(menu.contains(QString::fromUtf8(word)), qPrintable(menu));
        const QString buttons = texts.saveDialogButtons.join(QLatin1Char('|'));
        QVERIFY2(buttons.contains(QStringLiteral("保存")) && buttons.contains(QStringLiteral("取消")),
                 qPrintable(buttons));
        program.MainForm()->close();
    }

    // The time sheet's save dialog: Qt's own, run like every dialog (a
    // test answers it), with its buttons, sizes and dates in Chinese.
    void saveDialogInChinese()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        // Held for the whole test, so the save dialog opened below is built while the translation
        // is installed.
        const TQtTranslation translation;
        rig.Open();
        rig.frm->acSheet->trigger();
        TfrmSheet *sheet = rig.frm->SheetWindow();
        QTemporaryDir folder;
        // This file exists before the dialog opens, so the dialog lists it with a size and a date;
        // the chosen file does not exist yet.
        const QString other = folder.filePath(QStringLiteral("法兰盘.csv"));
        {
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Its 13 bytes are what the size column is expected to show as 13 字节.
            file.write("process,item\n"); // 13 bytes
        }
        const QString chosen = folder.filePath(QStringLiteral("齿轮轴.csv"));
        QString size, date, buttons;
        // The hook answers every dialog in place of a user; any dialog that is not a file dialog
        // is rejected.
        TDialogHook hook([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            // The file system model fills in its entries asynchronously after the directory
            // changes, hence the wait below.
            files->setDirectory(folder.path());
            auto *proxy = files->proxyModel();
            auto *model = proxy ? qobject_cast<QFileSystemModel *>(proxy->sourceModel()) : nullptr;
            if (!model)
                return int(QDialog::Rejected);
            // qWaitFor gives up after its default timeout; the index then stays invalid, and size
            // and date come out empty, so the compares below fail.
            QTest::qWaitFor([&] { return model->index(other).isValid(); });
            // Columns 1 and 3 of a QFileSystemModel are size and date modified; they are read
            // through the dialog's proxy, as its view gets them.
            size = proxy->mapFromSource(model->index(other).siblingAtColumn(1)).data().toString();
            date = proxy->mapFromSource(model->index(other).siblingAtColumn(3)).data().toString();
            for (const QAbstractButton *b : files->findChild<QDialogButtonBox *>()->buttons())
                buttons += b->text();
            // Selecting the name and returning Accepted is how the sheet's save code receives the
            // path.
            files->selectFile(chosen);
            return int(QDialog::Accepted);
        });
        sheet->acSaveAs->trigger();
        QCOMPARE(hook.Shown(), QStringList{"dlgSaveFile"});
        QCOMPARE(size, QStringLiteral("13 字节"));
        const QDateTime modified = QFileInfo(other).lastModified();
        // The expected date uses an unpadded month and day and a zero-padded 24-hour time, built
        // from the file's own modification time.
        QCOMPARE(date, QStringLiteral("%1/%2/%3 %4")
                           .arg(modified.date().year())
                           .arg(modified.date().month())
                           .arg(modified.date().day())
                           .arg(modified.time().toString(QStringLiteral("HH:mm"))));
        QVERIFY2(buttons.contains(QStringLiteral("保存")) && buttons.contains(QStringLiteral("取消")),
                 qPrintable(buttons));
        // The answer is the file saved to.
        QVERIFY(QFile::exists(chosen));
        // The sheet now remembers the file it saved to.
        QCOMPARE(sheet->FileName(), chosen);
    }

    // A write the database refuses (adding or deleting a material in the
    // options) says in Chinese what failed, the driver's words after it.
    void refusedWriteSaysWhatFailed_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("message");
        // The write column is put into the trigger below, so each row refuses only its own kind of
        // write.
        QTest::newRow("add") << "INSERT" << "无法在表“材料系数”中添加记录：";
        QTest::newRow("delete") << "DELETE" << "无法从表“材料系数”中删除记录：";
    }
    void refusedWriteSaysWhatFailed()
    {
        QFETCH(QString, write);
        QFETCH(QString, message);
        // The trigger's RAISE(ABORT, …) makes the database refuse the write with a text the test
        // can look for in both the message and the detail.
        FixtureDb db({QStringLiteral("CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)"),
                      QStringLiteral("INSERT INTO 材料系数 VALUES ('车', '碳钢', 0)"),
                      QStringLiteral("CREATE TRIGGER locked BEFORE %1 ON 材料系数 BEGIN SELECT RAISE(ABORT, 'locked by the test'); END")
                          .arg(write)});
        db.dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
        TSharedQuery &q = db.dm.adoqData;
        try {
            if (write == QLatin1String("INSERT")) {
                q.Insert();
                q.SetFieldValue(QStringLiteral("材料"), QStringLiteral("铸铁"));
                // Post is the step that sends the insert to the database, so the error is expected
                // there.
                q.Post();
            } else {
                q.First();
                q.Delete();
            }
            // Reached only if neither write threw.
            QFAIL("the write went through");
        } catch (const TarquillError &e) {
            // The message must start with the Chinese text naming the table and the kind of write,
            // and still carry the driver's words.
            QVERIFY2(e.message().startsWith(message) && e.message().contains(QStringLiteral("locked by the test")),
                     qPrintable(e.message()));
            QVERIFY(e.detail().contains(QStringLiteral("locked by the test")));
        }
    }

    // Without the translation file Qt's texts stay English and the program
    // starts all the same, without a word about it.
    void missingTranslationStillStarts()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        // An empty folder, so no translation file can be found in it.
        QTemporaryDir noTranslations;
        {
            // Scoped so this translation object is gone before the program starts.
            TQtTranslation translation(noTranslations.path());
            QVERIFY(!translation.Installed());
        }
        TProgram program(rig.dir.path(), 0, noTranslations.path());
        QVERIFY(program.Start());
        QVERIFY(program.MainForm()->isVisible());
        // Qt's own texts stay English.
        QCOMPARE(qtTexts().ok, QStringLiteral("OK"));
        // No message box was shown; on failure the texts of all boxes are printed.
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        program.MainForm()->close();
    }

    // In the window: the field by its label as the window shows it; the
    // query ends there and the result field keeps its text.
    void notANumberInWindow_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("values"); // in1|in2|in3|in4
        QTest::addColumn<QString>("message");
        // The values column splits at '|' into in1 to in4; in this row in1 is 1..2, in2 is empty,
        // in3 is 20 and in4 is empty.
        QTest::newRow("lathe diameter") << "车" << 1 << "1..2||20|" << "直径：“1..2”不是有效的数字！";
        QTest::newRow("lathe length") << "车" << 1 << "20||abc|" << "长度：“abc”不是有效的数字！";
        // Both x and y are bad, but the message names y, because planing converts the width (in3)
        // before in1.
        QTest::newRow("planing reads the width first") << "刨" << 1 << "x||y|" << "宽度：“y”不是有效的数字！";
        // Here in4 (the angle) is converted before in3, so x is named instead of y.
        QTest::newRow("milling arc: angle before thickness") << "铣" << 11 << "5||y|x" << "中心角：“x”不是有效的数字！";
        QTest::newRow("label without its colon") << "钳" << 11 << "1.2.3|||" << "长度：“1.2.3”不是有效的数字！";
        // A lone space is not treated as empty but as text that is no number.
        QTest::newRow("a blank") << "车" << 1 << " ||20|" << "直径：“ ”不是有效的数字！";
    }
    void notANumberInWindow()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QString, values);
        QFETCH(QString, message);
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        TfrmMain &frm = *rig.frm;
        processAction(frm, process)->trigger();
        // Picked as a user would, so the change handlers run and set the item's labels and visible
        // fields.
        WindowRig::Pick(frm.cbWorks, item);
        WindowRig::Pick(frm.cbMaterial, 1);
        const QStringList parts = values.split(QLatin1Char('|'));
        // parts.value gives an empty string for any part the row lacks.
        for (int i = 0; i < 4; ++i)
            frm.Inputs()[i]->setText(parts.value(i));
        // A known result text, so the check at the end shows the refused query left it alone.
        frm.leTimes->setText(QStringLiteral("4.5"));
        // Cleared so that only the boxes shown by this query are counted.
        rig.boxes.Clear();
        frm.bbtnQuery->click();
        QCOMPARE(rig.boxes.Texts(), QStringList{message});
        QCOMPARE(rig.boxes.Messages().at(0).icon, QMessageBox::Critical);
        QCOMPARE(frm.leTimes->text(), QStringLiteral("4.5"));
    }

    // On the command line: the option that gave the text.
    void notANumberOnCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        // On the command line the message names the option instead of the label, has no
        // exclamation mark and ends with a newline.
        QTest::newRow("--in1") << QStringList{"--process", "车", "--item", "1", "--in1", "1..2", "--in3", "20"}
                               << "--in1：“1..2”不是有效的数字\n";
        QTest::newRow("--in3 read first on planing")
            << QStringList{"--process", "刨", "--item", "1", "--in1", "x", "--in3", "y"} << "--in3：“y”不是有效的数字\n";
        // Here the item is given by its name instead of its number.
        QTest::newRow("--in4 of the arc") << QStringList{"--process", "铣", "--item", "铣圆弧面", "--in1", "5", "--in3",
                                                         "2", "--in4", "九十"}
                                          << "--in4：“九十”不是有效的数字\n";
    }
    void notANumberOnCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QProcess tool;
        // The config file lies in a fresh temporary directory, so no factors saved elsewhere
        // apply.
        tool.start(QStringLiteral(TARQUILL_QUERY_EXE),
                   QStringList{"--db", TARQUILL_DATA_MDB, "--config", dir.filePath(QStringLiteral("config.ini")),
                               "--material", "碳钢"}
                       + args);
        // Waits without limit for the tool to finish.
        QVERIFY(tool.waitForFinished(-1));
        // A refused value gives exit code 1, the message on stderr, and nothing on stdout.
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), err);
        QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests above need.
QTEST_MAIN(TestChinese)
#include "tst_chinese.moc"
