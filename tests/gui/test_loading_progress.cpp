#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/documents/loading_status.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "scanned_documents.h"
#include "user_input.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Reading a scanned page takes seconds, more on a busy machine.
constexpr int reading_timeout_ms = 120000;

}  // namespace

class LoadingProgressTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    // The harness's own directory, read again in init because each window comes with a new
    // harness.
    std::string dir;

    VeltarisApp& window() { return *harness->window; }
    FakeDesktop& desktop() { return harness->desktop; }

    // The layout decides the pages: "TS" loads with one scanned page to read, and "S" alone has no
    // characters when OCR is off.
    std::string write_scan(const std::string& name, const std::string& layout)
    {
        const std::string path = dir + "/" + name;
        fixtures::write_file(path, fixtures::mixed_pdf(layout));
        return path;
    }

    void start_loading(const QStringList& paths)
    {
        desktop().files_to_open.push_back(paths);
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
    }

    void wait_until_idle(int timeout_ms = 5000)
    {
        QTRY_VERIFY_WITH_TIMEOUT(find_widget<QPushButton>(window(), "upload_btn")->isEnabled(), timeout_ms);
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
    }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        dir = harness->directory.path().string();
    }

    void cleanup() { harness.reset(); }

    void status_follows_the_counters_data()
    {
        QTest::addColumn<qint64>("pages_total");
        QTest::addColumn<qint64>("pages_done");
        QTest::addColumn<qint64>("scanned_total");
        QTest::addColumn<qint64>("scanned_done");
        QTest::addColumn<QString>("text");  // empty: the activity animation stays
        QTest::addColumn<double>("fraction");

        QTest::newRow("nothing counted yet") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << QString() << 0.0;
        QTest::newRow("pages") << qint64(600) << qint64(150) << qint64(0) << qint64(0)
                               << QStringLiteral("Estrazione del testo in corso... (150 di 600 pagine)") << 0.25;
        QTest::newRow("all pages") << qint64(3) << qint64(3) << qint64(0) << qint64(0)
                                   << QStringLiteral("Estrazione del testo in corso... (3 di 3 pagine)") << 1.0;
        QTest::newRow("scanned pages") << qint64(20) << qint64(20) << qint64(8) << qint64(2)
                                       << QStringLiteral("Lettura OCR in corso... (2 di 8 pagine scansionate)") << 0.25;
    }

    void status_follows_the_counters()
    {
        QFETCH(qint64, pages_total);
        QFETCH(qint64, pages_done);
        QFETCH(qint64, scanned_total);
        QFETCH(qint64, scanned_done);
        QFETCH(QString, text);
        QFETCH(double, fraction);

        const auto status = loading_status(pages_total, pages_done, scanned_total, scanned_done);
        // A row with empty text expects no status at all, so its fraction is not compared.
        QCOMPARE(status.has_value(), !text.isEmpty());
        if (status) {
            QCOMPARE(status->text, text);
            QCOMPARE(status->fraction, fraction);
        }
    }

    void scanned_pages_are_read_with_their_progress_shown()
    {
        start_loading({q(write_scan("scansione.pdf", "TS"))});
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(find_widget<QLabel>(window(), "status_label")->text()
                                     == QStringLiteral("Lettura OCR in corso... (0 di 1 pagine scansionate)"),
                                 reading_timeout_ms);
        // A measured amount now, not the activity animation.
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1000);
        wait_until_idle(reading_timeout_ms);

        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 1 documenti."));
        QVERIFY(WindowProbe(window()).corpus_text().find("fibrillazione atriale") != std::string::npos);
        // The page read by OCR is counted, and so is the text it gave.
        const QRegularExpression size_line(
            QStringLiteral("  - Dimensione: [1-9][0-9]* caratteri \\(OCR: 1 pagine\\)\n"));
        QVERIFY2(find_widget<TextPane>(window(), "doc_preview_text")->text().contains(size_line),
                 qPrintable(find_widget<TextPane>(window(), "doc_preview_text")->text()));
    }

    void unticked_the_scanned_pages_stay_empty()
    {
        set_ticked(find_widget<QCheckBox>(window(), "ocr_checkbox"), false);
        start_loading({q(write_scan("scansione.pdf", "S"))});
        wait_until_idle();

        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .contains(QStringLiteral("  - Dimensione: 0 caratteri\n")));
    }

    void stopping_puts_everything_back()
    {
        const QString good = q(write_pdf(dir, "buono.pdf", "Testo buono"));
        start_loading({good});
        wait_until_idle();
        const std::string corpus = WindowProbe(window()).corpus_text();
        const QString title = find_widget<QLabel>(window(), "topic_title_label")->text();
        const QString overview = find_widget<TextPane>(window(), "doc_preview_text")->text();

        start_loading({q(write_scan("lunga scansione.pdf", "SSSS"))});
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isEnabled());
        QVERIFY(!find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window(), "status_label")->text(),
                                  QStringLiteral("Caricamento interrotto."), 30000);
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QVERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QVERIFY(find_widget<QCheckBox>(window(), "ocr_checkbox")->isEnabled());
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({good.toStdString()}));
        QCOMPARE(WindowProbe(window()).corpus_text(), corpus);
        QCOMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(1));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), title);
        QCOMPARE(find_widget<TextPane>(window(), "doc_preview_text")->text(), overview);
        QVERIFY(desktop().messages.empty());

        // The stopped processing leaves nothing behind for the next one.
        const QString more = q(write_docx(dir, "altro.docx", "Altro"));
        start_loading({more});
        wait_until_idle();
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 2 documenti."));
    }
};

QTEST_MAIN(LoadingProgressTest)
#include "test_loading_progress.moc"
