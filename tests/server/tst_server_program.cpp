// The whole program (TProgram: lock, splash, shell, data module, window) at
// a desk whose "Vemora" leads to a throwaway PostgreSQL cluster holding a
// small publication: it starts while the server is down, answers once the
// server is back, and its options dialog cannot add or delete a material
// as "Orlin".

#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"
#include "support/WindowRig.h"

#include "ui/LabeledEdit.h"
#include "ui/UnitOption.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// 车外圆 D 50 at 100 is 4 minutes; × (1 + 0.2) for 合金钢: 4.8.
QStringList deskStatements()
{
    return {
        "CREATE TABLE 车 (工步 TEXT)",
        "INSERT INTO 车 VALUES ('车外圆')",
        "CREATE TABLE 车外圆 (D REAL, \"50\" REAL, \"100\" REAL)",
        "INSERT INTO 车外圆 VALUES (50, 2, 4), (100, 6, 12)",
        "CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)",
        "INSERT INTO 材料系数 VALUES ('车', '碳钢', 0), ('车', '合金钢', 0.2)",
        "CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)",
        "INSERT INTO 粗糙度系数 VALUES ('3.2', 0)",
        "CREATE TABLE 注释 (工艺 TEXT, 注释 TEXT)",
        "INSERT INTO 注释 VALUES ('车外圆', '粗车；精车')",
    };
}

// The data source and the database its section names.
const QString kDown = QStringLiteral("无法通过数据源“Vemora”连接数据库“standards”：");

// The window's lathe list loaded again, 车外圆 in 合金钢 at D 50 × 100 queried.
void queryLathe(TfrmMain &frm)
{
    frm.acLathe->trigger();
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 2);
    frm.leDataIn_1->setText(QStringLiteral("50"));
    frm.leDataIn_3->setText(QStringLiteral("100"));
    frm.bbtnQuery->click();
}

} // namespace

