#include <atomic>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "support/fake_gemini_server.h"
#include "user_input.h"
#include "window_harness.h"
#include "shown_overviews.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

using fake_gemini::FakeGeminiServer;
using fake_gemini::ScriptedResponse;
using fake_gemini::text_answer;

namespace {

ScriptedResponse json_text(const nlohmann::json& object) { return text_answer(object.dump()); }

bool asks_for_guidelines(const fake_gemini::RecordedRequest& request)
{
    return request.body.find("File Linee Guida caricati: ") != std::string::npos;
}

}  // namespace

class TopicDetectionTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<FakeGeminiServer> server;
    std::unique_ptr<WindowHarness> harness;
    std::string dir;

    VeltarisApp& window() { return *harness->window; }

    // Sets both document sets and waits for their processing.
    void process(const std::vector<std::string>& guidelines, const std::vector<std::string>& others)
    {
        WindowProbe(window()).loaded_files() = guidelines;
        WindowProbe(window()).other_files() = others;
        window().process_loaded_documents();
        QTRY_VERIFY(
            find_widget<QLabel>(window(), "status_label")->text().startsWith(QStringLiteral("Caricati con successo")));
    }

    // Waits until the server has answered `count` requests in all and the window has taken them in.
    void wait_for_detection(size_t count)
    {
        QVERIFY(server->wait_for_requests(count, std::chrono::seconds(10)));
        QTest::qWait(300);
    }

