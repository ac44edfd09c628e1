// Faults of the network and of the service, through the whole window: whatever goes wrong, the
// run ends with its result text in its pane, chat or message box, the controls unlocked and the
// final status written.
#include <chrono>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "served_window.h"
#include "support/faulty_servers.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

using namespace std::chrono_literals;

// The chat tests compare the whole pane, so this opening text is part of the expected result and
// has to match to the last line break.
const QString header = QStringLiteral("Clinical Veltaris Chat\n"
                                      "Chiedi qualsiasi informazione inerente i documenti caricati in precedenza.\n"
                                      "--------------------------------------\n");
const QString separator = QStringLiteral("--------------------------------------------------\n");

// An expected text is put together from two parts: the prefix names the route that failed, the
// cause below says why. A refused trials run thus reads trials_prefix + refused.
const QString trials_prefix = QStringLiteral("Errore durante la generazione del riassunto: ");
const QString references_prefix = QStringLiteral("Errore durante la ricerca di riferimenti negli altri documenti: ");
const QString question_prefix = QStringLiteral("Errore durante la risposta alla domanda: ");
// A failed key save starts with this line. When the service could not be reached properly,
// connection_prefix follows and then the cause; when the service itself rejects the key, its own
// message follows directly.
const QString key_refused = QStringLiteral("Chiave API non valida:\n");
const QString connection_prefix = QStringLiteral("Errore di connessione o validazione: ");

const QString refused = QStringLiteral("impossibile connettersi al servizio");
const QString broken = QStringLiteral("connessione interrotta prima della risposta completa del servizio");
const QString timed_out = QStringLiteral(
    "tempo di attesa scaduto (timeout) prima della risposta completa del servizio");
const QString not_utf8 = QStringLiteral("la risposta del servizio non è testo UTF-8 valido");
const QString untrusted = QStringLiteral("connessione sicura rifiutata: il certificato del server non è verificabile");

// Ten megabytes of Markdown with accented letters, so that multi-byte characters straddle every
// chunk the client receives.
const QString& ten_megabyte_answer()
{
    // The text is built on the first call and kept, so the table and the server share one copy and
    // the comparison cannot drift from what was sent.
    static const QString answer = [] {
        QString text = QStringLiteral("# Risposta molto lunga\n");
        const QString line = QStringLiteral(
            "- Riga %1: raccomandazione di classe IIa, livello di evidenza B; è così già dall'edizione precedente.\n");
        // The limit counts UTF-8 bytes, not characters: the three accented letters of a line take
        // two bytes each. The loop stops at the first line that reaches 10,485,760 bytes, so it
        // passes the limit by less than one line. The heading is not counted.
        for (qsizetype bytes = 0, number = 0; bytes < 10 * 1024 * 1024; ++number) {
            const QString next = line.arg(number);
            bytes += next.toUtf8().size();
            text += next;
        }
        return text;
    }();
    return answer;
}

