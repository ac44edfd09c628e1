#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/option_menu.h"
#include "app/frame/theme.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

class UsageMonitorTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    // In seconds. init() does not reset it, so it carries over between tests; a new window has no
    // recorded calls, so only differences matter.
    double now = 1'000'000.0;

    // Usable only between init() and cleanup(), because harness is null outside them.
    VeltarisApp& window() { return *harness->window; }

    void tick() { window().tick_usage_monitor(); }

    QColor bar_color()
    {
        return find_widget<QProgressBar>(window(), "rpm_progress")->palette().color(QPalette::Highlight);
    }
    QColor status_color()
    {
        return find_widget<QLabel>(window(), "status_limit_val")->palette().color(QPalette::WindowText);
    }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        WindowProbe(window()).wall_clock() = [this] { return now; };
    }

    void cleanup() { harness.reset(); }

    void request_rate_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("rpm");
        QTest::addColumn<int>("bar");  // thousandths
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("status");

        // Colour follows the used share of the limit: green up to and including 0.5, orange up to
        // and including 0.8, red above. The bar value is cut, not rounded: 7 / 15 = 0.4667 gives
        // 466. It is capped at 1000, so 16 / 15 looks the same as 15 / 15.
        const QColor green(0x38, 0x8E, 0x3C), orange(0xF5, 0x7C, 0x00), red(0xD3, 0x2F, 0x2F);
        const QString normal = QStringLiteral("Normale"), reached = QStringLiteral("Limite RPM Raggiunto!");
        QTest::newRow("flash idle") << "gemini-2.5-flash" << 0 << "0 / 15" << 0 << green << normal;
        QTest::newRow("flash 7") << "gemini-2.5-flash" << 7 << "7 / 15" << 466 << green << normal;
        QTest::newRow("flash 8") << "gemini-2.5-flash" << 8 << "8 / 15" << 533 << orange << normal;
        QTest::newRow("flash 12 is exactly 0.8") << "gemini-2.5-flash" << 12 << "12 / 15" << 800 << orange << normal;
        QTest::newRow("flash 13") << "gemini-2.5-flash" << 13 << "13 / 15" << 866 << red << normal;
        QTest::newRow("flash 15") << "gemini-2.5-flash" << 15 << "15 / 15" << 1000 << red << reached;
        QTest::newRow("flash 16") << "gemini-2.5-flash" << 16 << "16 / 15" << 1000 << red << reached;
        QTest::newRow("pro 1 is exactly 0.5") << "gemini-2.5-pro" << 1 << "1 / 2" << 500 << green << normal;
        QTest::newRow("pro 2") << "gemini-2.5-pro" << 2 << "2 / 2" << 1000 << red << reached;
        // The limit of 2 depends on a case-sensitive "pro" at any position; GEMINI-PRO does not
        // match and gets 15.
        QTest::newRow("pro anywhere in a file's name") << "my-pro-model" << 2 << "2 / 2" << 1000 << red << reached;
        QTest::newRow("capital PRO is not pro") << "GEMINI-PRO" << 2 << "2 / 15" << 133 << green << normal;
    }

    void request_rate()
    {
        QFETCH(QString, model);
        QFETCH(int, requests);
        QFETCH(QString, rpm);
        QFETCH(int, bar);
        QFETCH(QColor, colour);
        QFETCH(QString, status);
        find_widget<OptionMenu>(window(), "model_menu")->set_value(model);

        for (int i = 0; i < requests; ++i) {
            window().register_api_call();
        }
        tick();

        QCOMPARE(find_widget<QLabel>(window(), "rpm_val_lbl")->text(), rpm);
        QCOMPARE(find_widget<QProgressBar>(window(), "rpm_progress")->value(), bar);
        QCOMPARE(bar_color(), colour);
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(), status);
        QCOMPARE(find_widget<QLabel>(window(), "total_calls_val_lbl")->text(), QString::number(requests));
        QCOMPARE(find_widget<QLabel>(window(), "limit_model_lbl")->text(), QStringLiteral("Modello: ") + model);
    }

    void limits_follow_the_model_menu()
    {
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "limit_rpm_lbl")->text(),
                 QStringLiteral("RPM Massimo: 15 richieste/minuto"));
        QCOMPARE(find_widget<QLabel>(window(), "limit_tpm_lbl")->text(),
                 QStringLiteral("TPM Massimo: 1.000.000 token/minuto · per richiesta: 1.048.576"));
        QCOMPARE(find_widget<QLabel>(window(), "limit_rpd_lbl")->text(),
                 QStringLiteral("RPD Massimo: 1.500 richieste/giorno"));

        QVERIFY(choose(find_widget<OptionMenu>(window(), "model_menu"), QStringLiteral("gemini-2.5-pro")));
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "limit_model_lbl")->text(), QStringLiteral("Modello: gemini-2.5-pro"));
        QCOMPARE(find_widget<QLabel>(window(), "limit_rpm_lbl")->text(),
                 QStringLiteral("RPM Massimo: 2 richieste/minuto"));
        QCOMPARE(find_widget<QLabel>(window(), "limit_tpm_lbl")->text(),
                 QStringLiteral("TPM Massimo: 32.000 token/minuto · per richiesta: 1.048.576"));
        QCOMPARE(find_widget<QLabel>(window(), "limit_rpd_lbl")->text(),
                 QStringLiteral("RPD Massimo: 50 richieste/giorno"));
    }

    void the_first_tick_runs_before_the_window_is_shown()
    {
        QCOMPARE(find_widget<QLabel>(window(), "limit_model_lbl")->text(), QStringLiteral("Modello: gemini-2.5-flash"));
        QCOMPARE(find_widget<QLabel>(window(), "rpm_val_lbl")->text(), QStringLiteral("0 / 15"));
    }

    void only_the_last_sixty_seconds_count()
    {
        window().register_api_call();  // at now
        now += 0.1;
        window().register_api_call();
        now += 59.9;
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "rpm_val_lbl")->text(), QStringLiteral("1 / 15"));
        QCOMPARE(WindowProbe(window()).api_call_timestamps().size(), size_t(1));
        now += 0.1;
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "rpm_val_lbl")->text(), QStringLiteral("0 / 15"));
        QCOMPARE(find_widget<QLabel>(window(), "total_calls_val_lbl")->text(), QStringLiteral("2"));
    }

    void cooldown_counts_down_to_normal_and_restarts()
    {
        window().handle_api_response_check(ai_engine::ResultKind::quota_refusal);
        QVERIFY(WindowProbe(window()).cooldown_active());
        QCOMPARE(WindowProbe(window()).cooldown_remaining(), 60);

        tick();
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(),
                 QStringLiteral("Raffreddamento attivo: Attendi 59s"));
        QCOMPARE(status_color(), QColor(0xEF, 0x53, 0x50));
        for (int i = 0; i < 30; ++i) {
            tick();
        }
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(),
                 QStringLiteral("Raffreddamento attivo: Attendi 29s"));

        window().handle_api_response_check(ai_engine::ResultKind::quota_refusal);
        QCOMPARE(WindowProbe(window()).cooldown_remaining(), 60);
        for (int i = 0; i < 60; ++i) {
            tick();
        }
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(),
                 QStringLiteral("Raffreddamento attivo: Attendi 0s"));
        QVERIFY(WindowProbe(window()).cooldown_active());

        for (int i = 0; i < 15; ++i) {
            window().register_api_call();
        }
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(), QStringLiteral("Normale"));
        QCOMPARE(status_color(), QColor(0x66, 0xBB, 0x6A));
        QVERIFY(!WindowProbe(window()).cooldown_active());
        tick();
        QCOMPARE(find_widget<QLabel>(window(), "status_limit_val")->text(), QStringLiteral("Limite RPM Raggiunto!"));
        QCOMPARE(status_color(), QColor(0xFF, 0xB3, 0x00));
    }

    void only_quota_refusals_start_the_cooldown_data()
    {
        QTest::addColumn<ai_engine::ResultKind>("kind");
        QTest::addColumn<bool>("starts");
        QTest::newRow("quota refusal") << ai_engine::ResultKind::quota_refusal << true;
        QTest::newRow("answer") << ai_engine::ResultKind::answer << false;
        QTest::newRow("answer without text") << ai_engine::ResultKind::no_text << false;
        QTest::newRow("other service error") << ai_engine::ResultKind::service_error << false;
        QTest::newRow("transport failure") << ai_engine::ResultKind::transport_failure << false;
        QTest::newRow("stopped") << ai_engine::ResultKind::stopped << false;
    }

    void only_quota_refusals_start_the_cooldown()
    {
        QFETCH(ai_engine::ResultKind, kind);
        QFETCH(bool, starts);
        window().handle_api_response_check(kind);
        QCOMPARE(WindowProbe(window()).cooldown_active(), starts);
        QCOMPARE(WindowProbe(window()).cooldown_remaining(), starts ? 60 : 0);
    }

    void page_buttons_open_the_consoles()
    {
        QTest::mouseClick(find_widget<QPushButton>(window(), "ai_studio_btn"), Qt::LeftButton);
        QTest::mouseClick(find_widget<QPushButton>(window(), "quotas_btn"), Qt::LeftButton);
        QCOMPARE(harness->desktop.opened_pages,
                 (std::vector<QUrl>{QUrl(QStringLiteral("https://aistudio.google.com/app/apikey")),
                                    QUrl(QStringLiteral("https://console.cloud.google.com/iam-admin/quotas"))}));
        QCOMPARE(find_widget<QPushButton>(window(), "ai_studio_btn")->text(),
                 QStringLiteral("Apri AI Studio Console ↗"));
        QCOMPARE(find_widget<QPushButton>(window(), "quotas_btn")->text(), QStringLiteral("Apri GCP Quotas ↗"));
    }

    void the_tick_rearms_itself()
    {
        auto* timer = window().findChild<QTimer*>(QStringLiteral("limits_timer"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        window().register_api_call();
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window(), "rpm_val_lbl")->text(), QStringLiteral("1 / 15"), 3000);
    }
};

// Creates the application object that initTestCase() themes. The .moc include is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(UsageMonitorTest)
#include "test_usage_monitor.moc"
