/*
 * Checks Palette's colour helpers and the NvAppSkinColor theme. Loose hex texts are parsed into
 * opaque colours, with an optional alpha, across prefixes, stray '#', junk, short forms and
 * overlong inputs. Colours are written back as lowercase #rrggbb, with truncation and invalid
 * colours checked, and every byte value survives the round trip. Colours built from component
 * arrays, fractional component reads, alpha changes and the fixed colours of the shared skin
 * instance are checked as well.
 */
#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "support/TestMain.h"

#include <QApplication>

using namespace Palette;

class TestColours : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("with #") << "#5687be" << 86 << 135 << 190;
        QTest::newRow("without #") << "5687be" << 86 << 135 << 190;
        // Leading blanks, a 0X prefix and upper-case digits are all accepted.
        QTest::newRow("blank, 0X and upper case") << " 0X5687BE" << 86 << 135 << 190;
        // Every '#' is skipped wherever it stands, leaving the digits 5687be.
        QTest::newRow("# anywhere") << "##56#87be" << 86 << 135 << 190;
        // Short forms are not expanded: fff is read as the number 0x000fff, giving red 0, green 15
        // and blue 255.
        QTest::newRow("three digits are a number") << "#fff" << 0 << 15 << 255;
        // A text with no hex digits, like the next two rows, gives opaque black.
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("only #") << "#" << 0 << 0 << 0;
        QTest::newRow("no digits") << "#zzzzzz" << 0 << 0 << 0;
        QTest::newRow("trailing letters ignored") << "#5687bezq" << 86 << 135 << 190;
        // Only the low 24 bits are used, so an eight-digit value loses its first byte.
        QTest::newRow("leading alpha byte dropped") << "#ff5687be" << 86 << 135 << 190;
        QTest::newRow("leading zeros") << "00005687be" << 86 << 135 << 190;
        // Nine digits run past 32 bits, and the expected result is white.
        QTest::newRow("beyond 32 bits") << "#123456789" << 255 << 255 << 255;
    }
    void hexParsing()
    {
        QFETCH(QString, text);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const QColor colour = colorFromHexString(text);
        QCOMPARE(colour.red(), red);
        QCOMPARE(colour.green(), green);
        QCOMPARE(colour.blue(), blue);
        // Without an alpha argument the colour is fully opaque.
        QCOMPARE(colour.alphaF(), 1.0f);
        // Colours keep 16 bits per component, so 0.5 comes back within 1/65535.
        QVERIFY(qAbs(colorFromHexString(text, 0.5).alphaF() - 0.5f) < 1e-4f);
    }

    void hexText_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("theme main") << colorFromHexString("#5687be") << "#5687be";
        QTest::newRow("from components") << colorWithR(224, 171, 90, 0.3) << "#e0ab5a";
        QTest::newRow("black") << colorWithR(0, 0, 0, 1) << "#000000";
        QTest::newRow("white") << colorWithR(255, 255, 255, 1) << "#ffffff";
        // Components are truncated, not rounded: 0.99999 × 255 ≈ 254.997 becomes fe, and 0.5 × 255
        // = 127.5 becomes 7f.
        QTest::newRow("just below a whole number is truncated") << QColor::fromRgbF(0.99999f, 0.5f, 0.0f) << "#fe7f00";
        // An invalid colour is written as black rather than as an empty text.
        QTest::newRow("invalid colour") << QColor() << "#000000";
    }
    void hexText()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, expected);
        QCOMPARE(hexString(colour), expected);
    }

    void everyByteSurvivesTheRoundTrip()
    {
        for (int v = 0; v < 256; ++v) {
            // Builds #vvvvvv with two lowercase hex digits per byte; for example, v = 10 gives
            // #0a0a0a.
            const QString text = QStringLiteral("#%1%1%1").arg(v, 2, 16, QLatin1Char('0'));
            QCOMPARE(hexString(colorFromHexString(text)), text);
        }
    }

    void componentArrays()
    {
        // An array of three entries does not make a usable colour: its component array reads back
        // as all zeros, the same as for an invalid colour.
        const QColor clear = colorFromRGBAArray({86, 135, 190});
        QCOMPARE(rgbaArray(clear), QList<float>({0, 0, 0, 0}));
        // Components are given as 0–255 values and alpha as a 0–1 fraction.
        const QColor built = colorFromRGBAArray({86, 135, 190, 0.5f});
        QCOMPARE(built.red(), 86);
        QCOMPARE(built.blue(), 190);
        QVERIFY(qAbs(alpha(built) - 0.5f) < 1e-4f);
        QCOMPARE(rgbaArray(QColor()), QList<float>({0, 0, 0, 0}));
        // red(), green() and blue() return fractions of 255, not bytes.
        QVERIFY(qAbs(red(built) - 86 / 255.f) < 1e-4f);
        QVERIFY(qAbs(green(built) - 135 / 255.f) < 1e-4f);
        QVERIFY(qAbs(blue(built) - 190 / 255.f) < 1e-4f);

        const QColor faded = changeAlpha(colorFromHexString("#5687be"), 0.25);
        // Changing the alpha keeps the RGB bytes.
        QCOMPARE(hexString(faded), QStringLiteral("#5687be"));
        QVERIFY(qAbs(alpha(faded) - 0.25f) < 1e-4f);
    }

    void themeColours()
    {
        const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
        // sharedInstance returns the same object each time.
        QCOMPARE(&NvAppSkinColor::sharedInstance(), &skin);
        // buttongroundColor returns a reference to the very colour mainColor holds, while
        // auxiliaryColor is a separate object with an equal value.
        QCOMPARE(&skin.buttongroundColor(), &skin.mainColor());
        QVERIFY(&skin.auxiliaryColor() != &skin.mainColor());
        QCOMPARE(skin.auxiliaryColor(), skin.mainColor());
        // assistColor is left unset, so it is an invalid QColor.
        QVERIFY(!skin.assistColor().isValid());
        QCOMPARE(skin.mainColor(), colorWithR(86, 135, 190, 1));
        QCOMPARE(hexString(skin.auxiliarySecondColor()), QStringLiteral("#e0ab5a"));
        QCOMPARE(hexString(skin.titleFontColor()), QStringLiteral("#272727"));
        QCOMPARE(hexString(skin.tipFontColor()), QStringLiteral("#8e8e8e"));
        QCOMPARE(hexString(skin.buttonDisableColor()), QStringLiteral("#8cd4f5"));
        QCOMPARE(hexString(skin.promptColor()), QStringLiteral("#fa5e5e"));
        QCOMPARE(hexString(skin.importantColor()), QStringLiteral("#ff7d00"));
        QCOMPARE(hexString(skin.separatorColor()), QStringLiteral("#dddddd"));
        QCOMPARE(hexString(skin.viewBackgroundColor()), QStringLiteral("#f8f8f8"));
        QCOMPARE(hexString(skin.labelImportantColor()), QStringLiteral("#333333"));
        QCOMPARE(hexString(skin.labelNormalColor()), QStringLiteral("#666666"));
        QCOMPARE(hexString(skin.labelAssistColor()), QStringLiteral("#999999"));
        // These two are compared through QColor::name(), which also gives lowercase #rrggbb.
        QCOMPARE(skin.buttonDisableGrayColor().name(), QStringLiteral("#aaaaaa"));
        QCOMPARE(skin.backgroundColor().name(), QStringLiteral("#f2f2f2"));
    }
};

QUORVEL_TEST_MAIN(TestColours)
#include "tst_colours.moc"