// Points the engine at a service that fails as `fault` names, for as long as it lives.
class FaultyService {
public:
    FaultyService(const QString& fault, fake_gemini::FakeGeminiServer& server)
    {
        ai_engine::ServiceSettings settings = ai_engine::service_settings();
        if (fault == QLatin1String("refused")) {
            refusing_.emplace();
            settings.base_url = refusing_->base_url();
        } else if (fault == QLatin1String("closed mid-answer")) {
            server.enqueue(fake_gemini::dropped_connection());
        } else if (fault == QLatin1String("reset mid-answer")) {
            resetting_.emplace();
            settings.base_url = resetting_->base_url();
        } else if (fault == QLatin1String("never answers")) {
            server.enqueue(fake_gemini::never_answer());
            settings.probe_timeout = 500ms;
            settings.request_timeout = 500ms;
        } else if (fault == QLatin1String("10 MB answer")) {
            server.enqueue(fake_gemini::text_answer(ten_megabyte_answer().toStdString()));
        } else if (fault == QLatin1String("invalid UTF-8")) {
            server.enqueue(fake_gemini::raw_answer(
                200, "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"dose \xC3\x28 mg\"}]}}]}",
                "application/json"));
        } else if (fault == QLatin1String("Latin-1 charset")) {
            server.enqueue(fake_gemini::raw_answer(
                200, "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"caff\xE8 e perch\xE9\"}]}}]}",
                "application/json; charset=ISO-8859-1"));
        } else if (fault == QLatin1String("overloaded under 200")) {
            server.enqueue(under_status_200(fake_gemini::error_answer(503, "The model is overloaded.", "UNAVAILABLE")));
        } else if (fault == QLatin1String("quota under 200")) {
            server.enqueue(under_status_200(fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED")));
        } else if (fault == QLatin1String("invalid key under 200")) {
            server.enqueue(under_status_200(
                fake_gemini::error_answer(400, "API key not valid.", "INVALID_ARGUMENT", "API_KEY_INVALID")));
        } else if (fault == QLatin1String("self-signed TLS")) {
            self_signed_.emplace();
            settings.base_url = self_signed_->base_url();
        } else {
            qFatal("unknown fault %s", qPrintable(fault));
        }
        ai_engine::set_service_settings(settings);
    }

    // Requests that got through a TLS handshake they should have refused.
    int requests_past_the_certificate() const { return self_signed_ ? self_signed_->request_count() : 0; }

private:
    // The response is taken by value, so changing the status touches this copy alone and leaves
    // the error body as it was.
    static fake_gemini::ScriptedResponse under_status_200(fake_gemini::ScriptedResponse response)
    {
        response.status = 200;
        return response;
    }

    // At most one of these is filled, depending on the fault. For faults without a TLS server the
    // last stays empty and the request count is reported as 0.
    std::optional<fake_gemini::RefusingPort> refusing_;
    std::optional<fake_gemini::ResettingServer> resetting_;
    std::optional<fake_gemini::SelfSignedServer> self_signed_;
};

}  // namespace

class NetworkFaultsTest final : public FreshServedWindowTest {
    Q_OBJECT

    bool make_ready() { return make_ready_for_runs(*served); }

    // Starts the run of `route` and gives the status its completion writes.
    QString start(const QString& route)
    {
        if (route == QLatin1String("trials")) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
            return QStringLiteral("Analisi trial completata.");
        }
        if (route == QLatin1String("references")) {
            QTest::mouseClick(find_widget<QPushButton>(window(), "gen_references_btn"), Qt::LeftButton);
            return QStringLiteral("Ricerca riferimenti completata.");
        }
        if (route == QLatin1String("chat")) {
            type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("Quale dose?"));
            QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
            return QStringLiteral("Risposta Q&A generata.");
        }
        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        return QStringLiteral("Chiave API non valida o in cooldown");
    }

    // Where the run of `route` shows its result.
    QString shown(const QString& route)
    {
        if (route == QLatin1String("trials")) {
            return find_widget<TextPane>(window(), "trials_textbox")->text();
        }
        if (route == QLatin1String("references")) {
            return find_widget<TextPane>(window(), "references_textbox")->text();
        }
        if (route == QLatin1String("chat")) {
            return find_widget<TextPane>(window(), "chat_history")->text();
        }
        const auto& messages = served->desktop().messages;
        return messages.empty() ? QString() : messages.back().text;
    }

    static QString expected_display(const QString& route, const QString& result)
    {
        // The chat pane keeps the opening text and the question and ends the answer with a
        // separator, while the other routes show the result alone. For "refused" the line reads
        // "[IA]: " followed by question_prefix and the cause.
        if (route == QLatin1String("chat")) {
            return header + QStringLiteral("\n[Utente]: Quale dose?\n") + QStringLiteral("\n[IA]: ") + result + u'\n'
                   + separator;
        }
        return result;
    }

