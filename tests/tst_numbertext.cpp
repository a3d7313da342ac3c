/*
 * Table-driven tests of FloatToStr, StrToFloat, StrToInt and FilterNumericKey. Each *_data slot
 * adds named rows, and the slot of the same name without the suffix runs once per row, fetching
 * its columns. Rejections are checked by the exact TarquillError message, which quotes the input,
 * so a change in wording fails these tests. One slot switches the C locale to a comma-decimal one
 * and restores it before comparing.
 */
#include "base/Errors.h"
#include "base/NumberText.h"
#include "ui/KeyFilter.h"

#include <QTest>
#include <clocale>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zero") << 12.30 << "12.3";
        QTest::newRow("whole") << 7.0 << "7";
        QTest::newRow("fraction key") << 12.5 << "12.5";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -2.25 << "-2.25";
        // In binary 0.1 + 0.2 is 0.30000000000000004. With 15 significant digits it prints as 0.3.
        QTest::newRow("15 digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("rounded result") << 12.12 << "12.12";
        // 1e20 has more than 15 digits before the point, and 1e-7 is below 1E-4. Both take the E
        // form with no plus sign and no leading exponent zeros.
        QTest::newRow("large") << 1e20 << "1E20";
        QTest::newRow("small") << 1e-7 << "1E-7";
    }
    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FloatToStr(value), text);
    }

    void strToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "50" << 50.0;
        QTest::newRow("fraction") << "12.5" << 12.5;
        QTest::newRow("default factor") << "1.0" << 1.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("blanks around") << " 7 " << 7.0;
    }
    void strToFloat()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(StrToFloat(text), value);
    }

    void strToFloatRejects_data()
    {
        QTest::addColumn<QString>("text");
        // Each bad text names its own row, and the empty one is called "empty". Doubled and mixed
        // signs, lone signs, a comma decimal, hex, named values and an exponent beyond the double
        // range (1e999) must all be refused.
        for (const char *bad : {"1..2", "-", "3-", "abc", "nan", "inf", "", " ", "1,5", "1e", "0x10", "1e999", "--1", "+-5", "++5", "-+5"})
            QTest::newRow(bad[0] ? bad : "empty") << QString::fromLatin1(bad);
    }
    void strToFloatRejects()
    {
        QFETCH(QString, text);
        try {
            StrToFloat(text);
            QFAIL("accepted");
        } catch (const TarquillError &e) {
            // The message quotes the text exactly as given, blanks included, as with " ".
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }

    // An overlong text is quoted by its head only.
    void longTextQuotedShort()
    {
        // The text is 101 characters long. The message is expected to quote only the first 40
        // nines, followed by an ellipsis.
        const QString text = QStringLiteral("9").repeated(100) + QStringLiteral("x");
        // The throw is confirmed first, because the try below passes silently if nothing is
        // thrown.
        QVERIFY_THROWS_EXCEPTION(TarquillError, StrToFloat(text));
        try {
            StrToFloat(text);
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("'%1…' is not a valid floating point value").arg(QString(40, QLatin1Char('9'))));
        }
    }

    // The notation does not follow the machine's locale.
    void commaLocaleKeepsPoint()
    {
        // setlocale with nullptr only queries. The name is copied because the next setlocale call
        // may overwrite the buffer it points to.
        const char *old = std::setlocale(LC_ALL, nullptr);
        const QByteArray saved(old ? old : "C");
        // The slot is skipped when neither comma-decimal locale is installed.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
            QSKIP("no comma locale installed");
        const double v = StrToFloat(QStringLiteral("1.0"));
        const QString t = FloatToStr(12.5);
        // The locale is restored before the QCOMPAREs, since a failing QCOMPARE returns from the
        // slot and would leave the comma locale in force for later slots.
        std::setlocale(LC_ALL, saved.constData());
        QCOMPARE(v, 1.0);
        QCOMPARE(t, QStringLiteral("12.5"));
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "25" << true << 25;
        QTest::newRow("leading zero") << "025" << true << 25;
        QTest::newRow("decimals") << "25.0" << false << 0;
        QTest::newRow("name") << "Hour" << false << 0;
        // 99999999999 exceeds the int range and must be refused with the same message as any other
        // bad text.
        QTest::newRow("overflow") << "99999999999" << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(StrToInt(text), value);
            return;
        }
        // For invalid rows, a return is a failure, and the message must quote the text unchanged.
        try {
            StrToInt(text);
            QFAIL("accepted");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void filterNumericKey_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("passes");
        QTest::newRow("digit") << QChar(u'7') << true;
        QTest::newRow("point") << QChar(u'.') << true;
        QTest::newRow("minus") << QChar(u'-') << true;
        // Control characters 8 and 13 must pass unchanged, while blank, comma, letters and the
        // full-width one must not.
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("enter") << QChar(13) << true;
        QTest::newRow("letter") << QChar(u'a') << false;
        QTest::newRow("blank") << QChar(u' ') << false;
        QTest::newRow("comma") << QChar(u',') << false;
        QTest::newRow("full-width digit") << QChar(0xFF11) << false;
    }
    void filterNumericKey()
    {
        QFETCH(QChar, key);
        QFETCH(bool, passes);
        // A passing key comes back as itself, and a refused key becomes QChar(0).
        QCOMPARE(FilterNumericKey(key), passes ? key : QChar(0));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
