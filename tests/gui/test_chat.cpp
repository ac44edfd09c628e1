#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "ai_engine/service_settings.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// The transcript of an empty chat. It ends with a newline, so the expected texts below are built
// by plain appending, and clearing the chat has to bring back exactly this text.
const QString header = QStringLiteral("Clinical Veltaris Chat\n"
                                      "Chiedi qualsiasi informazione inerente i documenti caricati in precedenza.\n"
                                      "--------------------------------------\n");
// Follows its question line directly, with no empty line between them. An answer block starts with
// a newline of its own, so the empty line above "[IA]:" appears only when the answer takes this
// line's place.
const QString waiting = QStringLiteral("[IA]: Elaborazione risposta in corso...\n");
const QString separator = QStringLiteral("--------------------------------------------------\n");

// The question of a request: the last word of its prompt's first line.
std::string question_of(const fake_gemini::RecordedRequest& request)
{
    // Works for one-word questions: a first line ending in " domanda-7" gives "domanda-7", while
    // "Quale dose?" would give just "dose?". A prompt without a newline is taken whole, and a line
    // without a space is returned whole, because npos + 1 wraps to 0.
    const std::string prompt = prompt_of(request);
    const std::string first_line = prompt.substr(0, prompt.find('\n'));
    return first_line.substr(first_line.rfind(' ') + 1);
}

QString question_line(const QString& question) { return QStringLiteral("\n[Utente]: ") + question + u'\n'; }
// For "OK" this gives an empty line, "[IA]: OK" and the separator, each ended by a newline.
QString answer_block(const QString& answer) { return QStringLiteral("\n[IA]: ") + answer + u'\n' + separator; }

}  // namespace

class ChatTest final : public FreshServedWindowTest {
    Q_OBJECT

    QString chat() { return find_widget<TextPane>(window(), "chat_history")->text(); }

    bool make_ready() { return make_ready_for_runs(*served); }

    void ask(const QString& question)
    {
        type_into(find_widget<QLineEdit>(window(), "question_entry"), question);
        QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
    }