private slots:
    void init()
    {
        server = std::make_unique<FakeGeminiServer>();
        ai_engine::ServiceSettings settings;
        settings.base_url = server->base_url();
        settings.request_timeout = std::chrono::seconds(10);
        ai_engine::set_service_settings(settings);
        harness = std::make_unique<WindowHarness>();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("  AIzaTest  "));
        dir = harness->directory.path().string();
    }

    void cleanup()
    {
        harness.reset();
        server.reset();
    }

    void service_title_and_overviews_replace_the_local_ones()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string o = write_pdf(dir, "o.pdf", "Altro O");
        server->enqueue(json_text({{"topic_title", "Scompenso cardiaco"}, {"lg_details", "Dettagli LG"}}));
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("Dettagli LG"));
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files(), std::vector<std::string>{a});
        QCOMPARE(server->requests().at(0).header("x-goog-api-key"), std::string("AIzaTest"));

        // Only the other set changed: only its request goes out, and the service's title stays.
        server->enqueue(json_text({{"other_details", "Dettagli altri"}}));
        process({a}, {o});
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        wait_for_detection(2);
        QCOMPARE(server->request_count(), size_t(2));
        QVERIFY(server->requests().at(1).body.find("Altri File Aggiuntivi caricati: o.pdf") != std::string::npos);
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QCOMPARE(WindowProbe(window()).last_analyzed_other_files(), std::vector<std::string>{o});
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")->text().contains(QStringLiteral("Dettagli LG")));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")->text().endsWith(QStringLiteral("Dettagli altri")));
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
    }

    void answers_that_do_not_count_change_nothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no topic_title") << 200 << R"({"lg_details": "Dettagli"})";
        QTest::newRow("not an object") << 200 << R"(["Scompenso"])";
        QTest::newRow("fenced") << 200 << "```json\n{\"topic_title\": \"T\"}\n```";
        QTest::newRow("quota exhausted") << 429 << "";
    }

    void answers_that_do_not_count_change_nothing()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        server->enqueue(status == 200 ? text_answer(answer.toStdString())
                                      : fake_gemini::error_answer(429, "Quota exceeded", "RESOURCE_EXHAUSTED"));
        process({write_pdf(dir, "a.pdf", "A")}, {});
        wait_for_detection(1);

        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A"));
        QVERIFY(shown_guidelines_overview(window()).startsWith(QStringLiteral("• Documento: a.pdf")));
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
        QVERIFY(!WindowProbe(window()).cooldown_active());
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);

        // The set still counts as changed: the next processing asks again.
        process(WindowProbe(window()).loaded_files(), {write_pdf(dir, "o.pdf", "O")});
        QVERIFY(server->wait_for_requests(3, std::chrono::seconds(10)));
        QVERIFY(asks_for_guidelines(server->requests().at(1)));
    }

    void members_are_shown_as_texts()
    {
        server->enqueue(json_text({{"topic_title", nullptr}, {"lg_details", {"uno", 2}}}));
        process({write_pdf(dir, "a.pdf", "A")}, {});
        QTRY_COMPARE(shown_guidelines_overview(window()), QStringLiteral(R"(["uno",2])"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A"));
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files().size(), size_t(1));

        server->enqueue(json_text({{"topic_title", 42}}));
        process({WindowProbe(window()).loaded_files()[0], write_pdf(dir, "b.pdf", "B")}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("42"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("Non rilevato"));
    }

    void a_failed_guideline_half_keeps_the_local_title()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        server->enqueue(json_text({{"topic_title", "Titolo"}, {"lg_details", "LG"}}));
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Titolo"));

        server->set_handler([](const fake_gemini::RecordedRequest& request) {
            return asks_for_guidelines(request) ? fake_gemini::error_answer(500, "Internal", "INTERNAL")
                                                : json_text({{"other_details", "Dettagli altri"}});
        });
        process({a, write_pdf(dir, "b.pdf", "B")}, {write_pdf(dir, "o.pdf", "O")});
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A e B"));
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files(), std::vector<std::string>{a});
    }

    void a_placeholder_title_gives_way_to_the_other_title()
    {
        ScriptedResponse slow = json_text({{"other_details", "Dettagli altri"}});
        slow.delay = std::chrono::milliseconds(800);
        server->enqueue(slow);
        process({}, {write_pdf(dir, "o.pdf", "O")});
        find_widget<QLabel>(window(), "topic_title_label")->setText(QStringLiteral("Analisi in corso..."));
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Altri Documenti"));
    }

    void removing_every_guideline_asks_nothing_for_them()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        const std::string o = write_pdf(dir, "o.pdf", "O");
        server->enqueue(json_text({{"topic_title", "Titolo"}, {"lg_details", "LG"}}));
        server->enqueue(json_text({{"other_details", "Altri"}}));
        process({a}, {o});
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Altri"));

        process({}, {o});
        QTRY_COMPARE(shown_guidelines_overview(window()), QStringLiteral("Nessuna linea guida caricata."));
        wait_for_detection(2);
        QCOMPARE(server->request_count(), size_t(2));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Altri Documenti"));
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
    }

    void an_older_detection_never_overwrites_a_newer_one()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        const std::string b = write_pdf(dir, "b.pdf", "B");
        const std::string o = write_pdf(dir, "o.pdf", "O");
        std::atomic<int> other_requests{0};
        server->set_handler([&other_requests](const fake_gemini::RecordedRequest& request) {
            if (asks_for_guidelines(request)) {
                if (request.body.find("b.pdf") != std::string::npos) {
                    return json_text({{"topic_title", "Nuovo"}, {"lg_details", "LG nuove"}});
                }
                ScriptedResponse old = json_text({{"topic_title", "Vecchio"}, {"lg_details", "LG vecchie"}});
                old.delay = std::chrono::milliseconds(1500);
                return old;
            }
            // The newer detection's request arrives first; the older one's comes after its slow guidelines.
            return ++other_requests == 1 ? json_text({{"other_details", "Altri nuovi"}})
                                         : json_text({{"other_details", "Altri vecchi"}});
        });

        process({a}, {o});
        QVERIFY(server->wait_for_requests(1, std::chrono::seconds(10)));
        process({a, b}, {o});

        QVERIFY(server->wait_for_requests(4, std::chrono::seconds(10)));
        QTest::qWait(500);
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Nuovo"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("LG nuove"));
        QCOMPARE(shown_other_overview(window()), QStringLiteral("Altri nuovi"));
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files(), (std::vector<std::string>{a, b}));
        QCOMPARE(WindowProbe(window()).last_analyzed_other_files(), std::vector<std::string>{o});
    }

    void loading_again_after_emptying_both_sets_asks_again()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        server->enqueue(json_text({{"topic_title", "Titolo"}}));
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Titolo"));
        WindowProbe(window()).loaded_files().clear();
        window().process_loaded_documents();
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Nessun documento caricato"));

        server->enqueue(json_text({{"topic_title", "Titolo di nuovo"}}));
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Titolo di nuovo"));
        QCOMPARE(server->request_count(), size_t(2));
    }

    void no_key_no_detection()
    {
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("   "));
        process({write_pdf(dir, "a.pdf", "A")}, {});
        QTest::qWait(200);
        QCOMPARE(server->request_count(), size_t(0));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A"));
    }
};

QTEST_MAIN(TopicDetectionTest)
#include "test_topic_detection.moc"
