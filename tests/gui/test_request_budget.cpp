#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/frame/theme.h"
#include "app/widgets/text_pane.h"
#include "document_processor/document_processor.h"
#include "passages/corpus_parts.h"
#include "passages/page_choice.h"
#include "document_files.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// A PDF of 40 pages of about a thousand characters; only page 17 speaks of warfarin.
std::string long_guideline_pdf()
{
    std::vector<std::string> pages;
    for (int page = 1; page <= 40; ++page) {
        std::string content = "BT /F1 10 Tf 72 760 Td 12 TL";
        for (int line = 0; line < 20; ++line) {
            std::string text = line > 0 ? "" : page == 17 ? "warfarin 5 mg al di " : "testo senza farmaci ";
            while (text.size() < 49) {
                text += "testo ";
            }
            text.resize(49);
            content += " (" + text + ") '";
        }
        pages.push_back(content + " ET");
    }
    return fixtures::pdf(pages);
}

std::string file_text(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::string per_minute_refusal =
    R"({"error": {"code": 429, "message": "You exceeded your current quota.", "status": "RESOURCE_EXHAUSTED",
        "details": [{"@type": "type.googleapis.com/google.rpc.QuotaFailure", "violations": [{"quotaMetric":
        "generativelanguage.googleapis.com/generate_content_free_tier_input_token_count", "quotaId":
        "GenerateContentInputTokensPerModelPerMinute-FreeTier", "quotaValue": "250000"}]}]}})";

}  // namespace

class RequestBudgetTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<ServedWindow> served;

    VeltarisApp& window() { return served->window(); }

    // Loads the long guideline named `filename` into a set, then types the key; returns the guideline as
    // the window read it.
    document_processor::DocumentStats load(const char* list = "files_scroll_frame",
                                           const std::string& filename = "a.pdf")
    {
        const std::string path = served->harness.directory.path().string() + "/" + filename;
        fixtures::write_file(path, long_guideline_pdf());
        [&] { QVERIFY(load_documents(window(), list, {QString::fromStdString(path)})); }();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaTest"));
        return document_processor::read_documents({path}, {}).at(0);
    }

    // Asks and waits for the answer; returns the prompt the service received.
    std::string ask(const QString& question)
    {
        const std::size_t before = served->server().request_count();
        type_into(find_widget<QLineEdit>(window(), "question_entry"), question);
        QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000); }();
        const auto requests = served->server().requests();
        return requests.size() > before ? prompt_of(requests.back()) : std::string();
    }

    // Searches the references and waits for the answer; returns the prompt the service received.
    std::string search_references()
    {
        const std::size_t before = served->server().request_count();
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_references_btn"), Qt::LeftButton);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000); }();
        const auto requests = served->server().requests();
        return requests.size() > before ? prompt_of(requests.back()) : std::string();
    }

    // Presses the trials button again after a partial run, whose second part and merge then come.
    void resume_to_the_merge()
    {
        served->server().enqueue(fake_gemini::text_answer("Parte due"));
        served->server().enqueue(fake_gemini::text_answer("Unione [a.pdf, Pagina 17]"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QCOMPARE(
            find_widget<TextPane>(window(), "trials_textbox")->text(),
            QStringLiteral("Analisi svolta in 2 parti (40 pagine in tutto) e poi unita.\nUnione [a.pdf, Pagina 17]"));
    }

    void type_budget(const QString& typed)
    {
        QLineEdit* entry = find_widget<QComboBox>(window(), "request_budget_menu")->lineEdit();
        type_into(entry, typed);
        QTest::keyClick(entry, Qt::Key_Return);
    }

private slots:
    void cleanup() { served.reset(); }

    void a_question_over_budget_sends_the_first_and_the_best_pages_and_says_which()
    {
        served = std::make_unique<ServedWindow>(std::string(R"({"request_token_budget": 3000})"));
        served->server().set_default_response(fake_gemini::text_answer("Dose: 5 mg [a.pdf, pag. 17]"));
        const auto document = load();
        const std::string over_budget = ask(QStringLiteral("Quale dose di warfarin?"));
        QVERIFY(find_widget<TextPane>(window(), "chat_history")
                    ->text()
                    .contains(QStringLiteral(
                        "\n[Utente]: Quale dose di warfarin?\nRisposta basata su 2 pagine di 40 (le più pertinenti "
                        "alla domanda): a.pdf pagg. 1, 17\n\n[IA]: Dose: 5 mg")));

        // The body is the one a set made of exactly those pages would send.
        QCOMPARE(over_budget, "Domanda dell'utente: Quale dose di warfarin?\n\nBasati sul seguente testo dei documenti "
                              "per rispondere:\n\n"
                                  + passages::corpus_of(passages::split_documents({document}), {0, 16}));
    }

    void within_the_budget_the_whole_corpus_goes_as_always()
    {
        served = std::make_unique<ServedWindow>();
        served->server().set_default_response(fake_gemini::text_answer("Risposta"));
        const auto document = load();
        QCOMPARE(ask(QStringLiteral("Quale dose di warfarin?")),
                 "Domanda dell'utente: Quale dose di warfarin?\n\nBasati sul seguente testo dei documenti per "
                 "rispondere:\n\n"
                     + document.text);
        QVERIFY(
            !find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("Risposta basata su")));
    }

    void a_refusal_for_tokens_per_minute_lowers_the_budget_once_and_offers_to_retry()
    {
        served = std::make_unique<ServedWindow>();
        served->server().set_default_response(fake_gemini::raw_answer(429, per_minute_refusal, "application/json"));
        load();
        served->desktop().yes_no_answers = {true};
        ask(QStringLiteral("Quale dose di warfarin?"));

        const auto& messages = served->desktop().messages;
        QCOMPARE(messages.size(), std::size_t{2});
        QCOMPARE(messages[0].kind, QStringLiteral("information"));
        QCOMPARE(messages[0].text, QStringLiteral("Il servizio limita i token al minuto per questa chiave: da ora le "
                                                  "richieste troppo grandi saranno divise."));
        QCOMPARE(messages[1].kind, QStringLiteral("question"));
        QVERIFY(messages[1].text.contains(QStringLiteral("250.000")));
        QVERIFY(file_text("config.json").find("\"gemini-2.5-flash\": 250000") != std::string::npos);
        QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-flash")), 250'000);
        QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-pro")), 1'048'576);
        window().tick_usage_monitor();
        QVERIFY(find_widget<QLabel>(window(), "limit_tpm_lbl")
                    ->text()
                    .endsWith(QStringLiteral(" · per richiesta: 250.000")));

        // A second refusal of the same kind tells nothing new; the retry waits for the cooldown.
        QVERIFY(WindowProbe(window()).cooldown_active());
        WindowProbe(window()).cooldown_active() = false;
        ask(QStringLiteral("Altra domanda?"));
        QCOMPARE(messages.size(), std::size_t{2});

        // When the cooldown ends, the refused question goes again.
        const std::size_t before = served->server().request_count();
        WindowProbe(window()).cooldown_active() = true;
        WindowProbe(window()).cooldown_remaining() = 0;
        window().tick_usage_monitor();
        QTRY_VERIFY(served->server().request_count() > before);
        QCOMPARE(question_of_last(), std::string("Domanda dell'utente: Quale dose di warfarin?"));
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
    }

    void an_analysis_over_budget_goes_in_parts_then_merged_and_resumes_after_a_refusal()
    {
        // 40 pages of about 270 tokens: two parts fit within a budget of 12,000 tokens.
        served = std::make_unique<ServedWindow>(std::string(R"({"request_token_budget": 12000})"));
        const auto document = load();
        served->server().enqueue(fake_gemini::text_answer("Parte uno [a.pdf, Pagina 17]"));
        served->server().enqueue(fake_gemini::error_answer(503, "The model is overloaded.", "UNAVAILABLE"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")
                    ->text()
                    .startsWith(QStringLiteral(
                        "Analisi parziale: 1 parti di 2 completate. Premere di nuovo il pulsante per riprendere "
                        "dalla parte 2.\n\nParte uno [a.pdf, Pagina 17]\n\nErrore API (503)")));

        resume_to_the_merge();

        const auto requests = served->server().requests();
        QCOMPARE(requests.size(), std::size_t{4});
        const auto pages = passages::split_documents({document});
        const auto parts = passages::split_into_parts(pages, 10'000);
        QCOMPARE(parts.size(), std::size_t{2});
        QVERIFY(prompt_of(requests[0]).ends_with("\n\n" + parts[0].corpus));
        QVERIFY(prompt_of(requests[1]).ends_with("\n\n" + parts[1].corpus));
        QCOMPARE(prompt_of(requests[2]), prompt_of(requests[1]));
        QVERIFY(prompt_of(requests[3])
                    .ends_with("RISPOSTE PARZIALI:\n--- RISPOSTA PARZIALE 1 DI 2 ---\nParte uno "
                               "[a.pdf, Pagina 17]\n\n--- RISPOSTA PARZIALE 2 DI 2 ---\nParte due\n"));
    }

    void a_part_cut_short_by_a_failure_is_no_part_answer_data()
    {
        QTest::addColumn<std::string>("ending");  // the stream's bytes after the part's first piece
        QTest::addColumn<QString>("shown");
        QTest::newRow("service error") << fake_gemini::sse_event(
            {{"error", {{"code", 503}, {"message", "The model is overloaded."}}}})
                                       << QStringLiteral("Errore API (503): The model is overloaded.");
        QTest::newRow("connection cut") << std::string()
                                        << QStringLiteral("Errore durante la generazione del riassunto: connessione "
                                                          "interrotta prima della risposta completa del servizio");
    }

    // What arrived of a part before a failure is kept in sight, and the next press asks that part again.
    void a_part_cut_short_by_a_failure_is_no_part_answer()
    {
        QFETCH(std::string, ending);
        QFETCH(QString, shown);
        served = std::make_unique<ServedWindow>(std::string(R"({"request_token_budget": 12000})"));
        load();
        served->server().enqueue(fake_gemini::text_answer("Parte uno [a.pdf, Pagina 17]"));
        served->server().enqueue(fake_gemini::event_stream(
            fake_gemini::sse_event(fake_gemini::answer_piece("Parte due, primo pezzo.")) + ending, 4096));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Analisi parziale: 1 parti di 2 completate. Premere di nuovo il pulsante per "
                                "riprendere dalla parte 2.\n\nParte uno [a.pdf, Pagina 17]\n\nParte due, primo "
                                "pezzo.\n\n")
                     + shown);
        QCOMPARE(served->server().request_count(), std::size_t{2});

        resume_to_the_merge();
        const auto requests = served->server().requests();
        QCOMPARE(prompt_of(requests[2]), prompt_of(requests[1]));
    }

    void the_references_search_over_budget_sends_the_pages_of_the_topic_and_says_which()
    {
        served = std::make_unique<ServedWindow>(std::string(R"({"request_token_budget": 3000})"));
        served->server().set_handler([](const fake_gemini::RecordedRequest& request) {
            if (request.body.find("File Linee Guida caricati: ") != std::string::npos) {
                return fake_gemini::text_answer(R"({"topic_title": "Warfarin nella fibrillazione atriale"})");
            }
            return fake_gemini::text_answer("Studio X [o.pdf, pag. 17]");
        });
        // The topic the search looks for comes from the guidelines, as the service found it.
        const std::string dir = served->harness.directory.path().string();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaTest"));
        QVERIFY(load_documents(window(), "files_scroll_frame",
                               {QString::fromStdString(write_pdf(dir, "lg.pdf", "Linea guida"))}));
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                     QStringLiteral("Warfarin nella fibrillazione atriale"));
        const auto document = load("other_scroll_frame", "o.pdf");
        QTRY_COMPARE(served->server().request_count(), std::size_t{2});  // the overview of each set

        const std::string over_budget = search_references();
        QCOMPARE(find_widget<TextPane>(window(), "references_textbox")->text(),
                 QStringLiteral("Risposta basata su 2 pagine di 40 (le più pertinenti alla domanda): o.pdf pagg. 1, "
                                "17\nStudio X [o.pdf, pag. 17]"));
        // The body ends as the one of a set made of exactly the chosen pages.
        QVERIFY2(over_budget.ends_with("\n\n" + passages::corpus_of(passages::split_documents({document}), {0, 16})),
                 over_budget.c_str());

        // A set within the budget is sent whole and said nothing of.
        served->desktop().yes_no_answers = {true};
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_other_btn"), Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());
        const std::string short_other = write_pdf(dir, "p.pdf", "Studio sul warfarin");
        QVERIFY(load_documents(window(), "other_scroll_frame", {QString::fromStdString(short_other)}));
        QTRY_COMPARE(served->server().request_count(), std::size_t{4});
        const std::string within = search_references();
        QVERIFY2(within.ends_with(":\n\n" + document_processor::read_documents({short_other}, {}).at(0).text),
                 within.c_str());
        QCOMPARE(find_widget<TextPane>(window(), "references_textbox")->text(),
                 QStringLiteral("Studio X [o.pdf, pag. 17]"));
    }

    void an_analysis_in_parts_shows_each_part_as_it_streams_and_a_stop_keeps_the_parts_answered()
    {
        served = std::make_unique<ServedWindow>(std::string(R"({"request_token_budget": 12000})"));
        load();
        served->server().enqueue(fake_gemini::text_answer("Parte uno [a.pdf, Pagina 17]"));
        served->server().enqueue(
            fake_gemini::streamed_answer({"Parte due, primo pezzo.", " Mai arrivato."}, std::chrono::seconds(20)));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<TextPane>(window(), "trials_textbox")->text(),
                                  QStringLiteral("Analisi in corso: parte 2 di 2…\n\nParte due, primo pezzo."), 10000);
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden()
                && find_widget<QPushButton>(window(), "stop_btn")->isEnabled());

        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Analisi parziale: 1 parti di 2 completate. Premere di nuovo il pulsante per "
                                "riprendere dalla parte 2.\n\nParte uno [a.pdf, Pagina 17]\n\nParte due, primo "
                                "pezzo.\n\n[Risposta interrotta dall'utente]"));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Richiesta interrotta."));

        // The next press asks again from the part the stop cut, then merges.
        resume_to_the_merge();
        const auto requests = served->server().requests();
        QCOMPARE(requests.size(), std::size_t{4});
        QCOMPARE(prompt_of(requests[2]), prompt_of(requests[1]));
        QVERIFY(prompt_of(requests[3]).ends_with("--- RISPOSTA PARZIALE 2 DI 2 ---\nParte due\n"));
    }

    void the_parts_wait_for_the_tokens_of_the_last_minute_and_a_stop_ends_the_wait()
    {
        // The first part's answer uses 12,000 tokens; the second part, of some 2,800 with its prompt, does not
        // fit beside them in 14,000 tokens a minute.
        served = std::make_unique<ServedWindow>(
            std::string(R"({"request_token_budget": 12000, "per_minute_token_limits": {"gemini-2.5-flash": 14000}})"));
        double now = 1'000'000.0;
        WindowProbe(window()).wall_clock() = [&now] { return now; };
        load();
        served->server().enqueue(fake_gemini::streamed_answer({"Parte uno"}, std::chrono::milliseconds(0), 12'000));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            find_widget<TextPane>(window(), "trials_textbox")->text().contains(QStringLiteral("In attesa dei limiti")),
            10000);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Analisi in corso: parte 2 di 2…\nIn attesa dei limiti al minuto del servizio: la "
                                "richiesta partirà tra circa 60 s."));
        QCOMPARE(served->server().request_count(), std::size_t{1});
        QVERIFY(window().controls_locked());
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden()
                && find_widget<QPushButton>(window(), "stop_btn")->isEnabled());

        // Stopped while it waits: at once, with nothing more sent.
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QVERIFY(!window().controls_locked());
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Analisi parziale: 1 parti di 2 completate. Premere di nuovo il pulsante per "
                                "riprendere dalla parte 2.\n\nParte uno"));
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());

        // Pressed again, it waits for the same minute, and goes on once the first part's tokens have left it.
        served->server().enqueue(fake_gemini::streamed_answer({"Parte due"}, std::chrono::milliseconds(0), 1'000));
        served->server().enqueue(fake_gemini::text_answer("Unione"));
        now += 30;
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")->text().endsWith(QStringLiteral("tra circa 30 s.")));
        QCOMPARE(served->server().request_count(), std::size_t{1});
        now += 31;
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Analisi svolta in 2 parti (40 pagine in tutto) e poi unita.\nUnione"));
        QCOMPARE(served->server().request_count(), std::size_t{3});
        QVERIFY(served->desktop().messages.empty());
    }

    void the_budget_shown_is_the_one_in_force_after_the_key_is_saved()
    {
        // As a new user does it: the budget typed first, then the key saved, then an analysis.
        served = std::make_unique<ServedWindow>();
        type_budget(QStringLiteral("12000"));
        const auto document = load();
        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        QTRY_COMPARE(served->desktop().messages.size(), std::size_t{1});
        QCOMPARE(served->desktop().messages[0].text, QStringLiteral("Configurazione salvata con successo!"));
        QCOMPARE(find_widget<QComboBox>(window(), "request_budget_menu")->currentText(), QStringLiteral("12.000"));
        QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-flash")), 12'000);

        served->server().set_default_response(fake_gemini::text_answer("Parte [a.pdf, Pagina 17]"));
        const std::size_t before = served->server().request_count();
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);

        // Two parts within the budget and their merge, not the whole set in one request.
        const auto requests = served->server().requests();
        QCOMPARE(requests.size() - before, std::size_t{3});
        const auto parts = passages::split_into_parts(passages::split_documents({document}), 10'000);
        QCOMPARE(parts.size(), std::size_t{2});
        QVERIFY(prompt_of(requests[before]).ends_with("\n\n" + parts[0].corpus));
        QVERIFY(prompt_of(requests[before + 1]).ends_with("\n\n" + parts[1].corpus));
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")
                    ->text()
                    .startsWith(QStringLiteral("Analisi svolta in 2 parti")));
    }

    void the_budget_setting_takes_a_number_or_automatic_and_is_kept()
    {
        served = std::make_unique<ServedWindow>();
        QComboBox* menu = find_widget<QComboBox>(window(), "request_budget_menu");
        QCOMPARE(menu->currentText(), QStringLiteral("Automatico"));
        QCOMPARE(menu->accessibleName(), QStringLiteral("Token per richiesta"));

        type_budget(QStringLiteral("50000"));
        QCOMPARE(menu->currentText(), QStringLiteral("50.000"));
        QVERIFY(file_text("config.json").find("\"request_token_budget\": 50000") != std::string::npos);
        QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-flash")), 50'000);

        type_budget(QStringLiteral("tanti"));
        QCOMPARE(served->desktop().messages.size(), std::size_t{1});
        QCOMPARE(served->desktop().messages[0].kind, QStringLiteral("warning"));
        QCOMPARE(menu->currentText(), QStringLiteral("50.000"));

        type_budget(QStringLiteral("automatico"));
        QCOMPARE(menu->currentText(), QStringLiteral("Automatico"));
        QVERIFY(file_text("config.json").find("\"request_token_budget\": \"Automatico\"") != std::string::npos);
        QCOMPARE(window().request_token_budget(QStringLiteral("gemini-2.5-flash")), 1'048'576);

        // Read back by the next run.
        type_budget(QStringLiteral("120.000"));
        const std::string kept = file_text("config.json");
        served.reset();
        served = std::make_unique<ServedWindow>(kept);
        QCOMPARE(find_widget<QComboBox>(window(), "request_budget_menu")->currentText(), QStringLiteral("120.000"));
    }

private:
    std::string question_of_last()
    {
        const std::string prompt = prompt_of(served->server().requests().back());
        return prompt.substr(0, prompt.find('\n'));
    }
};

QTEST_MAIN(RequestBudgetTest)
#include "test_request_budget.moc"