    // Answers each question with "risposta a <question>"; the question "attesa" only once the gate opens.
    void answer_questions(Gate& gate)
    {
        // The gate is captured by reference, so it has to outlive the requests that wait on it.
        // Holding "attesa" back while another question is answered also needs a server that
        // handles requests side by side.
        served->server().set_handler([&gate](const fake_gemini::RecordedRequest& request) {
            const std::string question = question_of(request);
            if (question == "attesa") {
                gate.wait();
            }
            return fake_gemini::text_answer("risposta a " + question);
        });
    }

private slots:
    void the_tab_starts_with_the_header()
    {
        QWidget* page = find_widget<QTabWidget>(window(), "tabview")->widget(6);
        QStringList labels;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label != find_widget<TextPane>(window(), "chat_history")->citation_summary()) {
                labels << label->text();
            }
        }
        QCOMPARE(labels, QStringList{QStringLiteral("Fai domande specifiche sui documenti caricati. Le risposte "
                                                    "includeranno riferimenti alla fonte.")});
        QCOMPARE(chat(), header);
        QVERIFY(find_widget<TextPane>(window(), "chat_history")->isReadOnly());
        QVERIFY(!window().find_bar_of(find_widget<TextPane>(window(), "chat_history")));
        QCOMPARE(find_widget<QLineEdit>(window(), "question_entry")->placeholderText(),
                 QStringLiteral("Scrivi la tua domanda qui... (es. Quali sono le indicazioni per il farmaco X?)"));
        QCOMPARE(find_widget<QPushButton>(window(), "send_btn")->text(), QStringLiteral("Invia ➔"));
        QCOMPARE(find_widget<QPushButton>(window(), "clear_chat_btn")->text(), QStringLiteral("Pulisci"));

        window().disable_all_controls();
        QVERIFY(!find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QVERIFY(find_widget<QLineEdit>(window(), "question_entry")->isEnabled());
        QVERIFY(find_widget<QPushButton>(window(), "clear_chat_btn")->isEnabled());
    }

    void a_blank_question_does_nothing_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("with_return");
        QTest::newRow("empty, Return") << "" << true;
        QTest::newRow("blanks, Return") << "  \t " << true;
        QTest::newRow("blanks, button") << "   " << false;
    }

    void a_blank_question_does_nothing()
    {
        QFETCH(QString, question);
        QFETCH(bool, with_return);
        QVERIFY(make_ready());
        paste_into(find_widget<QLineEdit>(window(), "question_entry"), question);
        if (with_return) {
            QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
        } else {
            QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);
        }
        QVERIFY(served->desktop().messages.empty());
        QCOMPARE(find_widget<QLineEdit>(window(), "question_entry")->text(), question);
        QCOMPARE(chat(), header);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
    }

    void a_refused_question_stays_in_the_entry_data()
    {
        QTest::addColumn<bool>("cooldown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("guidelines");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("cooldown") << true << "AIzaTest" << true << "Cooldown Attivo"
                                  << "L'applicazione è in stato di cooldown per superamento quota API.\nAttendi il "
                                     "termine del conto alla rovescia (17 secondi rimanenti) prima di riprovare.";
        QTest::newRow("no key") << false << " " << true << "API Key mancante"
                                << "Inserisci e salva la tua Chiave API Gemini prima di procedere.";
        QTest::newRow("no guidelines") << false << "AIzaTest" << false << "Nessun documento"
                                       << "Carica almeno un file PDF o Word prima di effettuare l'analisi.";
    }

    void a_refused_question_stays_in_the_entry()
    {
        QFETCH(bool, cooldown);
        QFETCH(QString, key);
        QFETCH(bool, guidelines);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (guidelines) {
            const std::string dir = served->harness.directory.path().string();
            QVERIFY(load_documents(window(), "files_scroll_frame",
                                   {QString::fromStdString(write_pdf(dir, "a.pdf", "Testo"))}));
        }
        WindowProbe(window()).cooldown_active() = cooldown;
        WindowProbe(window()).cooldown_remaining() = 17;
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), key);

        ask(QStringLiteral("Quale dose?"));

        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(served->desktop().messages[0].title, title);
        QCOMPARE(served->desktop().messages[0].text, text);
        QCOMPARE(find_widget<QLineEdit>(window(), "question_entry")->text(), QStringLiteral("Quale dose?"));
        QCOMPARE(chat(), header);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
    }

    void one_exchange()
    {
        QVERIFY(make_ready());
        window().resize(900, 600);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        find_widget<QTabWidget>(window(), "tabview")->setCurrentIndex(6);
        QString answer = QStringLiteral("Prima riga con %1 e %2\n\nUltima riga");
        for (int line = 0; line < 60; ++line) {
            answer += QStringLiteral("\n\nRiga %1").arg(line);
        }
        served->server().enqueue(fake_gemini::text_answer(answer.toStdString()));

        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("  Qual è la dose?  "));
        QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);

        QCOMPARE(chat(), header + question_line(QStringLiteral("Qual è la dose?")) + waiting);
        QVERIFY(find_widget<QLineEdit>(window(), "question_entry")->text().isEmpty());
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Elaborazione risposta Q&A..."));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 0);
        QVERIFY(!find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QVERIFY(!find_widget<QPushButton>(window(), "gen_trials_btn")->isEnabled());
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);

        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));
        QCOMPARE(chat(), header + question_line(QStringLiteral("Qual è la dose?")) + answer_block(answer));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QVERIFY(find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QVERIFY(!WindowProbe(window()).cooldown_active());
        QCoreApplication::processEvents();
        const QScrollBar* scroll = find_widget<TextPane>(window(), "chat_history")->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(scroll->value(), scroll->maximum());

        const auto requests = served->server().requests();
        QCOMPARE(requests.size(), size_t(1));
        const std::string prompt = prompt_of(requests[0]);
        QVERIFY2(prompt.find("Testo delle linee guida") != std::string::npos, prompt.c_str());
        QVERIFY2(prompt.find(" Qual è la dose?\n") != std::string::npos, prompt.c_str());
        QVERIFY(prompt.find("  Qual") == std::string::npos);
    }

    void return_sends_while_the_controls_are_locked()
    {
        QVERIFY(make_ready());
        window().disable_all_controls();

        ask(QStringLiteral("bloccato"));

        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));
        QCOMPARE(chat(), header + question_line(QStringLiteral("bloccato")) + answer_block(QStringLiteral("OK")));
        // The operation that locked first still holds the controls.
        QVERIFY(!find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        window().enable_all_controls();
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
    }

    void each_answer_takes_the_place_of_its_own_waiting_line()
    {
        QVERIFY(make_ready());
        Gate gate;
        answer_questions(gate);

        ask(QStringLiteral("attesa"));
        ask(QStringLiteral("subito"));
        QCOMPARE(chat(), header + question_line(QStringLiteral("attesa")) + waiting
                             + question_line(QStringLiteral("subito")) + waiting);

        QTRY_VERIFY(chat().contains(answer_block(QStringLiteral("risposta a subito"))));
        QCOMPARE(chat(), header + question_line(QStringLiteral("attesa")) + waiting
                             + question_line(QStringLiteral("subito"))
                             + answer_block(QStringLiteral("risposta a subito")));

        gate.open();
        QTRY_VERIFY(chat().contains(answer_block(QStringLiteral("risposta a attesa"))));
        QCOMPARE(chat(),
                 header + question_line(QStringLiteral("attesa")) + answer_block(QStringLiteral("risposta a attesa"))
                     + question_line(QStringLiteral("subito")) + answer_block(QStringLiteral("risposta a subito")));
        QCOMPARE(WindowProbe(window()).total_api_calls(), 2);
    }

    void a_hundred_questions_back_to_back_all_get_their_answers()
    {
        QVERIFY(make_ready());
        constexpr int questions = 100;
        served->server().set_handler([](const fake_gemini::RecordedRequest& request) {
            const std::string question = question_of(request);
            fake_gemini::ScriptedResponse answer = fake_gemini::text_answer("risposta a " + question);
            // Uneven delays, so the answers come back in another order than the questions went.
            answer.delay = std::chrono::milliseconds(std::stoi(question.substr(question.find('-') + 1)) * 37 % 50);
            return answer;
        });

        QString expected = header;
        for (int i = 0; i < questions; ++i) {
            const QString question = QStringLiteral("domanda-%1").arg(i);
            // The first send locks the controls; Return still sends.
            ask(question);
            QVERIFY(find_widget<QLineEdit>(window(), "question_entry")->text().isEmpty());
            expected += question_line(question) + answer_block(QStringLiteral("risposta a ") + question);
        }
        QCOMPARE(WindowProbe(window()).total_api_calls(), questions);
        QVERIFY(!find_widget<QPushButton>(window(), "send_btn")->isEnabled());

        // A growing answer replaces its waiting line before the answer is settled: wait for the settled chat.
        QTRY_COMPARE_WITH_TIMEOUT(chat(), expected, 60'000);
        QCOMPARE(served->server().request_count(), size_t(questions));
        QVERIFY(find_widget<QPushButton>(window(), "send_btn")->isEnabled());
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
    }

    void an_answer_after_a_clearing_keeps_the_header()
    {
        QVERIFY(make_ready());
        Gate gate;
        answer_questions(gate);
        ask(QStringLiteral("attesa"));
        served->desktop().yes_no_answers.push_back(true);

        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_chat_btn"), Qt::LeftButton);
        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(served->desktop().messages[0].kind, QStringLiteral("question"));
        QCOMPARE(served->desktop().messages[0].title, QStringLiteral("Pulisci Chat"));
        QCOMPARE(served->desktop().messages[0].text, QStringLiteral("Vuoi cancellare la cronologia della chat?"));
        QCOMPARE(chat(), header);
        ask(QStringLiteral("dopo"));
        QTRY_VERIFY(chat().contains(answer_block(QStringLiteral("risposta a dopo"))));

        gate.open();
        QTRY_VERIFY(chat().contains(answer_block(QStringLiteral("risposta a attesa"))));
        QCOMPARE(chat(), header + question_line(QStringLiteral("dopo"))
                             + answer_block(QStringLiteral("risposta a dopo"))
                             + answer_block(QStringLiteral("risposta a attesa")));
    }

    void declining_the_clearing_keeps_the_chat()
    {
        QVERIFY(make_ready());
        ask(QStringLiteral("domanda"));
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));
        const QString before = chat();
        served->desktop().yes_no_answers.push_back(false);

        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_chat_btn"), Qt::LeftButton);

        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(chat(), before);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it; otherwise the meta-object that Qt Test uses to find the slots would be undefined.
QTEST_MAIN(ChatTest)
#include "test_chat.moc"
