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

// The service's answer is a text, so the object goes in as JSON inside it and the window has to
// parse it again.
ScriptedResponse json_text(const nlohmann::json& object) { return text_answer(object.dump()); }

// Tells the two halves apart by a phrase of the prompt, for handlers and checks that see both
// kinds of request.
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

    // Makes each list hold its documents as a user does, rows removed and files dropped, one set
    // processed at a time, and waits for every processing.
    void process(const std::vector<std::string>& guidelines, const std::vector<std::string>& others)
    {
        QVERIFY(make_set(window(), "files_scroll_frame", guidelines));
        QVERIFY(make_set(window(), "other_scroll_frame", others));
    }

    // Waits until the server has answered `count` requests in all and the window has taken them in.
    void wait_for_detection(size_t count)
    {
        QVERIFY(server->wait_for_requests(count, std::chrono::seconds(10)));
        // qWait keeps the event loop running, so replies reach the window. The pause is fixed
        // because callers also use it to check that nothing has changed.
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
        // The window goes first, so that it does not outlive the server it talks to.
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
        // The JSON is valid inside its code fence, but the fence makes the answer unusable.
        QTest::newRow("fenced") << 200 << "```json\n{\"topic_title\": \"T\"}\n```";
        QTest::newRow("quota exhausted") << 429 << "";
    }

    void answers_that_do_not_count_change_nothing()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        server->enqueue(status == 200 ? text_answer(answer.toStdString())
                                      : fake_gemini::error_answer(429, "Quota exceeded", "RESOURCE_EXHAUSTED"));
        const std::string a = write_pdf(dir, "a.pdf", "A");
        process({a}, {});
        wait_for_detection(1);

        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A"));
        QVERIFY(shown_guidelines_overview(window()).startsWith(QStringLiteral("• Documento: a.pdf")));
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
        QVERIFY(!WindowProbe(window()).cooldown_active());
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);

        // The set still counts as changed: the next processing asks again.
        process({a}, {write_pdf(dir, "o.pdf", "O")});
        QVERIFY(server->wait_for_requests(3, std::chrono::seconds(10)));
        QVERIFY(asks_for_guidelines(server->requests().at(1)));
    }

    void members_are_shown_as_texts()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        server->enqueue(json_text({{"topic_title", nullptr}, {"lg_details", {"uno", 2}}}));
        process({a}, {});
        QTRY_COMPARE(shown_guidelines_overview(window()), QStringLiteral(R"(["uno",2])"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Linee Guida: A"));
        QCOMPARE(WindowProbe(window()).last_analyzed_lg_files().size(), size_t(1));

        server->enqueue(json_text({{"topic_title", 42}}));
        process({a, write_pdf(dir, "b.pdf", "B")}, {});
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
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Titolo"));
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

    void an_older_detection_never_overwrites_a_newer_one_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::newRow("guidelines") << QByteArray("files_scroll_frame");
        QTest::newRow("others") << QByteArray("other_scroll_frame");
    }

    // A second document dropped while the detection of the first is still out: the older detection's
    // answer, the later to arrive, is left unused.
    void an_older_detection_never_overwrites_a_newer_one()
    {
        QFETCH(QByteArray, list);
        const bool guidelines = list == "files_scroll_frame";
        const std::string a = write_pdf(dir, "a.pdf", "A");
        const std::string b = write_pdf(dir, "b.pdf", "B");
        server->set_handler([](const fake_gemini::RecordedRequest& request) {
            const bool newer = request.body.find("b.pdf") != std::string::npos;
            ScriptedResponse answer = asks_for_guidelines(request)
                                          ? json_text({{"topic_title", newer ? "Nuovo" : "Vecchio"},
                                                       {"lg_details", newer ? "LG nuove" : "LG vecchie"}})
                                          : json_text({{"other_details", newer ? "Altri nuovi" : "Altri vecchi"}});
            if (!newer) {
                answer.delay = std::chrono::milliseconds(1500);
            }
            return answer;
        });

        QVERIFY(make_set(window(), list.constData(), {a}));
        QVERIFY(server->wait_for_requests(1, std::chrono::seconds(10)));
        QVERIFY(make_set(window(), list.constData(), {a, b}));
        QVERIFY(server->wait_for_requests(2, std::chrono::seconds(10)));
        const auto shown_overview = [&] {
            return guidelines ? shown_guidelines_overview(window()) : shown_other_overview(window());
        };
        QTRY_COMPARE(shown_overview(), guidelines ? QStringLiteral("LG nuove") : QStringLiteral("Altri nuovi"));
        // Past the older answer's arrival.
        QTest::qWait(1800);
        QCOMPARE(shown_overview(), guidelines ? QStringLiteral("LG nuove") : QStringLiteral("Altri nuovi"));
        if (guidelines) {
            QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Nuovo"));
        }
        QCOMPARE(guidelines ? WindowProbe(window()).last_analyzed_lg_files()
                            : WindowProbe(window()).last_analyzed_other_files(),
                 (std::vector<std::string>{a, b}));
        QCOMPARE(server->request_count(), size_t(2));
    }

    void loading_again_after_emptying_both_sets_asks_again()
    {
        const std::string a = write_pdf(dir, "a.pdf", "A");
        server->enqueue(json_text({{"topic_title", "Titolo"}}));
        process({a}, {});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Titolo"));
        QVERIFY(make_set(window(), "files_scroll_frame", {}));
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
