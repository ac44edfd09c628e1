#include <algorithm>

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "document_processor/document_processor.h"
#include "served_window.h"
#include "shown_overviews.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

using fake_gemini::RecordedRequest;
using fake_gemini::ScriptedResponse;
using fake_gemini::text_answer;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Tells requests apart by a phrase of the prompt. The raw JSON body can be searched because the
// phrase has no character that JSON must escape.
bool asks_for_guidelines(const RecordedRequest& request)
{
    return request.body.find("File Linee Guida caricati: ") != std::string::npos;
}

bool asks_for_other_documents(const RecordedRequest& request)
{
    return request.body.find("Altri File Aggiuntivi caricati: ") != std::string::npos;
}

// The object is sent as the text of an ordinary answer, so the window gets JSON inside the
// answer's text and has to parse it a second time.
ScriptedResponse json_text(const nlohmann::json& object) { return text_answer(object.dump()); }

// The row must exist, as at() throws otherwise. The result is nullptr when no button of the row
// bears the text.
QPushButton* row_button(const ScrollableFrame* list, size_t row, const QString& text)
{
    for (QPushButton* button : list->rows().at(row)->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

std::vector<QPushButton*> row_buttons(const VeltarisApp& window)
{
    std::vector<QPushButton*> buttons;
    for (const ScrollableFrame* list : {find_widget<ScrollableFrame>(window, "files_scroll_frame"),
                                        find_widget<ScrollableFrame>(window, "other_scroll_frame")}) {
        for (const QFrame* row : list->rows()) {
            for (QPushButton* button : row->findChildren<QPushButton*>()) {
                buttons.push_back(button);
            }
        }
    }
    return buttons;
}

}  // namespace

// Two operations at once: a question beside a processing or a key check, a topic detection still
// on its way while the sets change. Whatever ends first, the sets and the banner stay true.
class OverlappingOperationsTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<ServedWindow> served;
    // Handlers capture these gates as raw pointers. They are replaced only in the next init(),
    // after cleanup() has released the held work and destroyed the window.
    std::unique_ptr<Gate> extraction_gate;
    std::unique_ptr<Gate> service_gate;
    std::string dir;

    VeltarisApp& window() { return served->window(); }
    FakeDesktop& desktop() { return served->desktop(); }
    fake_gemini::FakeGeminiServer& server() { return served->server(); }
    QString chat() { return find_widget<TextPane>(window(), "chat_history")->text(); }
    QString status() { return find_widget<QLabel>(window(), "status_label")->text(); }
    QString title() { return find_widget<QLabel>(window(), "topic_title_label")->text(); }

    // Writes a real PDF into the harness directory, so the true extraction code can run on it, and
    // gives its path.
    QString pdf(const std::string& name) { return q(write_pdf(dir, name, "Testo di " + name)); }

    void load(QPushButton* button, const QString& path, int documents_in_all)
    {
        desktop().files_to_open.push_back({path});
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(status(), QStringLiteral("Caricati con successo %1 documenti.").arg(documents_in_all));
    }

    void ask(const QString& question)
    {
        type_into(find_widget<QLineEdit>(window(), "question_entry"), question);
        QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
    }

    // Holds every extraction of a set that holds `path` until extraction_gate opens.
    void hold_extraction_of(const QString& path)
    {
        WindowProbe(window()).read_document_sets() = [path = path.toStdString(), gate = extraction_gate.get()](
                                                         const std::vector<std::vector<std::string>>& sets,
                                                         const document_processor::ExtractionOptions& options) {
            for (const auto& files : sets) {
                if (std::find(files.begin(), files.end(), path) != files.end()) {
                    gate->wait();
                    break;
                }
            }
            return document_processor::process_document_sets(sets, options);
        };
    }

    // The answer to a request that went out before the sets moved on has been taken in, if at all.
    void let_the_held_answer_arrive()
    {
        service_gate->open();
        // The tests expect that nothing changes, so there is no condition to wait for. A fixed
        // pause that keeps processing events gives a late answer the chance to do harm.
        QTest::qWait(500);
    }

private slots:
    void init()
    {
        served = std::make_unique<ServedWindow>();
        extraction_gate = std::make_unique<Gate>();
        service_gate = std::make_unique<Gate>();
        dir = served->harness.directory.path().string();
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaTest"));
    }

    void cleanup()
    {
        // Nothing held may answer a window that is gone.
        extraction_gate->open();
        // Both gates are opened even if a test failed halfway, since a held worker would otherwise
        // keep the controls locked.
        service_gate->open();
        // The lock shows when extractions, questions and key checks are over. A topic detection
        // does not hold it, hence the further short pause before the window goes.
        QVERIFY(QTest::qWaitFor([this] { return !window().controls_locked(); }, 20'000));
        QTest::qWait(200);
        served.reset();
    }

    void the_controls_wait_for_the_last_operation_data()
    {
        QTest::addColumn<bool>("answer_first");
        QTest::newRow("the answer ends first") << true;
        QTest::newRow("the extraction ends first") << false;
    }

    void the_controls_wait_for_the_last_operation()
    {
        QFETCH(bool, answer_first);
        server().set_handler([gate = service_gate.get()](const RecordedRequest& request) {
            if (request.body.find("quesito-in-attesa") != std::string::npos) {
                gate->wait();
            }
            return text_answer("OK");
        });
        const QString a = pdf("a.pdf");
        const QString b = pdf("b.pdf");
        load(find_widget<QPushButton>(window(), "upload_btn"), a, 1);
        hold_extraction_of(b);
        desktop().files_to_open.push_back({b});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QCOMPARE(status(), QStringLiteral("Estrazione del testo in corso..."));
        ask(QStringLiteral("quesito-in-attesa"));
        QVERIFY(chat().contains(QStringLiteral("[Utente]: quesito-in-attesa")));

        if (answer_first) {
            service_gate->open();
            QTRY_VERIFY(chat().contains(QStringLiteral("[IA]: OK")));
        } else {
            extraction_gate->open();
            QTRY_COMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(2));
        }

        // One operation still runs: nothing may start that changes the sets or checks a key.
        for (QWidget* control : std::initializer_list<QWidget*>{find_widget<QPushButton>(window(), "upload_btn"),
                                                                find_widget<QPushButton>(window(), "upload_other_btn"),
                                                                find_widget<QPushButton>(window(), "clear_all_btn"),
                                                                find_widget<QPushButton>(window(), "clear_other_btn"),
                                                                find_widget<QPushButton>(window(), "save_btn"),
                                                                find_widget<QPushButton>(window(), "send_btn")}) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->accessibleName()));
        }
        for (QPushButton* button : row_buttons(window())) {
            QVERIFY(!button->isEnabled());
        }
        QTest::mouseClick(
            row_button(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), 0, QStringLiteral("✕")),
            Qt::LeftButton);
        window().remove_file(a.toStdString());
        desktop().yes_no_answers.push_back(true);
        window().clear_guidelines();
        drop_files(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), {pdf("c.pdf")});
        QCOMPARE(WindowProbe(window()).loaded_files(), (std::vector<std::string>{a.toStdString(), b.toStdString()}));
        QVERIFY(desktop().messages.empty());

        if (answer_first) {
            extraction_gate->open();
            QTRY_COMPARE(status(), QStringLiteral("Caricati con successo 2 documenti."));
        } else {
            service_gate->open();
            QTRY_VERIFY(chat().contains(QStringLiteral("[IA]: OK")));
        }
        QVERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        for (QPushButton* button : row_buttons(window())) {
            QVERIFY(button->isEnabled());
        }
        QCOMPARE(WindowProbe(window()).loaded_files(), (std::vector<std::string>{a.toStdString(), b.toStdString()}));
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(2));
    }

    void a_second_key_check_waits_for_the_first()
    {
        // Loaded before any key, so that no topic detection asks the service.
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QString());
        QVERIFY(load_documents(window(), "files_scroll_frame", {pdf("a.pdf")}));
        server().set_handler([gate = service_gate.get()](const RecordedRequest& request) {
            if (request.body.find("quesito-veloce") == std::string::npos) {
                gate->wait();
            }
            return text_answer("OK");
        });
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaPrima"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
        QVERIFY(server().wait_for_requests(1, std::chrono::seconds(10)));
        ask(QStringLiteral("quesito-veloce"));
        QTRY_VERIFY(chat().contains(QStringLiteral("[IA]: OK")));

        QVERIFY(!find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        window().save_configuration();
        QCOMPARE(WindowProbe(window()).total_api_calls(), 2);

        service_gate->open();
        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].text, QStringLiteral("Configurazione salvata con successo!"));
        QCOMPARE(served->harness.store.stored, std::optional<std::string>("AIzaPrima"));
        QCOMPARE(served->harness.store.writes, 1);
        QCOMPARE(server().request_count(), size_t(2));
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
    }

    void an_answer_about_sets_that_moved_on_changes_nothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("title_after");
        QTest::newRow("the only document removed") << "remove"
                                                   << "Nessun documento caricato";
        QTest::newRow("key emptied and a document added") << "add without key"
                                                          << "Linee Guida: A e B";
        QTest::newRow("a valid key saved") << "save"
                                           << "Linee Guida: A";
    }

    void an_answer_about_sets_that_moved_on_changes_nothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, title_after);
        server().set_handler([gate = service_gate.get()](const RecordedRequest& request) {
            if (!asks_for_guidelines(request)) {
                return text_answer("OK");
            }
            gate->wait();
            return json_text({{"topic_title", "Titolo vecchio"}, {"lg_details", "Dettagli vecchi"}});
        });
        load(find_widget<QPushButton>(window(), "upload_btn"), pdf("a.pdf"), 1);
        QVERIFY(server().wait_for_requests(1, std::chrono::seconds(10)));

        if (change == QLatin1String("remove")) {
            QTest::mouseClick(
                row_button(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), 0, QStringLiteral("✕")),
                Qt::LeftButton);
            QCOMPARE(status(), QStringLiteral("Nessun documento caricato."));
        } else if (change == QLatin1String("add without key")) {
            find_widget<QLineEdit>(window(), "api_key_entry")->clear();
            load(find_widget<QPushButton>(window(), "upload_btn"), pdf("b.pdf"), 2);
        } else {
            type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaNuova"));
            QTest::mouseClick(find_widget<QPushButton>(window(), "save_btn"), Qt::LeftButton);
            QTRY_COMPARE(status(), QStringLiteral("Pronto (Configurazione salvata)"));
        }
        QCOMPARE(title(), title_after);

        let_the_held_answer_arrive();
        QCOMPARE(title(), title_after);
        QVERIFY(!shown_guidelines_overview(window()).contains(QStringLiteral("Dettagli vecchi")));
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
    }

    void a_list_described_before_shows_its_description_again()
    {
        server().set_handler([gate = service_gate.get()](const RecordedRequest& request) {
            if (request.body.find("b.pdf") != std::string::npos) {
                gate->wait();
                return json_text({{"topic_title", "Titolo A e B"}, {"lg_details", "Dettagli A e B"}});
            }
            return json_text({{"topic_title", "Titolo A"}, {"lg_details", "Dettagli A"}});
        });
        load(find_widget<QPushButton>(window(), "upload_btn"), pdf("a.pdf"), 1);
        QTRY_COMPARE(title(), QStringLiteral("Titolo A"));
        load(find_widget<QPushButton>(window(), "upload_btn"), pdf("b.pdf"), 2);
        QCOMPARE(title(), QStringLiteral("Linee Guida: A e B"));
        QVERIFY(server().wait_for_requests(2, std::chrono::seconds(10)));

        QTest::mouseClick(
            row_button(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), 1, QStringLiteral("✕")),
            Qt::LeftButton);
        QTRY_COMPARE(status(), QStringLiteral("Caricati con successo 1 documenti."));
        QCOMPARE(title(), QStringLiteral("Titolo A"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("Dettagli A"));
        QVERIFY(!find_widget<TextPane>(window(), "doc_preview_text")->text().contains(QStringLiteral("b.pdf")));

        let_the_held_answer_arrive();
        QCOMPARE(title(), QStringLiteral("Titolo A"));
        QCOMPARE(server().request_count(), size_t(2));
    }

    void a_set_whose_detection_failed_keeps_no_title_once_cleared()
    {
        server().set_handler([](const RecordedRequest& request) {
            if (asks_for_guidelines(request)) {
                return fake_gemini::error_answer(429, "Quota exceeded", "RESOURCE_EXHAUSTED");
            }
            return asks_for_other_documents(request) ? json_text({{"other_details", "Dettagli altri"}})
                                                     : text_answer("Riferimenti");
        });
        load(find_widget<QPushButton>(window(), "upload_other_btn"), pdf("o.pdf"), 1);
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QCOMPARE(title(), QStringLiteral("Altri Documenti"));
        load(find_widget<QPushButton>(window(), "upload_btn"), pdf("a.pdf"), 2);
        QCOMPARE(title(), QStringLiteral("Linee Guida: A"));
        QVERIFY(server().wait_for_requests(2, std::chrono::seconds(10)));
        QTest::qWait(300);
        const size_t requests_before = server().request_count();

        desktop().yes_no_answers.push_back(true);
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_all_btn"), Qt::LeftButton);
        QTRY_COMPARE(title(), QStringLiteral("Altri Documenti"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("Nessuna linea guida caricata."));
        QCOMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QCOMPARE(server().request_count(), requests_before);

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_references_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<TextPane>(window(), "references_textbox")->text(), QStringLiteral("Riferimenti"));
        const std::string prompt = prompt_of(server().requests().back());
        QVERIFY2(prompt.find("**Altri Documenti**") != std::string::npos, prompt.c_str());
        QVERIFY(prompt.find("Linee Guida: A") == std::string::npos);
    }
};

// As the class is defined in this source file, its moc output is included below it.
QTEST_MAIN(OverlappingOperationsTest)
#include "test_overlapping_operations.moc"
