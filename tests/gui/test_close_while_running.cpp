#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each kind of background work, with the window closed while it runs, in a child process: as the
// program ends, and with the window destroyed and the work left to end after it. The process must
// end with status 0 and write nothing on standard error, where the sanitizers of that build report
// a use of a destroyed object or a leak.
class CloseWhileRunningTest final : public QObject {
    Q_OBJECT

private slots:
    void the_process_ends_cleanly_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("ending");
        for (const char* work :
             {"processing_with_ocr", "streamed_answer", "topic_detection", "parts_waiting_for_limits", "export"}) {
            for (const char* ending : {"program", "deleted"}) {
                QTest::addRow("%s, %s", work, ending) << QString::fromLatin1(work) << QString::fromLatin1(ending);
            }
        }
    }

    void the_process_ends_cleanly()
    {
        QFETCH(QString, work);
        QFETCH(QString, ending);
        // Qt warns on standard error about a runtime folder it has to make up.
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(VELTARIS_CLOSE_WHILE_RUNNING_CHILD), {work, ending});
        QVERIFY(child.waitForStarted());
        // A bound against a hang only: OCR under the sanitizers takes its time.
        QVERIFY(child.waitForFinished(300'000));
        const QByteArray errors = child.readAllStandardError();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(errors.isEmpty(), errors.constData());
        QCOMPARE(child.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(CloseWhileRunningTest)
#include "test_close_while_running.moc"
