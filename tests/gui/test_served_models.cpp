#include <fstream>
#include <iterator>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

using Names = std::vector<std::string>;
using fake_gemini::RecordedRequest;

QStringList menu_choices(const OptionMenu& menu)
{
    QStringList choices;
    for (int index = 0; index < menu.count(); ++index) {
        choices.append(menu.itemText(index));
    }
    return choices;
}

// Reads in binary mode so that comparisons cover the exact bytes, without newline translation. A
// file that cannot be opened gives an empty string.
std::string config_file()
{
    std::ifstream file(config_manager::CONFIG_FILE, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The returned handler owns the names, so it stays valid after this call and can answer repeated
// list requests. Info requests on other paths, such as token counts, get a 404.
fake_gemini::FakeGeminiServer::Handler serving(Names names)
{
    return [names = std::move(names)](const RecordedRequest& request) {
        return request.path == "/v1beta/models" ? fake_gemini::model_list_page(names)
                                                : fake_gemini::error_answer(404, "Not found.", "NOT_FOUND");
    };
}

fake_gemini::ScriptedResponse retired(const std::string& model)
{
    return fake_gemini::error_answer(404, "models/" + model + " is not found for API version v1beta.", "NOT_FOUND");
}

std::string probe_path(const std::string& model) { return "/v1beta/models/" + model + ":generateContent"; }

// Written on one line and with a key that a save does not keep, so an untouched file and a saved
// one differ in their bytes.
const QString classic_config = QStringLiteral(R"({"model": "gemini-2.5-flash", "tema": "scuro"})");

}  // namespace

// The service, scripted before the window exists: a window with a stored key asks for the list at once.
struct WindowWithServedModels {
    // Declared before the harness so that it is destroyed after it: the window goes first, while
    // its server still exists.
    FakeService service;
    std::unique_ptr<WindowHarness> harness;

    WindowWithServedModels(const fake_gemini::FakeGeminiServer::Handler& catalogue, const QString& config,
                           const std::optional<std::string>& stored_key)
    {
        service.server.set_info_handler(catalogue);
        harness = std::make_unique<WindowHarness>(config.toStdString(), stored_key);
    }

    VeltarisApp& window() { return *harness->window; }
    FakeDesktop& desktop() { return harness->desktop; }
    fake_gemini::FakeGeminiServer& server() { return service.server; }
};

class ServedModelsTest final : public ServedWindowTest {
    Q_OBJECT

private slots:
    void classic_names_served_keep_the_menu_and_show_no_box()
    {
        WindowWithServedModels served(
            serving({"gemini-2.5-pro", "gemini-embedding-001", "gemini-2.5-flash", "gemini-3-flash"}),
            QStringLiteral(R"({"model": "gemini-2.5-pro"})"), "AIzaSalvata");
        OptionMenu& menu = *find_widget<OptionMenu>(served.window(), "model_menu");

        QTRY_COMPARE(menu.count(), 3);
        QCOMPARE(menu_choices(menu), (QStringList{"gemini-2.5-flash", "gemini-2.5-pro", "gemini-3-flash"}));
        QCOMPARE(menu.value(), QStringLiteral("gemini-2.5-pro"));
        QVERIFY(served.desktop().messages.empty());
        QCOMPARE(served.server().info_requests().size(), size_t(1));
        QCOMPARE(served.server().info_requests()[0].header("x-goog-api-key"), std::string("AIzaSalvata"));
        QCOMPARE(served.server().request_count(), size_t(0));
        QCOMPARE(WindowProbe(served.window()).total_api_calls(), 0);
        QCOMPARE(find_widget<QLabel>(served.window(), "status_label")->text(),
                 QStringLiteral("Pronto (Chiave API salvata caricata)"));
    }

    void a_retired_selection_is_replaced_once_and_stored_only_by_a_save()
    {
        WindowWithServedModels served(serving({"gemini-3-pro", "gemini-3-flash-lite", "gemini-3-flash"}),
                                      classic_config, "AIzaSalvata");
        VeltarisApp& window = served.window();
        FakeDesktop& desktop = served.desktop();

        QTRY_COMPARE(desktop.messages.size(), size_t(1));
        QCOMPARE(desktop.messages[0].kind, QStringLiteral("warning"));
        QCOMPARE(desktop.messages[0].title, QStringLiteral("Modello non disponibile"));
        QCOMPARE(desktop.messages[0].text,
                 QStringLiteral("Il modello gemini-2.5-flash non è più offerto dal servizio. "
                                "È stato selezionato gemini-3-flash: salva per confermarlo."));
        QCOMPARE(menu_choices(*find_widget<OptionMenu>(window, "model_menu")),
                 (QStringList{"gemini-3-pro", "gemini-3-flash-lite", "gemini-3-flash"}));
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->value(), QStringLiteral("gemini-3-flash"));
        QCOMPARE(config_file(), classic_config.toStdString());

        // The save probes a served model, and after it the list is asked again: the box is not shown twice.
        served.server().set_info_handler(serving({"gemini-4-flash"}));
        QTest::mouseClick(find_widget<QPushButton>(window, "save_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<OptionMenu>(window, "model_menu")->value(), QStringLiteral("gemini-4-flash"));
        QCOMPARE(desktop.messages.size(), size_t(2));
        QCOMPARE(desktop.messages[1].text, QStringLiteral("Configurazione salvata con successo!"));
        QCOMPARE(served.server().requests()[0].path, probe_path("gemini-3-flash"));
        QCOMPARE(config_file(), std::string("{\n    \"model\": \"gemini-3-flash\",\n    \"tema\": \"scuro\",\n    "
                                            "\"only_drugs\": false,\n    \"ocr\": true\n}"));
    }

    void a_probe_of_a_retired_model_is_tried_again_with_a_served_one()
    {
        WindowWithServedModels served(serving({"gemini-2.5-pro", "gemini-3-flash"}), classic_config, std::nullopt);
        VeltarisApp& window = served.window();
        served.server().enqueue(retired("gemini-2.5-flash"));
        type_into(find_widget<QLineEdit>(window, "api_key_entry"), QStringLiteral("AIzaNuova"));

        QTest::mouseClick(find_widget<QPushButton>(window, "save_btn"), Qt::LeftButton);

        QTRY_VERIFY(!served.desktop().messages.empty());
        QCOMPARE(served.desktop().messages[0].kind, QStringLiteral("information"));
        QCOMPARE(served.desktop().messages[0].text, QStringLiteral("Configurazione salvata con successo!"));
        QCOMPARE(find_widget<QLabel>(window, "status_label")->text(),
                 QStringLiteral("Pronto (Configurazione salvata)"));
        QCOMPARE(served.harness->store.stored, std::optional<std::string>("AIzaNuova"));
        const auto requests = served.server().requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].path, probe_path("gemini-2.5-flash"));
        QCOMPARE(requests[1].path, probe_path("gemini-3-flash"));
        QCOMPARE(WindowProbe(window).total_api_calls(), 2);
        // What the check learnt about the models is used at once, without asking again.
        QCOMPARE(served.server().info_requests().size(), size_t(1));
        QCOMPARE(menu_choices(*find_widget<OptionMenu>(window, "model_menu")),
                 (QStringList{"gemini-2.5-pro", "gemini-3-flash"}));
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->value(), QStringLiteral("gemini-3-flash"));
        QCOMPARE(served.desktop().messages.size(), size_t(2));
        QCOMPARE(served.desktop().messages[1].title, QStringLiteral("Modello non disponibile"));
    }

    void a_failed_list_changes_nothing()
    {
        WindowWithServedModels served(
            [](const RecordedRequest&) { return fake_gemini::error_answer(500, "Internal error.", "INTERNAL"); },
            QStringLiteral(R"({"model": "gemini-1.0-pro"})"), "AIzaSalvata");

        QTRY_COMPARE(served.server().info_requests().size(), size_t(1));
        // Let the answer come back to the window.
        QTest::qWait(300);
        QCOMPARE(menu_choices(*find_widget<OptionMenu>(served.window(), "model_menu")),
                 (QStringList{"gemini-2.5-flash", "gemini-2.5-pro"}));
        QCOMPARE(find_widget<OptionMenu>(served.window(), "model_menu")->value(), QStringLiteral("gemini-1.0-pro"));
        QVERIFY(served.desktop().messages.empty());
    }

    void an_analysis_naming_a_retired_model_says_what_to_do()
    {
        ServedWindow served;
        QVERIFY(make_ready_for_runs(served));
        QVERIFY(choose(find_widget<OptionMenu>(served.window(), "model_menu"), QStringLiteral("gemini-2.5-pro")));
        served.server().enqueue(retired("gemini-2.5-pro"));

        QTest::mouseClick(find_widget<QPushButton>(served.window(), "gen_trials_btn"), Qt::LeftButton);

        QTRY_VERIFY(find_widget<QPushButton>(served.window(), "gen_trials_btn")->isEnabled());
        QCOMPARE(
            find_widget<TextPane>(served.window(), "trials_textbox")->text(),
            QStringLiteral("Errore API (404): models/gemini-2.5-pro is not found for API version v1beta.\n\n"
                           "Il modello gemini-2.5-pro non è più disponibile: scegline un altro nel menu e salva."));
    }
};

QTEST_MAIN(ServedModelsTest)
#include "test_served_models.moc"
