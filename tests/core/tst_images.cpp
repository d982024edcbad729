#include "core/NvAppSkinColor.h"
#include "core/UIImage_RTTint.h"
#include "core/UIImage_Tint.h"
#include "core/UIImage_UIImageExtras.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QImage>

namespace {

QImage filled(int w, int h, const QColor &colour, qreal dpr = 1.0)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    image.setDevicePixelRatio(dpr);
    return image;
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

} // namespace

#define QVERIFY_PIXEL(image, x, y, colour)                                                                         \
    QVERIFY2(near((image).pixelColor(x, y), colour),                                                                \
             qPrintable(QStringLiteral("pixel (%1,%2) is %3/%4").arg(x).arg(y)                                      \
                            .arg((image).pixelColor(x, y).name()).arg((image).pixelColor(x, y).alpha())))

class TestImages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tintLeavesTransparencyAlone()
    {
        const QImage clear = filled(12, 8, Qt::transparent, 2.0);
        const QImage tinted = RTTint::rt_tintedImageWithColor(clear, Qt::red);
        QCOMPARE(tinted.size(), clear.size());
        QCOMPARE(tinted.devicePixelRatio(), 2.0);
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x)
                QCOMPARE(tinted.pixelColor(x, y).alpha(), 0);
    }

    void levelMixesTheColourIn()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(4, 4, Qt::white), Qt::red, 0.5);
        QVERIFY_PIXEL(tinted, 0, 0, QColor(255, 128, 128));
        QVERIFY_PIXEL(tinted, 3, 3, QColor(255, 128, 128));
        const QImage untouched = RTTint::rt_tintedImageWithColor(filled(4, 4, Qt::white), Qt::red, 0.0);
        QVERIFY_PIXEL(untouched, 2, 2, QColor(Qt::white));
    }

    void insetsPaintOnlyTheMiddle()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(100, 100, Qt::white), Qt::blue,
                                                              QMarginsF(10, 10, 10, 10));
        QVERIFY_PIXEL(tinted, 9, 50, QColor(Qt::white));
        QVERIFY_PIXEL(tinted, 10, 10, QColor(Qt::blue));
        QVERIFY_PIXEL(tinted, 89, 89, QColor(Qt::blue));
        QVERIFY_PIXEL(tinted, 90, 50, QColor(Qt::white));
        QVERIFY_PIXEL(tinted, 50, 90, QColor(Qt::white));

        // Insets are in points: on a 2x image they cover twice the pixels.
        const QImage retina = RTTint::rt_tintedImageWithColor(filled(100, 100, Qt::white, 2.0), Qt::blue,
                                                              QMarginsF(10, 10, 10, 10));
        QVERIFY_PIXEL(retina, 19, 50, QColor(Qt::white));
        QVERIFY_PIXEL(retina, 20, 50, QColor(Qt::blue));
    }

    void rectOutsideTheImagePaintsNothing()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(10, 10, Qt::white), Qt::red,
                                                              QRectF(20, 20, 5, 5));
        QVERIFY_PIXEL(tinted, 9, 9, QColor(Qt::white));
    }

    void lightenAndDarken()
    {
        const QImage grey = filled(20, 20, QColor(100, 100, 100));
        QVERIFY_PIXEL(RTTint::rt_darkenWithLevel(grey, 1.0), 5, 5, NvAppSkinColor::sharedInstance().mainColor());
        QVERIFY_PIXEL(RTTint::rt_darkenWithLevel(grey, 1.0, QMarginsF(2, 2, 2, 2)), 5, 5, QColor(Qt::black));
        QVERIFY_PIXEL(RTTint::rt_darkenRect(grey, QRectF(0, 0, 10, 10), 1.0), 5, 5, QColor(Qt::black));
        QVERIFY_PIXEL(RTTint::rt_darkenRect(grey, QRectF(0, 0, 10, 10), 1.0), 15, 15, QColor(100, 100, 100));
        QVERIFY_PIXEL(RTTint::rt_lightenWithLevel(grey, 1.0), 5, 5, QColor(Qt::white));
        QVERIFY_PIXEL(RTTint::rt_lightenRect(grey, QRectF(10, 10, 10, 10), 1.0), 5, 5, QColor(100, 100, 100));
    }

    void recolouringKeepsASoftEdge()
    {
        QImage icon = filled(4, 1, QColor(30, 200, 60));
        icon.setPixelColor(0, 0, QColor(30, 200, 60, 128));
        icon.setPixelColor(3, 0, QColor(0, 0, 0, 0));
        const QImage flat = Tint::imageWithTintColor(icon, QColor(255, 0, 0));
        QCOMPARE(flat.deviceIndependentSize(), icon.deviceIndependentSize());
        QVERIFY_PIXEL(flat, 0, 0, QColor(255, 0, 0, 128));
        QVERIFY_PIXEL(flat, 1, 0, QColor(255, 0, 0));
        QCOMPARE(flat.pixelColor(3, 0).alpha(), 0);

        const QImage shaded = Tint::imageWithGradientTintColor(icon, QColor(255, 0, 0));
        QCOMPARE(shaded.pixelColor(3, 0).alpha(), 0);
        QVERIFY(qAbs(shaded.pixelColor(0, 0).alpha() - 128) <= 2);
    }

    void resizeStretches()
    {
        QImage source = filled(20, 20, Qt::white);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                source.setPixelColor(x, y, Qt::black);
        const QImage small = UIImageExtras::TransformtoSize(source, QSizeF(8, 15));
        QCOMPARE(small.deviceIndependentSize(), QSizeF(8, 15));
        QVERIFY_PIXEL(small, 0, 7, QColor(Qt::black));
        QVERIFY_PIXEL(small, 7, 7, QColor(Qt::white));

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\d+\\.\\d{6}$")));
        const QImage icon = UIImageExtras::IcontoSize(source, QSizeF(8, 15));
        QCOMPARE(icon.size(), QSize(8, 15));
        QCOMPARE(icon.devicePixelRatio(), 1.0);
    }
};

QUORVEL_TEST_MAIN(TestImages)
#include "tst_images.moc"
