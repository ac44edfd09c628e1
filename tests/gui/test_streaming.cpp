#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "ai_engine/service_settings.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

using namespace std::chrono_literals;

namespace {

// Appended to the text that has already arrived, hence the leading newlines; the next one stands
// alone when nothing has arrived.
const QString stopped_after_part = QStringLiteral("\n\n[Risposta interrotta dall'utente]");
const QString stopped_before_answer = QStringLiteral("Richiesta interrotta dall'utente.");
const QString chat_header = QStringLiteral(
    "Clinical Veltaris Chat\nChiedi qualsiasi informazione inerente i documenti caricati in precedenza.\n"
    "--------------------------------------\n");
const QString separator = QStringLiteral("--------------------------------------------------\n");

// The count of the corpus a countTokens request carries: the guideline one, else the other one.
nlohmann::json count_answer(const fake_gemini::RecordedRequest& request, long long guidelines, long long other)
{
    return {{"totalTokens", request.body.find("ipertensione_arteriosa.pdf") != std::string::npos ? guidelines : other}};
}

}  // namespace

class StreamingTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<ServedWindow> served;

    VeltarisApp& window() { return served->window(); }
    fake_gemini::FakeGeminiServer& server() { return served->server(); }

    void send_question(const QString& question)
    {
        type_into(find_widget<QLineEdit>(window(), "question_entry"), question);
        QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
    }

    bool locked() const { return !find_widget<QPushButton>(served->window(), "gen_trials_btn")->isEnabled(); }

