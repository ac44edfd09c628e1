#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "ai_engine/service_settings.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// The pointers belong to the window and are valid only until cleanup destroys it.
struct Tab {
    int index;
    QPushButton* generate;
    QPushButton* export_button;
    TextPane* pane;
};

Tab tab_named(const VeltarisApp& window, const QString& name)
{
    if (name == QLatin1String("references")) {
        return {1, find_widget<QPushButton>(window, "gen_references_btn"),
                find_widget<QPushButton>(window, "export_references_btn"),
                find_widget<TextPane>(window, "references_textbox")};
    }
    if (name == QLatin1String("trials")) {
        return {2, find_widget<QPushButton>(window, "gen_trials_btn"),
                find_widget<QPushButton>(window, "export_trials_btn"), find_widget<TextPane>(window, "trials_textbox")};
    }
    if (name == QLatin1String("recs")) {
        return {3, find_widget<QPushButton>(window, "gen_recs_btn"),
                find_widget<QPushButton>(window, "export_recs_btn"), find_widget<TextPane>(window, "recs_textbox")};
    }
    return {5, find_widget<QPushButton>(window, "gen_cross_btn"), find_widget<QPushButton>(window, "export_cross_btn"),
            find_widget<TextPane>(window, "cross_textbox")};
}

// Shared by the trials and recs tabs, which start with the same text.
const QString trials_placeholder = QStringLiteral("Fai clic su 'Genera Riassunto' per avviare l'analisi del testo...");

}  // namespace

class AnalysisTabsTest final : public FreshServedWindowTest {
    Q_OBJECT

    bool make_ready() { return make_ready_for_runs(*served); }

private slots:
    void tabs_are_built_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("introduction");
        QTest::addColumn<QString>("generate");
        QTest::addColumn<QString>("placeholder");