private slots:
    void each_fault_ends_as_its_result_text_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("cooldown");

        const QString quota = QStringLiteral(
            "Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). "
            "Attendere il ripristino o passare a un piano con fatturazione abilitata.");
        const QString invalid_key = QStringLiteral("Chiave API non valida. Verifica la chiave inserita.");
        const QString overloaded = QStringLiteral("Errore API (503): The model is overloaded.");
        const QString& huge = ten_megabyte_answer();

        QTest::newRow("refused, trials") << "refused"
                                         << "trials" << trials_prefix + refused << false;
        QTest::newRow("refused, chat") << "refused"
                                       << "chat" << question_prefix + refused << false;
        QTest::newRow("refused, key save") << "refused"
                                           << "save" << key_refused + connection_prefix + refused << false;
        QTest::newRow("closed mid-answer, trials") << "closed mid-answer"
                                                   << "trials" << trials_prefix + broken << false;
        QTest::newRow("reset mid-answer, references") << "reset mid-answer"
                                                      << "references" << references_prefix + broken << false;
        QTest::newRow("reset mid-answer, chat") << "reset mid-answer"
                                                << "chat" << question_prefix + broken << false;
        QTest::newRow("never answers, trials") << "never answers"
                                               << "trials" << trials_prefix + timed_out << false;
        QTest::newRow("never answers, chat") << "never answers"
                                             << "chat" << question_prefix + timed_out << false;
        QTest::newRow("never answers, key save") << "never answers"
                                                 << "save" << key_refused + connection_prefix + timed_out << false;
        QTest::newRow("10 MB answer, trials") << "10 MB answer"
                                              << "trials" << huge << false;
        QTest::newRow("10 MB answer, chat") << "10 MB answer"
                                            << "chat" << huge << false;
        QTest::newRow("invalid UTF-8, trials") << "invalid UTF-8"
                                               << "trials" << trials_prefix + not_utf8 << false;
        QTest::newRow("Latin-1 charset, references") << "Latin-1 charset"
                                                     << "references" << references_prefix + not_utf8 << false;
        QTest::newRow("error body under 200, trials") << "overloaded under 200"
                                                      << "trials" << overloaded << false;
        QTest::newRow("quota error under 200, chat") << "quota under 200"
                                                     << "chat" << quota << true;
        QTest::newRow("invalid key under 200, key save") << "invalid key under 200"
                                                         << "save" << key_refused + invalid_key << false;
        QTest::newRow("self-signed TLS, trials") << "self-signed TLS"
                                                 << "trials" << trials_prefix + untrusted << false;
        QTest::newRow("self-signed TLS, key save") << "self-signed TLS"
                                                   << "save" << key_refused + connection_prefix + untrusted << false;
    }

    void each_fault_ends_as_its_result_text()
    {
        QFETCH(QString, fault);
        QFETCH(QString, route);
        QFETCH(QString, result);
        QFETCH(bool, cooldown);
        QVERIFY(make_ready());
        const FaultyService service(fault, served->server());

        const QString done = start(route);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        QVERIFY(!find_widget<QPushButton>(window(), "save_btn")->isEnabled());

        // A bound on the wait, not a measure: ten megabytes take long in a sanitizer build.
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window(), "status_label")->text(), done, 120'000);
        const QString display = shown(route);
        const QString expected = expected_display(route, result);
        QCOMPARE(display.size(), expected.size());
        QVERIFY2(display == expected, qPrintable(display.left(300)));
        if (route == QLatin1String("save")) {
            QCOMPARE(served->desktop().messages.size(), size_t(1));
            QCOMPARE(served->desktop().messages[0].kind, QStringLiteral("error"));
            QCOMPARE(served->desktop().messages[0].title, QStringLiteral("Errore API Key"));
            QCOMPARE(served->harness.store.writes, 0);
        } else {
            QVERIFY(served->desktop().messages.empty());
        }
        for (QWidget* control : std::initializer_list<QWidget*>{
                 find_widget<QPushButton>(window(), "gen_references_btn"),
                 find_widget<QPushButton>(window(), "gen_trials_btn"),
                 find_widget<QPushButton>(window(), "gen_recs_btn"),
                 find_widget<QPushButton>(window(), "gen_cross_btn"), find_widget<QPushButton>(window(), "send_btn"),
                 find_widget<QPushButton>(window(), "save_btn"), find_widget<QLineEdit>(window(), "api_key_entry"),
                 find_widget<OptionMenu>(window(), "model_menu"), find_widget<QPushButton>(window(), "upload_btn"),
                 find_widget<QPushButton>(window(), "upload_other_btn")}) {
            QVERIFY(control->isEnabled());
        }
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QCOMPARE(WindowProbe(window()).cooldown_active(), cooldown);
        QCOMPARE(service.requests_past_the_certificate(), 0);
    }
};

// The moc output has to follow the class it describes, which is defined in this source file.
QTEST_MAIN(NetworkFaultsTest)
#include "test_network_faults.moc"
