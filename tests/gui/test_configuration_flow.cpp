#include <filesystem>
#include <fstream>
#include <iterator>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/widgets/option_menu.h"
#include "app/frame/theme.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// Returns nullopt for a missing file, which keeps it apart from an empty one. Binary mode compares
// the bytes as written, without newline translation.
std::optional<std::string> config_file()
{
    std::ifstream file(config_manager::CONFIG_FILE, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Compared twice: right after the press and again while the final box is open.
const QString validating = QStringLiteral("Validazione chiave API in corso...");

}  // namespace

class ConfigurationFlowTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<ServedWindow> served;

    VeltarisApp& window() { return served->window(); }
    FakeDesktop& desktop() { return served->desktop(); }
    FakeCredentialStore& store() { return served->harness.store; }

    // What was on screen while each box was open.
    struct AtBox {
        QString status;
        bool progress_running;
        bool save_enabled;
    };
    // The test object lives through all tests, so init() has to empty this list.
    std::vector<AtBox> at_boxes;

    void watch_boxes()
    {
        desktop().on_message = [this](const FakeDesktop::Message&) {
            at_boxes.push_back({find_widget<QLabel>(window(), "status_label")->text(),
                                find_widget<QProgressBar>(window(), "progress_bar")->maximum() == 0,
                                find_widget<QPushButton>(window(), "save_btn")->isEnabled()});
        };
    }

    // Fixes the order at the end of a validation: the controls are unlocked first, then the box
    // opens, and the final status and the idle progress bar follow once it closes. The size is
    // checked first because the lines after it read element 0.
    void expect_state_at_box()
    {
        QCOMPARE(at_boxes.size(), size_t(1));
        QCOMPARE(at_boxes[0].status, validating);
        QVERIFY(at_boxes[0].progress_running);
        QVERIFY(at_boxes[0].save_enabled);
    }

private slots:
    void init()
    {
        served = std::make_unique<ServedWindow>(std::string(R"({"model": "gemini-2.5-flash", "tema": "scuro"})"),
                                                std::string("AIzaVecchia"));
        at_boxes.clear();
        WindowProbe(window()).last_analyzed_lg_files() = {"/doc/a.pdf"};
        WindowProbe(window()).last_analyzed_other_files() = {"/doc/b.xlsx"};
    }

    void cleanup() { served.reset(); }

    void refusals_send_nothing_data()
    {
        QTest::addColumn<int>("cooldown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("cooldown") << 42 << "AIzaNuova"
                                  << "Cooldown Attivo"
                                  << "L'applicazione è in stato di cooldown.\nAttendi il termine del conto alla "
                                     "rovescia (42 secondi rimanenti) prima di riprovare.";
        QTest::newRow("cooldown with a blank key") << 5 << " "
                                                   << "Cooldown Attivo"
                                                   << "L'applicazione è in stato di cooldown.\nAttendi il termine del "
                                                      "conto alla rovescia (5 secondi rimanenti) prima di riprovare.";
        QTest::newRow("empty key") << 0 << ""
                                   << "Configurazione"
                                   << "La chiave API non può essere vuota.";
        QTest::newRow("blank key") << 0 << " \t  "
                                   << "Configurazione"
                                   << "La chiave API non può essere vuota.";
    }

    void refusals_send_nothing()
    {
        QFETCH(int, cooldown);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WindowProbe(window()).cooldown_active() = cooldown > 0;
        WindowProbe(window()).cooldown_remaining() = cooldown;
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), key);
        const QString status_before = find_widget<QLabel>(window(), "status_label")->text();

        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);

        QCOMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("warning"));
        QCOMPARE(desktop().messages[0].title, title);
        QCOMPARE(desktop().messages[0].text, text);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), status_before);
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        QCOMPARE(served->server().request_count(), size_t(0));
        QCOMPARE(store().writes, 0);
    }

    void a_valid_key_is_saved()
    {
        watch_boxes();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("  AIzaNuova  "));
        QVERIFY(choose(find_widget<OptionMenu>(window(), "model_menu"), QStringLiteral("gemini-2.5-pro")));
        set_ticked(find_widget<QCheckBox>(window(), "only_drugs_checkbox"), true);
        set_ticked(find_widget<QCheckBox>(window(), "ocr_checkbox"), false);

        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), validating);
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 0);
        QVERIFY(!find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        QVERIFY(!find_widget<QLineEdit>(window(), "api_key_entry")->isEnabled());
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        // What was captured at the press is stored, not what the fields hold later. They are locked
        // now, so no key reaches them: they are changed in code.
        find_widget<QLineEdit>(window(), "api_key_entry")->setText(QStringLiteral("AIzaAltra"));
        find_widget<OptionMenu>(window(), "model_menu")->setCurrentIndex(0);
        find_widget<QCheckBox>(window(), "only_drugs_checkbox")->setChecked(false);
        find_widget<QCheckBox>(window(), "ocr_checkbox")->setChecked(true);

        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("information"));
        QCOMPARE(desktop().messages[0].title, QStringLiteral("Configurazione"));
        QCOMPARE(desktop().messages[0].text, QStringLiteral("Configurazione salvata con successo!"));
        expect_state_at_box();
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Pronto (Configurazione salvata)"));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);

        QCOMPARE(store().stored, std::optional<std::string>("AIzaNuova"));
        QCOMPARE(config_file(),
                 std::optional<std::string>("{\n    \"model\": \"gemini-2.5-pro\",\n    \"tema\": "
                                            "\"scuro\",\n    \"only_drugs\": true,\n    \"ocr\": false\n}"));
        QCOMPARE(WindowProbe(window()).config().api_key, std::string("AIzaNuova"));
        QCOMPARE(WindowProbe(window()).config().model, std::string("gemini-2.5-pro"));
        QVERIFY(WindowProbe(window()).config().only_drugs);
        QVERIFY(!WindowProbe(window()).config().ocr);
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
        QVERIFY(WindowProbe(window()).last_analyzed_other_files().empty());

        const auto requests = served->server().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/v1beta/models/gemini-2.5-flash:generateContent"));
        QCOMPARE(requests[0].header("x-goog-api-key"), std::string("AIzaNuova"));
        QVERIFY(requests[0].target.find("AIza") == std::string::npos);
    }

    void a_refused_key_changes_nothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("service_status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cooldown");
        QTest::newRow("invalid key") << 400 << "INVALID_ARGUMENT"
                                     << "API_KEY_INVALID"
                                     << "Chiave API non valida:\nChiave API non valida. Verifica la chiave inserita."
                                     << false;
        QTest::newRow("quota") << 429 << "RESOURCE_EXHAUSTED"
                               << ""
                               << "Chiave API non valida:\nErrore 429: Limite di quota API superato "
                                  "(RESOURCE_EXHAUSTED). Riprova tra un minuto."
                               << true;
        QTest::newRow("service failure") << 503 << "UNAVAILABLE"
                                         << ""
                                         << "Chiave API non valida:\nErrore API (503): Il servizio non risponde"
                                         << false;
    }

    void a_refused_key_changes_nothing()
    {
        QFETCH(int, status);
        QFETCH(QString, service_status);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(bool, cooldown);
        watch_boxes();
        served->server().enqueue(fake_gemini::error_answer(status, "Il servizio non risponde",
                                                           service_status.toStdString(), reason.toStdString()));
        const config_manager::ConfigRecord config_before = WindowProbe(window()).config();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaSbagliata"));

        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);

        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("error"));
        QCOMPARE(desktop().messages[0].title, QStringLiteral("Errore API Key"));
        QCOMPARE(desktop().messages[0].text, text);
        expect_state_at_box();
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Chiave API non valida o in cooldown"));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QCOMPARE(store().writes, 0);
        QCOMPARE(store().stored, std::optional<std::string>("AIzaVecchia"));
        QCOMPARE(config_file(), std::optional<std::string>(R"({"model": "gemini-2.5-flash", "tema": "scuro"})"));
        QVERIFY(WindowProbe(window()).config() == config_before);
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files(), std::vector<std::string>{"/doc/a.pdf"});
        QCOMPARE(WindowProbe(window()).last_analyzed_other_files(), std::vector<std::string>{"/doc/b.xlsx"});
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        QCOMPARE(WindowProbe(window()).cooldown_active(), cooldown);

        if (cooldown) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
            QCOMPARE(desktop().messages.size(), size_t(2));
            QCOMPARE(desktop().messages[1].title, QStringLiteral("Cooldown Attivo"));
            QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        }
    }

    void a_failed_save_is_not_reported_as_success()
    {
        watch_boxes();
        store().reachable = false;
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaNuova"));

        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);

        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("error"));
        QCOMPARE(desktop().messages[0].title, QStringLiteral("Errore Configurazione"));
        QCOMPARE(desktop().messages[0].text,
                 QStringLiteral("La chiave API è valida, ma non è stato possibile salvare la configurazione."));
        expect_state_at_box();
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Errore nel salvataggio della configurazione"));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
        QCOMPARE(config_file(), std::optional<std::string>(R"({"model": "gemini-2.5-flash", "tema": "scuro"})"));
    }

    void every_setting_survives_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("saved") << "saved";
        QTest::newRow("key refused") << "key refused";
        QTest::newRow("credential store unreachable") << "credential store unreachable";
        QTest::newRow("file unwritable") << "file unwritable";
    }

    // The budget, the limits learnt and a member this program does not know, through each outcome of a
    // save and then a restart: in force, shown, and in the file.
    void every_setting_survives()
    {
        QFETCH(QString, outcome);
        const std::string before =
            "{\n    \"model\": \"gemini-2.5-flash\",\n    \"tema\": \"scuro\",\n    \"only_drugs\": "
            "false,\n    \"ocr\": true,\n    \"request_token_budget\": 250000,\n    "
            "\"per_minute_token_limits\": {\n        \"gemini-2.5-pro\": 500000\n    }\n}";
        std::string after = before;
        after.replace(after.find("false"), 5, "true");
        served.reset();
        served = std::make_unique<ServedWindow>(before, std::string("AIzaVecchia"));
        if (outcome == "key refused") {
            served->server().enqueue(
                fake_gemini::error_answer(400, "API key not valid.", "INVALID_ARGUMENT", "API_KEY_INVALID"));
        } else if (outcome == "credential store unreachable") {
            store().reachable = false;
        } else if (outcome == "file unwritable") {
            std::filesystem::remove(config_manager::CONFIG_FILE);
            std::filesystem::create_directory(config_manager::CONFIG_FILE);
        }
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaNuova"));
        set_ticked(find_widget<QCheckBox>(window(), "only_drugs_checkbox"), true);

        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        QTRY_COMPARE(desktop().messages.size(), size_t(1));

        const auto in_force = [this] {
            QCOMPARE(find_widget<QComboBox>(window(), "request_budget_menu")->currentText(), QStringLiteral("250.000"));
            QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-flash")), 250'000LL);
            QCOMPARE(WindowProbe(window()).config().per_minute_token_limit("gemini-2.5-pro"),
                     std::optional<long long>(500'000));
        };
        in_force();
        QCOMPARE(WindowProbe(window()).config().only_drugs, outcome != "key refused");
        if (outcome == "file unwritable") {
            // What the failed save left in memory is all written by the next one.
            std::filesystem::remove(config_manager::CONFIG_FILE);
            QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
            QTRY_COMPARE(desktop().messages.size(), size_t(2));
            QCOMPARE(desktop().messages[1].kind, QStringLiteral("information"));
        }
        const bool rewritten = outcome == "saved" || outcome == "file unwritable";
        QCOMPARE(config_file(), std::optional<std::string>(rewritten ? after : before));

        // A restart reads them all back.
        const std::string kept = *config_file();
        const auto key = store().stored;
        served.reset();
        served = std::make_unique<ServedWindow>(kept, key);
        in_force();
        QCOMPARE(find_widget<QCheckBox>(window(), "only_drugs_checkbox")->isChecked(), rewritten);
        set_ticked(find_widget<QCheckBox>(window(), "only_drugs_checkbox"), false);
        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(config_file(), std::optional<std::string>(before));
    }
};

QTEST_MAIN(ConfigurationFlowTest)
#include "test_configuration_flow.moc"