private slots:
    void init()
    {
        served = std::make_unique<ServedWindow>();
        QVERIFY(make_ready_for_runs(*served));
    }

    // Also runs after a failed check, which leaves the test function early, so the window does not
    // survive into the next test.
    void cleanup() { served.reset(); }

    void analysis_grows_then_ends_as_the_whole_answer()
    {
        server().enqueue(fake_gemini::streamed_answer({"## Esito\n\n", "Uno, ", "due, ", "tre."}, 300ms, 4321));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        FindBar& search = *window().find_bar_of(pane);

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QTRY_VERIFY(pane->text().startsWith(QStringLiteral("## Esito")));
        // Seen while the request still runs: the answer grows in the pane.
        QVERIFY(locked());
        QVERIFY(pane->text() != QStringLiteral("## Esito\n\nUno, due, tre."));
        type_into(search.entry(), QStringLiteral("Uno"));

        QTRY_VERIFY(!locked());
        QCOMPARE(pane->text(), QStringLiteral("## Esito\n\nUno, due, tre."));
        QVERIFY(search.entry()->text().isEmpty());
        QVERIFY(find_widget<QPushButton>(window(), "export_trials_btn")->isEnabled());
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Analisi trial completata."));
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QCOMPARE(WindowProbe(window()).api_token_usage().size(), size_t(1));
        QCOMPARE(WindowProbe(window()).api_token_usage().front().tokens, 4321LL);
    }

    void a_quota_error_after_some_text_starts_the_cooldown()
    {
        server().enqueue(fake_gemini::event_stream(
            fake_gemini::sse_event(fake_gemini::answer_piece("Pagina 429 della linea guida."))
                + fake_gemini::sse_event({{"error", {{"code", 429}, {"message", "Quota exceeded."}}}}),
            4096));

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Analisi trial completata."));

        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Pagina 429 della linea guida.\n\nErrore 429: Limite di quota API superato "
                                "(RESOURCE_EXHAUSTED). Attendere il ripristino o passare a un piano con fatturazione "
                                "abilitata."));
        QVERIFY(WindowProbe(window()).cooldown_active());
        QCOMPARE(WindowProbe(window()).cooldown_remaining(), 60);
    }

    void growing_pane_follows_the_end_unless_scrolled_up()
    {
        std::vector<std::string> pieces;
        for (int i = 0; i < 12; ++i) {
            pieces.push_back(std::string(400, 'x') + "\n" + std::to_string(i) + "\n");
        }
        server().enqueue(fake_gemini::streamed_answer(pieces, 250ms));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        find_widget<QTabWidget>(window(), "tabview")->setCurrentIndex(2);

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY(pane->verticalScrollBar()->maximum() > 0);
        QCOMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
        pane->verticalScrollBar()->setValue(0);
        const int length = static_cast<int>(pane->text().size());
        QTRY_VERIFY(pane->text().size() > length && locked());
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        QTRY_VERIFY(!locked());
    }

    void question_grows_in_place_of_its_waiting_line()
    {
        server().enqueue(fake_gemini::streamed_answer({"Prima parte", ", seconda parte."}, 500ms));

        send_question(QStringLiteral("Dose?"));
        QTRY_COMPARE(find_widget<TextPane>(window(), "chat_history")->text(),
                     chat_header + QStringLiteral("\n[Utente]: Dose?\n\n[IA]: Prima parte\n"));
        QVERIFY(!find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        // The answer so far is rendered, as it will be once whole.
        QVERIFY(find_widget<TextPane>(window(), "chat_history")->shows_rendered());
        QVERIFY(find_widget<TextPane>(window(), "chat_history")
                    ->document()
                    ->toPlainText()
                    .contains(QStringLiteral("[IA]: Prima parte")));

        QTRY_VERIFY(find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QCOMPARE(find_widget<TextPane>(window(), "chat_history")->text(),
                 chat_header
                     + QStringLiteral("\n[Utente]: Dose?\n\n[IA]: Prima parte, "
                                      "seconda parte.\n")
                     + separator);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));
    }

    void stop_ends_the_request_and_keeps_what_arrived_data()
    {
        QTest::addColumn<bool>("first_piece");  // the stop comes after the first piece, else before any
        QTest::addColumn<QString>("result");
        QTest::newRow("mid-stream") << true << QStringLiteral("Uno, ") + stopped_after_part;
        QTest::newRow("before the first piece") << false << stopped_before_answer;
    }

    void stop_ends_the_request_and_keeps_what_arrived()
    {
        QFETCH(bool, first_piece);
        QFETCH(QString, result);
        // Without the stop, the answer would take an hour.
        server().enqueue(first_piece ? fake_gemini::streamed_answer({"Uno, ", "due."}, 1h)
                                     : fake_gemini::never_answer());

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QVERIFY(server().wait_for_requests(1, 10s));
        if (first_piece) {
            QTRY_COMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(), QStringLiteral("Uno, "));
        }
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);

        QTRY_VERIFY(!locked());
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(), result);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Richiesta interrotta."));
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        QVERIFY(find_widget<QPushButton>(window(), "export_trials_btn")->isEnabled());
    }

    void stopped_question_says_so_in_the_chat()
    {
        server().enqueue(fake_gemini::never_answer());

        send_question(QStringLiteral("Dose?"));
        QVERIFY(server().wait_for_requests(1, 10s));
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);

        QTRY_VERIFY(find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QCOMPARE(find_widget<TextPane>(window(), "chat_history")->text(),
                 chat_header + QStringLiteral("\n[Utente]: Dose?\n\n[IA]: ") + stopped_before_answer
                     + QStringLiteral("\n") + separator);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Richiesta interrotta."));
    }

    void stop_button_is_named_and_hidden_when_idle()
    {
        QCOMPARE(find_widget<QPushButton>(window(), "stop_btn")->text(), QStringLiteral("⏹ Interrompi"));
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->accessibleName().isEmpty());
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isVisibleTo(&window()));
        // The token line is read by the counts it shows, with what they are as its description.
        QVERIFY(find_widget<QLabel>(window(), "corpus_tokens_lbl")->accessibleName().isEmpty());
        QVERIFY(!find_widget<QLabel>(window(), "corpus_tokens_lbl")->accessibleDescription().isEmpty());
    }

    void token_label_shows_counts_or_estimates_data()
    {
        QTest::addColumn<int>("count_status");
        QTest::addColumn<int>("model_status");
        QTest::addColumn<QString>("label");
        // The corpora of make_ready_for_runs, their pages between their markers: about 75 and 27 tokens.
        QTest::newRow("counted") << 200 << 200
                                 << QStringLiteral("Corpus: 1.234.567 token (linee guida) · 89 token (altri documenti) "
                                                   "· limite del modello 2.097.152 token");
        QTest::newRow("count failed") << 500 << 200
                                      << QStringLiteral("Corpus: ≈75 token (linee guida) · ≈27 token (altri "
                                                        "documenti) · limite del modello 2.097.152 token");
        QTest::newRow("limit failed") << 200 << 404
                                      << QStringLiteral("Corpus: 1.234.567 token (linee guida) · 89 token (altri "
                                                        "documenti) · limite del modello 1.048.576 token");
    }

    void token_label_shows_counts_or_estimates()
    {
        QFETCH(int, count_status);
        QFETCH(int, model_status);
        QFETCH(QString, label);
        server().set_info_handler([count_status, model_status](const fake_gemini::RecordedRequest& request) {
            if (request.method == "GET") {
                return fake_gemini::json_answer({{"inputTokenLimit", 2097152}}, model_status);
            }
            return fake_gemini::json_answer(count_answer(request, 1234567, 89), count_status);
        });

        const QString status = find_widget<QLabel>(window(), "status_label")->text();
        window().count_corpus_tokens();
        QTRY_VERIFY(!window().counting_corpus_tokens());
        QCOMPARE(server().info_requests().size(), size_t(3));
        QCOMPARE(find_widget<QLabel>(window(), "corpus_tokens_lbl")->text(), label);
        QCOMPARE(server().request_count(), size_t(0));
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), status);
        QVERIFY(!locked());
        for (const auto& request : server().info_requests()) {
            QCOMPARE(request.header("x-goog-api-key"), std::string("AIzaTest"));
        }
    }

    void token_label_is_blank_without_documents()
    {
        QVERIFY(!find_widget<QLabel>(window(), "corpus_tokens_lbl")->text().isEmpty());
        served->desktop().yes_no_answers = {true, true};
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_all_btn"), Qt::LeftButton);
        QTRY_VERIFY(!locked());
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_other_btn"), Qt::LeftButton);
        QTRY_VERIFY(!locked());
        QTRY_VERIFY(!window().counting_corpus_tokens());
        QVERIFY(find_widget<QLabel>(window(), "corpus_tokens_lbl")->text().isEmpty());
    }

    void corpus_over_the_limit_is_not_sent_data()
    {
        QTest::addColumn<QString>("button");
        // What the refusal says: the corpus's count and what one request may carry besides the prompt.
        QTest::addColumn<QString>("refusal");
        const QString refusal = QStringLiteral("I documenti caricati contano circa %1 token, oltre il limite di %2 del "
                                               "modello gemini-2.5-pro. Rimuovi alcuni documenti e riprova.");
        // An analysis goes in parts, a page at least in each: no refusal.
        QTest::newRow("trials") << "trials" << QString();
        QTest::newRow("cross") << "cross" << QString();
        // A question or the references search sends the pages that fit; here not even one does.
        QTest::newRow("references") << "references"
                                    << refusal.arg(QStringLiteral("2.000.000"), QStringLiteral("1.046.568"));
        QTest::newRow("question") << "question"
                                  << refusal.arg(QStringLiteral("10.000.000"), QStringLiteral("1.046.574"));
    }

    void corpus_over_the_limit_is_not_sent()
    {
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        server().set_info_handler([](const fake_gemini::RecordedRequest& request) {
            if (request.method == "GET") {
                return fake_gemini::json_answer({{"inputTokenLimit", 1048576}});
            }
            return fake_gemini::json_answer(count_answer(request, 10'000'000, 2'000'000));
        });
        QVERIFY(choose(find_widget<OptionMenu>(window(), "model_menu"), QStringLiteral("gemini-2.5-pro")));
        window().count_corpus_tokens();
        QTRY_VERIFY(!window().counting_corpus_tokens());

        if (button == QLatin1String("trials")) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        } else if (button == QLatin1String("cross")) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "gen_cross_btn"), Qt::LeftButton);
        } else if (button == QLatin1String("references")) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "gen_references_btn"), Qt::LeftButton);
        } else {
            send_question(QStringLiteral("Dose?"));
        }

        if (refusal.isEmpty()) {
            // One part a page, each page alone in its request; then the stop button ends the wait for the join.
            QTRY_COMPARE(server().request_count(), size_t(2));
            for (const auto& request : server().requests()) {
                const std::string prompt = prompt_of(request);
                QVERIFY2(prompt.find("Testo delle linee guida") == std::string::npos
                             || prompt.find("Seconda linea guida") == std::string::npos,
                         prompt.c_str());
            }
            QVERIFY(served->desktop().messages.empty());
            QTRY_VERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
            QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
            QTRY_VERIFY(!locked());
            QCOMPARE(server().request_count(), size_t(2));
            return;
        }
        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(served->desktop().messages.front().title, QStringLiteral("Corpus troppo grande"));
        QCOMPARE(served->desktop().messages.front().text, refusal);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
        QVERIFY(!locked());
        QTest::qWait(100);
        QCOMPARE(server().request_count(), size_t(0));
    }

    void tokens_per_minute_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<double>>("ages");  // seconds before the tick, one answer of 10.000 tokens each
        QTest::addColumn<QString>("tpm");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QColor>("colour");

        const QColor green(0x38, 0x8E, 0x3C), orange(0xF5, 0x7C, 0x00), red(0xD3, 0x2F, 0x2F);
        QTest::newRow("flash idle") << "gemini-2.5-flash" << QList<double>{} << "0 / 1.000.000" << 0 << green;
        QTest::newRow("flash two") << "gemini-2.5-flash" << QList<double>{1.0, 59.9} << "20.000 / 1.000.000" << 20
                                   << green;
        QTest::newRow("a minute old drops out")
            << "gemini-2.5-flash" << QList<double>{60.0, 61.0} << "0 / 1.000.000" << 0 << green;
        QTest::newRow("pro a third is green")
            << "gemini-2.5-pro" << QList<double>{1.0} << "10.000 / 32.000" << 312 << green;
        QTest::newRow("pro orange") << "gemini-2.5-pro" << QList<double>{1.0, 2.0} << "20.000 / 32.000" << 625
                                    << orange;
        QTest::newRow("pro over") << "gemini-2.5-pro" << QList<double>{1.0, 2.0, 3.0, 4.0} << "40.000 / 32.000" << 1000
                                  << red;
    }

    void tokens_per_minute()
    {
        QFETCH(QString, model);
        QFETCH(QList<double>, ages);
        QFETCH(QString, tpm);
        QFETCH(int, bar);
        QFETCH(QColor, colour);
        double now = 1'000'000.0;
        find_widget<OptionMenu>(window(), "model_menu")->set_value(model);
        for (const double age : ages) {
            WindowProbe(window()).wall_clock() = [&now, age] { return now - age; };
            window().register_token_usage(10'000);
        }
        WindowProbe(window()).wall_clock() = [&now] { return now; };

        window().tick_usage_monitor();

        QCOMPARE(find_widget<QLabel>(window(), "tpm_val_lbl")->text(), tpm);
        QCOMPARE(find_widget<QProgressBar>(window(), "tpm_progress")->value(), bar);
        QCOMPARE(find_widget<QProgressBar>(window(), "tpm_progress")->palette().color(QPalette::Highlight), colour);
    }
};

QTEST_MAIN(StreamingTest)
#include "test_streaming.moc"
