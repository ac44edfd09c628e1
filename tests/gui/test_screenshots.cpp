// Saves a PNG of every tab of the real window, so the window can be looked at without a display.
// The pictures go to $VELTARIS_SCREENSHOT_DIR, or to "screenshots" beside this program.
#include <QDir>
#include <QTabWidget>
#include <QtTest>

#include "app/theme.h"
#include "window_harness.h"

class ScreenshotTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { theme::apply(*qApp); }

    void every_tab_can_be_drawn()
    {
        const QString directory = qEnvironmentVariableIsSet("VELTARIS_SCREENSHOT_DIR")
                                      ? qEnvironmentVariable("VELTARIS_SCREENSHOT_DIR")
                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(directory));

        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        for (int tab = 0; tab < window.tabview->count(); ++tab) {
            window.tabview->setCurrentIndex(tab);
            const QImage picture = window.grab().toImage();
            QCOMPARE(picture.size(), window.size());
            const QString name = QStringLiteral("%1/tab-%2.png").arg(directory).arg(tab + 1);
            QVERIFY2(picture.save(name), qPrintable(name));
        }
    }
};

QTEST_MAIN(ScreenshotTest)
#include "test_screenshots.moc"