        QTest::newRow("references")
            << "references"
            << "Cerca riferimenti, indicazioni corrispondenti e studi correlati negli altri documenti in base al tema "
               "principale delle linee guida."
            << "🔍 Cerca Riferimenti in Altri Doc"
            << "Fai clic su 'Cerca Riferimenti in Altri Doc' per avviare la ricerca...";
        QTest::newRow("trials")
            << "trials"
            << "Esegui un'analisi per individuare la mancanza di trial clinici di confronto diretto per la stessa "
               "indicazione terapeutica."
            << "🔍 Genera Riassunto Trial di Confronto" << trials_placeholder;
        QTest::newRow("recs")
            << "recs"
            << "Esegui un'analisi per individuare farmaci che hanno lo stesso grado di raccomandazione per la stessa "
               "indicazione terapeutica."
            << "🔍 Genera Riassunto Gradi di Raccomandazione" << trials_placeholder;
        QTest::newRow("cross")
            << "cross"
            << "Esegui un'analisi comparativa per individuare corrispondenze, convergenze e punti di accordo tra i "
               "differenti documenti caricati."
            << "🔍 Genera Sintesi Corrispondenze"
            << "Fai clic su 'Genera Sintesi' per avviare l'analisi comparativa...";
    }

    void tabs_are_built()
    {
        QFETCH(QString, tab);
        QFETCH(QString, introduction);
        QFETCH(QString, generate);
        QFETCH(QString, placeholder);
        const Tab built = tab_named(window(), tab);
        QWidget* page = find_widget<QTabWidget>(window(), "tabview")->widget(built.index);

        QStringList labels;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY2(labels.contains(introduction), qPrintable(labels.join(u'|')));
        QCOMPARE(built.generate->text(), generate);
        QVERIFY(built.generate->isEnabled());
        QCOMPARE(built.export_button->text(), QStringLiteral("💾 Esporta Risultati"));
        QVERIFY(!built.export_button->isEnabled());
        QCOMPARE(built.pane->text(), placeholder);
        QVERIFY(built.pane->isReadOnly());
        QVERIFY(page->isAncestorOf(built.pane));
        QVERIFY(window().find_bar_of(built.pane));
        QVERIFY(page->isAncestorOf(window().find_bar_of(built.pane)->entry()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("cooldown");  // seconds left, 0: none
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("guidelines");  // documents loaded in each set
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("topic");  // the banner's title, when not the one the loading gave
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        const QString key = QStringLiteral("AIzaTest");
        const QString cooldown_title = QStringLiteral("Cooldown Attivo");
        const QString cooldown_42 = QStringLiteral(
            "L'applicazione è in stato di cooldown per superamento quota API.\nAttendi il termine del conto alla "
            "rovescia (42 secondi rimanenti) prima di riprovare.");
        const QString no_key_title = QStringLiteral("API Key mancante");
        const QString no_key = QStringLiteral("Inserisci e salva la tua Chiave API Gemini prima di procedere.");
        const QString no_corpus_title = QStringLiteral("Nessun documento");
        const QString no_corpus = QStringLiteral("Carica almeno un file PDF o Word prima di effettuare l'analisi.");
        const QString no_topic_title = QStringLiteral("Analisi Linee Guida mancante");
        const QString no_topic = QStringLiteral(
            "È necessario che l'analisi delle linee guida abbia identificato l'argomento principale prima di "
            "procedere.");

        QTest::newRow("trials in cooldown")
            << "trials" << 42 << key << 2 << 1 << QString() << cooldown_title << cooldown_42;
        QTest::newRow("recs in cooldown")
            << "recs" << 42 << key << 2 << 1 << QString() << cooldown_title << cooldown_42;
        QTest::newRow("cross in cooldown with one guideline")
            << "cross" << 42 << key << 1 << 1 << QString() << cooldown_title << cooldown_42;
        QTest::newRow("trials with a blank key")
            << "trials" << 0 << " \t " << 2 << 1 << QString() << no_key_title << no_key;
        QTest::newRow("cross with an empty key") << "cross" << 0 << "" << 2 << 1 << QString() << no_key_title << no_key;
        QTest::newRow("trials before any document")
            << "trials" << 0 << key << 0 << 0 << QString() << no_corpus_title << no_corpus;
        QTest::newRow("recs with only other documents")
            << "recs" << 0 << key << 0 << 1 << QString() << no_corpus_title << no_corpus;
        QTest::newRow("cross with one guideline")
            << "cross" << 0 << key << 1 << 1 << QString() << "Confronto Documenti"
            << "Per effettuare un confronto comparativo è necessario caricare almeno due documenti differenti.";
        QTest::newRow("references with a blank key")
            << "references" << 0 << "  " << 2 << 1 << QString() << no_key_title << no_key;
        QTest::newRow("references without other documents")
            << "references" << 0 << key << 2 << 0 << QString() << "Nessun documento aggiuntivo"
            << "Carica almeno un documento in 'Altri Documenti' prima di effettuare la ricerca.";
        QTest::newRow("references before any document")
            << "references" << 0 << key << 2 << 1 << "Nessun documento caricato" << no_topic_title << no_topic;
        QTest::newRow("references while the topic is sought")
            << "references" << 0 << key << 2 << 1 << "Analisi in corso..." << no_topic_title << no_topic;
        QTest::newRow("references without guidelines")
            << "references" << 0 << key << 2 << 1 << "Documenti Linee Guida" << no_topic_title << no_topic;
    }

    void refusals()
    {
        QFETCH(QString, tab);
        QFETCH(int, cooldown);
        QFETCH(QString, key);
        QFETCH(int, guidelines);
        QFETCH(int, others);
        QFETCH(QString, topic);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const std::string dir = served->harness.directory.path().string();
        if (others > 0) {
            QVERIFY(load_documents(window(), "other_scroll_frame",
                                   {QString::fromStdString(write_pdf(dir, "altro.pdf", "Altro"))}));
        }
        QStringList guideline_paths;
        for (int i = 0; i < guidelines; ++i) {
            guideline_paths << QString::fromStdString(write_pdf(dir, std::to_string(i) + ".pdf", "Testo"));
        }
        if (guidelines > 0) {
            QVERIFY(load_documents(window(), "files_scroll_frame", guideline_paths));
        }
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), key);
        if (!topic.isEmpty()) {
            find_widget<QLabel>(window(), "topic_title_label")->setText(topic);
        }
        WindowProbe(window()).cooldown_active() = cooldown > 0;
        WindowProbe(window()).cooldown_remaining() = cooldown;
        const Tab refused = tab_named(window(), tab);
        const QString pane_before = refused.pane->text();
        const QString status_before = find_widget<QLabel>(window(), "status_label")->text();

        QTest::mouseClick(refused.generate, Qt::LeftButton);

        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(served->desktop().messages[0].kind, QStringLiteral("warning"));
        QCOMPARE(served->desktop().messages[0].title, title);
        QCOMPARE(served->desktop().messages[0].text, text);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 0);
        QVERIFY(WindowProbe(window()).api_call_timestamps().empty());
        QCOMPARE(refused.pane->text(), pane_before);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), status_before);
        QVERIFY(refused.generate->isEnabled());
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        QCOMPARE(served->server().request_count(), size_t(0));
    }

    void a_run_goes_its_whole_road_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("corpus_sent");

        QTest::newRow("references")
            << "references"
            << "Ricerca dei riferimenti correlati all'argomento 'Altri Documenti' in corso...\nAttendere prego."
            << "Ricerca riferimenti in corso..."
            << "Ricerca riferimenti completata."
            << "Testo degli altri documenti";
        QTest::newRow("trials")
            << "trials"
            << "Generazione del riassunto per la mancanza di trial di confronto in corso...\nAttendere prego."
            << "Analisi trial di confronto in corso..."
            << "Analisi trial completata."
            << "Testo delle linee guida";
        QTest::newRow("recs")
            << "recs"
            << "Generazione del riassunto per i gradi di raccomandazione in corso...\nAttendere prego."
            << "Analisi gradi di raccomandazione in corso..."
            << "Analisi gradi raccomandazione completata."
            << "Testo delle linee guida";
        QTest::newRow("cross") << "cross"
                               << "Generazione del confronto comparativo tra i documenti in corso...\nAttendere prego."
                               << "Analisi comparativa in corso..."
                               << "Analisi comparativa completata."
                               << "Testo delle linee guida";
    }

    void a_run_goes_its_whole_road()
    {
        QFETCH(QString, tab);
        QFETCH(QString, waiting);
        QFETCH(QString, running);
        QFETCH(QString, done);
        QFETCH(QString, corpus_sent);
        QVERIFY(make_ready());
        QVERIFY(choose(find_widget<OptionMenu>(window(), "model_menu"), QStringLiteral("gemini-2.5-pro")));
        const Tab run = tab_named(window(), tab);
        // Another pane already holds a result: its export stays usable during the run.
        const Tab other = tab_named(window(), tab == QLatin1String("trials") ? QStringLiteral("cross")
                                                                             : QStringLiteral("trials"));
        window().update_textbox(other.pane, QStringLiteral("Risultato precedente"));
        window().enable_all_controls();
        QVERIFY(other.export_button->isEnabled());
        const QString answer = QStringLiteral("## Risultato\nUno studio su 429 pazienti cita %1 e %2.\n");
        served->server().enqueue(fake_gemini::text_answer(answer.toStdString()));

        QTest::mouseClick(run.generate, Qt::LeftButton);
        // The inputs were taken when the run started.
        WindowProbe(window()).corpus_text() = "SOSTITUITO";
        WindowProbe(window()).other_corpus_text() = "SOSTITUITO";

        QCOMPARE(run.pane->text(), waiting);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), running);
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 0);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);
        for (QWidget* locked : std::initializer_list<QWidget*>{
                 find_widget<QPushButton>(window(), "gen_references_btn"),
                 find_widget<QPushButton>(window(), "gen_trials_btn"),
                 find_widget<QPushButton>(window(), "gen_recs_btn"),
                 find_widget<QPushButton>(window(), "gen_cross_btn"), find_widget<QPushButton>(window(), "send_btn"),
                 find_widget<QPushButton>(window(), "save_btn"), find_widget<QLineEdit>(window(), "api_key_entry"),
                 find_widget<OptionMenu>(window(), "model_menu")}) {
            QVERIFY(!locked->isEnabled());
        }
        QVERIFY(!run.export_button->isEnabled());
        QVERIFY(other.export_button->isEnabled());
        QVERIFY(find_widget<QLineEdit>(window(), "question_entry")->isEnabled());
        QVERIFY(find_widget<QPushButton>(window(), "clear_chat_btn")->isEnabled());

        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), done);
        QCOMPARE(run.pane->text(), answer);
        QVERIFY(run.export_button->isEnabled());
        QVERIFY(run.generate->isEnabled());
        QVERIFY(find_widget<QPushButton>(window(), "save_btn")->isEnabled());
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->value(), 0);
        QVERIFY(!WindowProbe(window()).cooldown_active());
        QVERIFY(served->desktop().messages.empty());

        const auto requests = served->server().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/v1beta/models/gemini-2.5-pro:streamGenerateContent"));
        const std::string prompt = prompt_of(requests[0]);
        QVERIFY2(prompt.find(corpus_sent.toStdString()) != std::string::npos, prompt.c_str());
        QVERIFY(prompt.find("SOSTITUITO") == std::string::npos);
        if (tab == QLatin1String("references")) {
            QVERIFY2(prompt.find("Altri Documenti") != std::string::npos, prompt.c_str());
        }
    }

    void a_quota_failure_is_shown_and_starts_the_cooldown()
    {
        QVERIFY(make_ready());
        served->server().enqueue(fake_gemini::error_answer(429, "Quota exceeded", "RESOURCE_EXHAUSTED"));

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Analisi trial completata."));

        QCOMPARE(find_widget<TextPane>(window(), "trials_textbox")->text(),
                 QStringLiteral("Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Attendere il "
                                "ripristino o passare a un piano con fatturazione abilitata."));
        QVERIFY(find_widget<QPushButton>(window(), "export_trials_btn")->isEnabled());
        QVERIFY(WindowProbe(window()).cooldown_active());
        QCOMPARE(WindowProbe(window()).cooldown_remaining(), 60);

        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_recs_btn"), Qt::LeftButton);
        QCOMPARE(served->desktop().messages.size(), size_t(1));
        QCOMPARE(served->desktop().messages[0].title, QStringLiteral("Cooldown Attivo"));
        QCOMPARE(WindowProbe(window()).total_api_calls(), 1);

        // The references search does not wait for the cooldown.
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_references_btn"), Qt::LeftButton);
        QCOMPARE(WindowProbe(window()).total_api_calls(), 2);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Ricerca riferimenti completata."));
        QCOMPARE(find_widget<TextPane>(window(), "references_textbox")->text(), QStringLiteral("OK"));
        QCOMPARE(served->desktop().messages.size(), size_t(1));
    }
};

QTEST_MAIN(AnalysisTabsTest)
#include "test_analysis_tabs.moc"