class TestServerProgram : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    QTemporaryDir dir;

    QString materials() const
    {
        return cluster.PsqlOrDie(QStringLiteral("SELECT string_agg(\"工艺\" || '/' || \"材料\" || '/' || \"系数\", ',' "
                                                "ORDER BY tarquill_row) FROM \"材料系数\";"));
    }

    // A program folder with its own copy of the standards (unused while
    // Vemora leads to the server); the user's odbc.ini is the cluster's.
    static void prepareDesk(WindowRig &rig, const TPgCluster &cluster)
    {
        rig.UseFixture(deskStatements());
        qputenv("ODBCINI", QFile::encodeName(cluster.OdbcIni()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(cluster.StartWithAdminSource(error), qPrintable(error));
        cluster.AddDataSource(QStringLiteral("Vemora"));
        const QString source = dir.filePath(QStringLiteral("standards.mdb"));
        QVERIFY2(RunSqlStatements(source, deskStatements(), error), qPrintable(error));
        const TRan published = TPgCluster::Publish(source);
        QVERIFY2(published.code == 0, qPrintable(published.err));
    }

    // Each test starts with the server up, whatever the one before left.
    void init()
    {
        QString output, error;
        if (!cluster.Psql(QStringLiteral("SELECT 1;"), output))
            QVERIFY2(cluster.Restart(error), qPrintable(error));
    }

    // Down at start-up or stopped under the running program: the window
    // shows, the connection error is said (without the password), the
    // result field keeps its text, and the first query after the server is
    // back answers.
    void serverDownAndBack_data()
    {
        QTest::addColumn<bool>("downAtStart");
        QTest::newRow("down at start-up") << true;
        QTest::newRow("stopped while running") << false;
    }
    void serverDownAndBack()
    {
        QFETCH(bool, downAtStart);
        WindowRig rig;
        prepareDesk(rig, cluster);
        QString error;
        if (downAtStart)
            QVERIFY2(cluster.Stop(error), qPrintable(error));
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        TfrmMain &frm = *program.MainForm();
        QVERIFY(frm.isVisible());
        QVERIFY(program.dmData()->OnServer() != downAtStart);
        if (downAtStart) {
            // The first lists could not be read: said once, nothing else.
            QCOMPARE(rig.boxes.Messages().size(), 1);
            QVERIFY2(rig.boxes.Texts().at(0).startsWith(kDown), qPrintable(rig.boxes.Texts().at(0)));
            QCOMPARE(frm.cbWorks->count(), 0);
        } else {
            QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
            queryLathe(frm);
            QCOMPARE(frm.leTimes->text(), QStringLiteral("4.8"));
            QVERIFY(cluster.Stop(error));
        }
        rig.boxes.Clear();
        frm.leTimes->setText(QStringLiteral("old"));
        if (downAtStart) {
            frm.acLathe->trigger();
        } else {
            frm.bbtnQuery->click();
        }
        QCOMPARE(rig.boxes.Messages().size(), 1);
        const TMessage said = rig.boxes.Messages().at(0);
        QVERIFY2(said.text.startsWith(kDown), qPrintable(said.text));
        QVERIFY(!said.text.contains(QStringLiteral("KWP5081926ZEM")));
        QCOMPARE(said.icon, QMessageBox::Critical);
        QCOMPARE(frm.leTimes->text(), QStringLiteral("old"));

        QVERIFY2(cluster.Restart(error), qPrintable(error));
        rig.boxes.Clear();
        queryLathe(frm);
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        QCOMPARE(frm.cbWorks->itemText(1), QStringLiteral("车外圆"));
        QCOMPARE(frm.leTimes->text(), QStringLiteral("4.8"));
        QVERIFY(program.dmData()->OnServer());
        frm.close();
    }

    // As "Orlin" the options dialog lists the server's materials, and
    // adding or deleting one is refused with the read-only message; the
    // server's rows stay as published.
    void optionsRefuseMaterialChanges_data()
    {
        QTest::addColumn<bool>("add"); // else delete
        QTest::addColumn<QString>("question");
        QTest::newRow("add a material") << true << "确认添加“钛合金”项目吗？";
        QTest::newRow("delete a material") << false << "确认删除“合金钢”项目吗？";
    }
    void optionsRefuseMaterialChanges()
    {
        QFETCH(bool, add);
        QFETCH(QString, question);
        WindowRig rig;
        prepareDesk(rig, cluster);
        const QString before = materials();
        QCOMPARE(before, QStringLiteral("车/碳钢/0,车/合金钢/0.2"));
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        QVERIFY(program.dmData()->OnServer());
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        rig.boxes.SetAnswer(QMessageBox::Ok);
        QStringList grid;
        TDialogHook hook([&](QDialog &dialog) {
            auto *options = qobject_cast<TfrmOption *>(&dialog);
            if (!options)
                return int(QDialog::Rejected);
            options->cbxKinds->setCurrentText(QStringLiteral("车"));
            for (int r = 0; r < options->vleMaterials->rowCount(); ++r)
                grid << options->vleMaterials->item(r, 0)->text() + QLatin1Char('/') + options->vleMaterials->item(r, 1)->text();
            if (add) {
                options->leMaterials->setText(QStringLiteral("钛合金"));
                options->leRate->setText(QStringLiteral("0.4"));
                options->bbtnAdd->click();
            } else {
                options->vleMaterials->setCurrentCell(1, 0);
                options->bbtnDel->click();
            }
            grid << QString::number(options->vleMaterials->rowCount());
            options->BitBtn2->click();
            return dialog.result();
        });
        program.MainForm()->OptionSetting->trigger();
        QCOMPARE(hook.Shown(), QStringList{"frmOption"});
        QCOMPARE(rig.boxes.Texts(),
                 QStringList({question, QStringLiteral("标准数据在此服务器上只读，不能添加或删除材料！")}));
        // Listed from the server, and the list unchanged after the refusal.
        QCOMPARE(grid, QStringList({"碳钢/0", "合金钢/0.2", "2"}));
        QCOMPARE(materials(), before);
        program.MainForm()->close();
    }
};

QTEST_MAIN(TestServerProgram)
#include "tst_server_program.moc"
