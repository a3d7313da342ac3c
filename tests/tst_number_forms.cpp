/*
 * Checks the number-text routines against a reference. FloatToStr is compared with printfText,
 * which is printf's "%.15G" with its exponent reshaped, on 200000 generated doubles. StrToFloat
 * and StrToInt are fed texts with foreign blanks, signs, full-width digits and overlong digit
 * runs. The generator has a fixed seed, so every run draws the same values and a failure repeats.
 */
#include "base/Errors.h"
#include "base/NumberText.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Numbers as text the fast way give what printf's "%.15G" gives and what
// the parse of the trimmed text takes, for every kind of double and text.
namespace {

// FloatToStr as printf writes it.
QString printfText(double value)
{
    // Positive and negative zero both compare equal to 0 here, so -0.0 gives "0" and never
    // printf's "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // %.15G keeps at most 15 significant digits and drops trailing zeros. It switches to E
    // notation when the decimal exponent is below -4 or at least 15, and 64 bytes hold the longest
    // such text.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s(buf);
    const auto e = s.find('E');
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        std::string exponent = s.substr(e + 1);
        // The sign and the leading zeros are stripped from the exponent, and a minus is put back.
        // So printf's "1E+20" becomes "1E20" and "1E-07" becomes "1E-7".
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
            exponent.erase(0, 1);
        // At least one digit always stays, so an exponent of "00" ends as "0".
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        s = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    return QString::fromLatin1(s.c_str());
}

} // namespace

class TestNumberForms : public QObject
{
    Q_OBJECT

private slots:
    void floatToStrAsPrintf()
    {
        QRandomGenerator rng(4711);
        for (int n = 0; n < 200000; ++n) {
            double v = 0;
            // The four kinds of value take turns by n % 4, so each kind gets 50000 draws.
            switch (n % 4) {
            case 0: // any bit pattern that is a finite number
                do {
                    // Random 64-bit patterns are reinterpreted as doubles, and NaNs and infinities
                    // are drawn again. Subnormals, huge magnitudes and both signs therefore all
                    // appear.
                    const quint64 bits = rng.generate64();
                    std::memcpy(&v, &bits, sizeof v);
                } while (!std::isfinite(v));
                break;
            case 1: // sizes and times with few decimals
                // Integers up to 9999999 are divided by 10^0 to 10^5. For example, 1234567 / 100
                // gives 12345.67.
                v = static_cast<double>(rng.bounded(1, 10000000)) / std::pow(10.0, rng.bounded(0, 6));
                break;
            case 2: // products near a rounding edge
                // For example, 123 / 100.0 * (1 + 45 / 10.0) * 1.05 = 1.23 * 5.5 * 1.05, a product
                // whose binary value can fall just beside a decimal rounding boundary.
                v = rng.bounded(1, 1000) / 100.0 * (1 + rng.bounded(1, 100) / 10.0) * 1.05;
                break;
            default: // powers and halves far out
                // This is 1.0 or 1.5 times 2^-1070 up to 2^1019, so it reaches the subnormal range
                // at the bottom and close to the largest double at the top.
                v = std::ldexp(1.0 + rng.bounded(0, 2) / 2.0, rng.bounded(-1070, 1020));
                break;
            }
            // Only values from the default branch (n % 4 == 3) can meet n % 8 == 3, so half of
            // those are negated. The other kinds stay positive unless their bit pattern is
            // negative.
            if (n % 8 == 3)
                v = -v;
            QCOMPARE(FloatToStr(v), printfText(v));
        }
    }

    void strToFloatReadsTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("ideographic blanks around") << QStringLiteral("\u3000 12.5\u3000") << true << 12.5;
        QTest::newRow("tab and line end") << QStringLiteral("\t7\n") << true << 7.0;
        // A full-width digit followed by an ASCII 2 is rejected. Only ASCII digits are read, while
        // the ideographic blank in the first row is trimmed.
        QTest::newRow("full-width digit") << QStringLiteral("１2") << false << 0.0;
        // Eighty fives after the point must still round to the nearest double, 0.5555555555555556.
        QTest::newRow("longer than a line of digits") << QStringLiteral("0.").append(QString(80, u'5')) << true
                                                       << 0.5555555555555556;
        // The same run of digits followed by a letter must be rejected, whatever its length.
        QTest::newRow("long and wrong") << QString(80, u'5').append(u'x') << false << 0.0;
        QTest::newRow("sign after blanks") << QStringLiteral("  +3") << true << 3.0;
        QTest::newRow("two signs") << QStringLiteral("+-3") << false << 0.0;
    }
    void strToFloatReadsTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        // A returned value must equal value and come from a row marked as a number. A
        // TarquillError must come from a row marked as not a number.
        try {
            QCOMPARE(StrToFloat(text), value);
            QVERIFY(number);
        } catch (const TarquillError &) {
            QVERIFY(!number);
        }
    }

    void strToIntReadsTexts()
    {
        // StrToInt trims blanks, including U+3000, and reads leading zeros as decimal, so " 0020 "
        // gives 20.
        QCOMPARE(StrToInt(QStringLiteral(" 0020 ")), 20);
        QCOMPARE(StrToInt(QStringLiteral("\u3000-7")), -7);
        // StrToIntDef returns the default both for a full-width digit and for 99999999999, which
        // lies outside int's range.
        QCOMPARE(StrToIntDef(QStringLiteral("２0"), -1), -1);
        QCOMPARE(StrToIntDef(QStringLiteral("99999999999"), -1), -1);
    }
};

// QTEST_GUILESS_MAIN builds a core application with no GUI before the slots run.
QTEST_GUILESS_MAIN(TestNumberForms)
#include "tst_number_forms.moc"
