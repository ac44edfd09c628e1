#include <array>
#include <filesystem>

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/frame/theme.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/workspace/workspaces_dialog.h"
#include "document_files.h"
#include "scanned_documents.h"
#include "support/fake_gemini_server.h"
#include "user_input.h"
#include "window_harness.h"
#include "workspace_store/document_cache.h"
#include "workspace_store/storage_paths.h"
#include "workspace_store/workspace_store.h"
#include "shown_overviews.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

using fake_gemini::text_answer;

namespace {

const QString app_title = QStringLiteral("Clinical Veltaris IA - Analisi Linee Guida — ");

QString today_name()
{
    return QStringLiteral("Lavoro del ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The texts of a document list's rows, in order.
QStringList row_texts(const ScrollableFrame* list)
{
    QStringList texts;
    for (const QFrame* row : list->rows()) {
        QStringList labels;
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            labels << label->text();
        }
        texts << labels.join(u'|');
    }
    return texts;
}

std::size_t count_token_requests(const fake_gemini::FakeGeminiServer& server)
{
    std::size_t count = 0;
    for (const auto& request : server.info_requests()) {
        count += request.path.find(":countTokens") != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace

class WorkspacesTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<fake_gemini::FakeGeminiServer> server;
    std::unique_ptr<WindowHarness> harness;
    std::string dir;

    VeltarisApp& window() { return *harness->window; }

    // The window closed and started again on the same folders, as the next day's start.
    void restart()
    {
        harness->window->close();
        harness->window.reset();
        harness->window = std::make_unique<VeltarisApp>(harness->desktop, harness->store);
        QTRY_VERIFY(!window().controls_locked());
    }

    // Makes the guidelines the documents of `guidelines`, as a user does, and waits for their reading.
    void load(const std::vector<std::string>& guidelines)
    {
        QVERIFY(make_set(window(), "files_scroll_frame", guidelines));
        QTRY_VERIFY(
            find_widget<QLabel>(window(), "status_label")->text().startsWith(QStringLiteral("Caricati con successo")));
    }

    void run_trials(const std::string& answer)
    {
        server->enqueue(text_answer(answer));
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY(find_widget<TextPane>(window(), "trials_textbox")->holds_answer());
        QTRY_VERIFY(!window().controls_locked());
    }

    static void select_row(WorkspacesDialog* dialog, const QString& name)
    {
        const QList<QTreeWidgetItem*> found = dialog->list->findItems(name, Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        dialog->list->setCurrentItem(found.front());
    }

    std::optional<workspace_store::Workspace> saved_workspace()
    {
        workspace_store::WorkspaceStore store(workspace_store::workspace_database_file());
        const auto id = store.last_opened();
        return id ? store.load(*id) : std::nullopt;
    }

private slots:
    void init()
    {
        server = std::make_unique<fake_gemini::FakeGeminiServer>();
        ai_engine::ServiceSettings settings;
        settings.base_url = server->base_url();
        settings.request_timeout = std::chrono::seconds(10);
        ai_engine::set_service_settings(settings);
        harness = std::make_unique<WindowHarness>(std::nullopt, std::string("AIzaTest"));
        QTRY_VERIFY(!window().controls_locked());
        dir = harness->directory.path().string();
    }

    void cleanup()
    {
        harness.reset();
        server.reset();
    }

    // Starts loading two guidelines and another document, for which the service gives a title and
    // overviews.
    std::array<std::string, 3> load_a_described_set()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string b = write_pdf(dir, "b.pdf", "Linea guida B");
        const std::string o = write_docx(dir, "o.docx", "Altro documento");
        server->enqueue(text_answer(R"({"topic_title": "Scompenso cardiaco", "lg_details": "Dettagli LG"})"));
        server->enqueue(text_answer(R"({"other_details": "Dettagli altri"})"));
        load({a, b});
        // The other document once the guidelines' answer is in, so that each answer meets its own request.
        [&] {
            QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                         QStringLiteral("Scompenso cardiaco"));
            QVERIFY(load_documents(window(), "other_scroll_frame", {QString::fromStdString(o)}));
        }();
        return {a, b, o};
    }

    void the_window_decides_by_the_kind_not_by_the_words_data()
    {
        QTest::addColumn<bool>("service_error");  // else the model's answer
        QTest::addColumn<QString>("text");
        QTest::newRow("answer opening like a service error")
            << false << QStringLiteral("Errore API (500): **nota** del curatore");
        QTest::newRow("answer opening like the quota sentence")
            << false << QStringLiteral("Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Citato.");
        QTest::newRow("service error") << true << QStringLiteral("Errore API (500): **nota** del curatore");
    }

    // An answer is shown rendered and kept whatever its words; a failure is shown plain and not kept.
    void the_window_decides_by_the_kind_not_by_the_words()
    {
        QFETCH(bool, service_error);
        QFETCH(QString, text);
        const auto response = [&] {
            return service_error ? fake_gemini::error_answer(500, "**nota** del curatore", "INTERNAL")
                                 : text_answer(text.toStdString());
        };
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        server->enqueue(text_answer(R"({"topic_title": "Scompenso cardiaco", "lg_details": "Dettagli LG"})"));
        load({a});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QTRY_VERIFY(!window().controls_locked());
        server->enqueue(response());
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());
        server->enqueue(response());
        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("dose?"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());

        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(), text);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->holds_answer(), !service_error);
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->shows_rendered(), !service_error);
        QVERIFY(find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("[IA]: ") + text));
        QCOMPARE(WindowProbe(window()).cooldown_active(), false);
        window().save_workspace_now();
        const workspace_store::Workspace saved = *saved_workspace();
        QCOMPARE(saved.panes.count("trials"), std::size_t(service_error ? 0 : 1));
        QCOMPARE(saved.chat.size(), std::size_t(service_error ? 0 : 1));
        if (!service_error) {
            QCOMPARE(saved.panes.at("trials").text, text.toStdString());
            QCOMPARE(saved.chat.front().answer.text, text.toStdString());
        }
    }

    // The sentence of a stop that came before any of the answer is no answer to keep.
    void a_request_stopped_before_any_answer_keeps_nothing()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        server->enqueue(text_answer(R"({"topic_title": "Scompenso cardiaco", "lg_details": "Dettagli LG"})"));
        load({a});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        server->enqueue(fake_gemini::never_answer());
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QVERIFY(server->wait_for_requests(2, std::chrono::seconds(10)));
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());

        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Richiesta interrotta dall'utente."));
        QVERIFY(!find_widget<TextPane>(window(), "trials_textbox")->holds_answer());
        window().save_workspace_now();
        QCOMPARE(saved_workspace()->panes.count("trials"), std::size_t(0));
    }

    void a_restart_brings_back_lists_overviews_answers_and_chat_without_a_request()
    {
        const auto [a, b, o] = load_a_described_set();
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        run_trials("Studio **A**: esito positivo");
        server->enqueue(text_answer("Dose da 5 mg"));
        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("dose?"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);
        QTRY_VERIFY(find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("Dose da 5 mg")));
        QTRY_VERIFY(!window().controls_locked());

        // Saved on its own, shortly after the last answer.
        QTRY_VERIFY_WITH_TIMEOUT(saved_workspace() && saved_workspace()->chat.size() == 1, 3000);
        const workspace_store::Workspace saved = *saved_workspace();
        QCOMPARE(saved.guideline_files, (std::vector<std::string>{a, b}));
        QCOMPARE(saved.other_files, (std::vector<std::string>{o}));
        QCOMPARE(saved.panes.at("trials").text, std::string("Studio **A**: esito positivo"));
        QCOMPARE(saved.chat.front().question, std::string("dose?"));

        const std::size_t requests = server->request_count();
        const std::size_t counts = count_token_requests(*server);
        restart();
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{2});
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a, b}));
        QCOMPARE(listed_documents(window(), "other_scroll_frame"), file_names({o}));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QCOMPARE(shown_guidelines_overview(window()), QStringLiteral("Dettagli LG"));
        QCOMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QCOMPARE(window().windowTitle(), app_title + today_name());

        const QString made = QDateTime::fromSecsSinceEpoch(saved.panes.at("trials").made_at)
                                 .toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        const QString heading = QStringLiteral("Risultato del %1 · %2\n\n")
                                    .arg(made, QString::fromStdString(saved.panes.at("trials").model));
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 heading + QStringLiteral("Studio **A**: esito positivo"));
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")->holds_answer());
        QVERIFY(find_widget<QPushButton>(window(), "export_trials_btn")->isEnabled());
        QVERIFY(find_widget<TextPane>(window(), "chat_history")
                    ->text()
                    .contains(QStringLiteral("\n[Utente]: dose?\n\n[IA]: Risultato del ")));
        QVERIFY(find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("Dose da 5 mg")));
        QVERIFY(!find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("cambiati")));

        QTest::qWait(300);
        QCOMPARE(server->request_count(), requests);
        QCOMPARE(count_token_requests(*server), counts);

        // The restored chat goes on, and both turns are kept.
        server->enqueue(text_answer("Seconda risposta"));
        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("ancora?"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);
        QTRY_VERIFY(
            find_widget<TextPane>(window(), "chat_history")->text().contains(QStringLiteral("Seconda risposta")));
        QTRY_VERIFY_WITH_TIMEOUT(saved_workspace() && saved_workspace()->chat.size() == 2, 3000);
    }

    void a_changed_or_missing_document_is_named()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string b = write_pdf(dir, "b.pdf", "Linea guida B");
        server->set_default_response(text_answer(R"({"topic_title": "Tema"})"));
        load({a, b});
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Tema"));
        run_trials("Risultato vecchio");
        restart();
        QVERIFY(!find_widget<TextPane>(window(), "trials_textbox")->text().startsWith(QStringLiteral("I documenti")));

        write_pdf(dir, "a.pdf", "Linea guida A riveduta");
        std::filesystem::remove(b);
        restart();
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a}));
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")
                    ->text()
                    .startsWith(QStringLiteral("I documenti sono cambiati dopo questo risultato.\nRisultato del ")));
        const QStringList rows = row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last(), QStringLiteral("Documento non più disponibile: b.pdf"));

        // Taken off the list, it is gone from the saved workspace as well.
        QFrame* missing_row = find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().back();
        auto* remove = missing_row->findChild<QPushButton*>(QStringLiteral("remove_button"));
        QCOMPARE(remove->accessibleName(), QStringLiteral("Togli dall'elenco il documento non più disponibile b.pdf"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(saved_workspace()->guideline_files == std::vector<std::string>{a}, 3000);
    }

    void a_document_that_fails_to_read_stays_in_the_saved_workspace()
    {
        const auto [a, b, o] = load_a_described_set();
        QTRY_COMPARE(shown_other_overview(window()), QStringLiteral("Dettagli altri"));
        QTRY_COMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        run_trials("Risultato tenuto");
        QTRY_VERIFY_WITH_TIMEOUT(saved_workspace() && saved_workspace()->panes.count("trials") == 1, 3000);

        // Between two sessions one document of each list turns into something that cannot be read.
        fixtures::write_file(b, "non un pdf");
        fixtures::write_file(o, "non un documento Word");
        harness->desktop.messages.clear();
        restart();
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{2});
        QTRY_VERIFY(find_widget<TextPane>(window(), "trials_textbox")->holds_answer());
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a}));
        QVERIFY(listed_documents(window(), "other_scroll_frame").isEmpty());
        for (const auto& [message, name] : {std::pair{harness->desktop.messages.at(0), QStringLiteral("b.pdf")},
                                            std::pair{harness->desktop.messages.at(1), QStringLiteral("o.docx")}}) {
            QCOMPARE(message.kind, QStringLiteral("error"));
            QVERIFY2(message.text.contains(name), qPrintable(message.text));
        }
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).last(),
                 QStringLiteral("Documento non letto: b.pdf"));
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "other_scroll_frame")),
                 QStringList{QStringLiteral("Documento non letto: o.docx")});
        QCOMPARE(find_widget<ScrollableFrame>(window(), "other_scroll_frame")
                     ->rows()
                     .front()
                     ->findChild<QPushButton*>()
                     ->accessibleName(),
                 QStringLiteral("Togli dall'elenco il documento non letto o.docx"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        QVERIFY(find_widget<TextPane>(window(), "trials_textbox")
                    ->text()
                    .startsWith(QStringLiteral("I documenti sono cambiati dopo questo risultato.\nRisultato del ")));

        // Whatever is written now, by the delay or at the close, keeps both lists and the answer whole.
        const auto keeps_everything = [&] {
            const std::optional<workspace_store::Workspace> saved = saved_workspace();
            QVERIFY(saved.has_value());
            QCOMPARE(saved->guideline_files, (std::vector<std::string>{a, b}));
            QCOMPARE(saved->other_files, (std::vector<std::string>{o}));
            QCOMPARE(saved->panes.at("trials").text, std::string("Risultato tenuto"));
            QCOMPARE(saved->topic_title, std::string("Scompenso cardiaco"));
            QCOMPARE(saved->other_overview, std::string("Dettagli altri"));
        };
        QTest::qWait(1000);
        keeps_everything();
        window().save_workspace_now();
        keeps_everything();
        restart();
        keeps_everything();

        // Readable again, both are read again with the rest.
        write_pdf(dir, "b.pdf", "Linea guida B");
        write_docx(dir, "o.docx", "Altro documento");
        restart();
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{2});
        QCOMPARE(listed_documents(window(), "other_scroll_frame").size(), qsizetype{1});
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).size(), 2);
        QVERIFY(!row_texts(find_widget<ScrollableFrame>(window(), "other_scroll_frame"))
                     .front()
                     .startsWith(QStringLiteral("Documento")));
    }

    void a_reopening_stopped_keeps_the_saved_lists()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string scan = dir + "/scansione.pdf";
        fixtures::write_file(scan, fixtures::mixed_pdf("SSSS"));
        harness->window.reset();
        workspace_store::Workspace saved = *saved_workspace();
        saved.guideline_files = {a, scan};
        saved.topic_title = "Scompenso cardiaco";
        saved.guidelines_overview = "Dettagli LG";
        workspace_store::WorkspaceStore(workspace_store::workspace_database_file()).save(saved);

        // Stopped while the scanned pages are still being read.
        harness->window = std::make_unique<VeltarisApp>(harness->desktop, harness->store);
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 30000);
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")),
                 (QStringList{QStringLiteral("Documento non letto: a.pdf"),
                              QStringLiteral("Documento non letto: scansione.pdf")}));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Scompenso cardiaco"));
        window().save_workspace_now();
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a, scan}));
        QCOMPARE(saved_workspace()->topic_title, std::string("Scompenso cardiaco"));

        // Added again, a document read is no longer listed as unread, nor saved twice.
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        harness->desktop.files_to_open.push_back({QString::fromStdString(a)});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QTRY_VERIFY(!window().controls_locked());
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).size(), 2);
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).last(),
                 QStringLiteral("Documento non letto: scansione.pdf"));
        window().save_workspace_now();
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a, scan}));
    }

    void the_line_above_an_answer_comes_back_with_it()
    {
        // 40 pages of about 1,100 characters: over a budget of 12,000 tokens a question is answered
        // from chosen pages and an analysis goes in two parts.
        harness.reset();
        harness = std::make_unique<WindowHarness>(std::string(R"({"request_token_budget": 12000})"),
                                                  std::string("AIzaTest"));
        QTRY_VERIFY(!window().controls_locked());
        dir = harness->directory.path().string();
        std::vector<std::string> pages;
        for (int page = 1; page <= 40; ++page) {
            std::string content = "BT /F1 10 Tf 50 800 Td 12 TL ";
            for (int line = 0; line < 20; ++line) {
                content += std::string("(") + (page == 17 && line == 0 ? "warfarin 5 mg al di" : "testo senza farmaci")
                           + " a pagina " + std::to_string(page) + ", riga " + std::to_string(line)
                           + " della linea guida.) Tj T* ";
            }
            pages.push_back(content + "ET");
        }
        const std::string a = dir + "/a.pdf";
        fixtures::write_file(a, fixtures::pdf(pages));
        server->set_default_response(text_answer("Risposta [a.pdf, Pagina 17]"));
        load({a});
        QTRY_VERIFY(!window().controls_locked());
        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("Quale dose di warfarin?"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "send_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().controls_locked(), 10000);

        const QString trials = find_widget<TextPane>(window(), "trials_textbox")->text();
        QVERIFY2(trials.startsWith(QStringLiteral("Analisi svolta in 2 parti (40 pagine in tutto) e poi unita.\n")),
                 qPrintable(trials));
        const QString chat = find_widget<TextPane>(window(), "chat_history")->text();
        QVERIFY2(chat.contains(QStringLiteral("\nRisposta basata su ")), qPrintable(chat));
        const QString asked = chat.left(chat.indexOf(QStringLiteral("[IA]: ")) + 6);
        QTRY_VERIFY_WITH_TIMEOUT(saved_workspace() && saved_workspace()->chat.size() == 1
                                     && saved_workspace()->panes.count("trials") == 1,
                                 3000);
        const workspace_store::SavedAnswer kept = saved_workspace()->panes.at("trials");

        restart();
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        const QString made = QDateTime::fromSecsSinceEpoch(kept.made_at).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Risultato del %1 · %2\n\n").arg(made, QString::fromStdString(kept.model)) + trials);
        QVERIFY2(
            find_widget<TextPane>(window(), "chat_history")->text().contains(asked + QStringLiteral("Risultato del ")),
            qPrintable(find_widget<TextPane>(window(), "chat_history")->text()));
    }

    void workspaces_are_made_renamed_opened_and_deleted_from_the_menu()
    {
        QCOMPARE(window().windowTitle(), app_title + today_name());
        harness->desktop.texts_to_enter.push_back(QStringLiteral("  Ipertensione  "));
        find_widget<QAction>(window(), "rename_workspace_action")->trigger();
        QCOMPARE(window().windowTitle(), app_title + QStringLiteral("Ipertensione"));
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        load({a});

        find_widget<QAction>(window(), "new_workspace_action")->trigger();
        QTRY_VERIFY(!window().controls_locked());
        QCOMPARE(window().windowTitle(), app_title + today_name());
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QVERIFY(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().empty());

        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        WorkspacesDialog* dialog = find_widget<WorkspacesDialog>(window(), "workspaces_dialog");
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->list->topLevelItemCount(), 2);
        QCOMPARE(dialog->list->topLevelItem(0)->text(0), today_name());
        QCOMPARE(dialog->list->topLevelItem(0)->text(2), QStringLiteral("0"));
        QCOMPARE(dialog->list->topLevelItem(1)->text(0), QStringLiteral("Ipertensione"));
        QCOMPARE(dialog->list->topLevelItem(1)->text(2), QStringLiteral("1"));
        select_row(dialog, QStringLiteral("Ipertensione"));
        QTest::mouseClick(dialog->open_btn, Qt::LeftButton);
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a}));
        QCOMPARE(window().windowTitle(), app_title + QStringLiteral("Ipertensione"));
        QVERIFY(!dialog->isVisible());

        // Deleting asks first; "no" keeps the workspace.
        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        QCOMPARE(dialog->list->topLevelItemCount(), 2);
        select_row(dialog, today_name());
        harness->desktop.yes_no_answers = {false, true};
        QTest::mouseClick(dialog->delete_btn, Qt::LeftButton);
        QCOMPARE(dialog->list->topLevelItemCount(), 2);
        QCOMPARE(harness->desktop.messages.back().text,
                 QStringLiteral("Eliminare il lavoro «%1» con i suoi risultati e la sua chat? "
                                "L'operazione non può essere annullata.")
                     .arg(today_name()));
        QTest::mouseClick(dialog->delete_btn, Qt::LeftButton);
        QCOMPARE(dialog->list->topLevelItemCount(), 1);
        QCOMPARE(dialog->list->topLevelItem(0)->text(0), QStringLiteral("Ipertensione"));
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a}));

        // Deleting the open one leaves a new, empty workspace open.
        dialog->list->setCurrentItem(dialog->list->topLevelItem(0));
        harness->desktop.yes_no_answers = {true};
        QTest::mouseClick(dialog->delete_btn, Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QCOMPARE(window().windowTitle(), app_title + today_name());
        QCOMPARE(dialog->list->topLevelItemCount(), 1);
    }

    void the_menu_is_reachable_by_keyboard_with_accessible_names()
    {
        QCOMPARE(find_widget<QMenu>(window(), "workspace_menu")->title(), QStringLiteral("&Lavoro"));
        QCOMPARE(find_widget<QMenu>(window(), "workspace_menu")->accessibleName(), QStringLiteral("Menu Lavoro"));
        const QList<QAction*> actions = find_widget<QMenu>(window(), "workspace_menu")->actions();
        QStringList labels;
        for (const QAction* action : actions) {
            if (!action->isSeparator()) {
                labels << action->text();
            }
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("Nuovo lavoro"), QStringLiteral("Apri lavoro…"),
                                      QStringLiteral("Rinomina lavoro…"), QStringLiteral("Svuota cache documenti")}));
        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        const WorkspacesDialog* dialog = find_widget<WorkspacesDialog>(window(), "workspaces_dialog");
        QCOMPARE(dialog->list->accessibleName(), QStringLiteral("Elenco dei lavori salvati"));
        for (const QPushButton* button : {dialog->open_btn, dialog->delete_btn, dialog->close_btn}) {
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QVERIFY(!button->text().isEmpty());
        }
    }

    void clearing_the_document_cache_empties_it()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        load({a});
        const auto held = [] {
            return workspace_store::DocumentCache(workspace_store::document_cache_file()).held_bytes();
        };
        QVERIFY(held() > 0);
        find_widget<QAction>(window(), "clear_cache_action")->trigger();
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Cache dei documenti svuotata."));
        QCOMPARE(held(), 0);
        QVERIFY(find_widget<QAction>(window(), "clear_cache_action")->isEnabled());
    }

    void a_damaged_archive_is_set_aside_and_told_once()
    {
        harness->window.reset();
        const std::filesystem::path file = workspace_store::workspace_database_file();
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        fixtures::write_file(file.string(), std::string(5000, '#'));
        harness->window = std::make_unique<VeltarisApp>(harness->desktop, harness->store);
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{1});
        const FakeDesktop::Message message = harness->desktop.messages.front();
        const qsizetype open = message.text.indexOf(u'(');
        const QString aside = message.text.mid(open + 1, message.text.lastIndexOf(u')') - open - 1);
        QCOMPARE(message.text, QStringLiteral("Archivio dei lavori danneggiato: è stato messo da parte (%1) e ne è "
                                              "stato creato uno nuovo.")
                                   .arg(aside));
        QCOMPARE(fixtures::read_file(aside.toStdString()), std::string(5000, '#'));
        QCOMPARE(window().windowTitle(), app_title + today_name());

        restart();
        QCOMPARE(harness->desktop.messages.size(), std::size_t{1});
    }

    void a_second_window_shows_the_workspace_read_only()
    {
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        load({a});
        window().save_workspace_now();

        FakeDesktop second_desktop;
        VeltarisApp second(second_desktop, harness->store);
        QTRY_COMPARE(listed_documents(second, "files_scroll_frame").size(), qsizetype{1});
        QTRY_COMPARE(second_desktop.messages.size(), std::size_t{1});
        QCOMPARE(second_desktop.messages.front().title, QStringLiteral("Lavoro aperto in un'altra finestra"));
        QCOMPARE(find_widget<QLabel>(second, "status_label")->text(),
                 QStringLiteral("Lavoro in sola lettura: aperto in un'altra finestra."));

        // Its changes stay in it: the first window's workspace keeps one document.
        second_desktop.yes_no_answers = {true};
        second.clear_guidelines();
        QTRY_VERIFY(listed_documents(second, "files_scroll_frame").isEmpty());
        second.save_workspace_now();
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a}));
    }
};

QTEST_MAIN(WorkspacesTest)
#include "test_workspaces.moc"
