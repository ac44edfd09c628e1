#pragma once

// Every text the window shows, once. Italian, as the users read it.
namespace texts {

inline constexpr const char* window_title = "Clinical Veltaris IA - Analisi Linee Guida";

// Sidebar.
inline constexpr const char* app_name = "Clinical Veltaris";
inline constexpr const char* app_subtitle = "Analisi Assistita da IA";
inline constexpr const char* key_label = "Chiave API Gemini:";
inline constexpr const char* key_placeholder = "AIza...";
inline constexpr const char* key_masked_button = "👁";
inline constexpr const char* key_shown_button = "🔒";
inline constexpr const char* model_label = "Modello IA:";
inline constexpr const char* model_flash = "gemini-2.5-flash";
inline constexpr const char* model_pro = "gemini-2.5-pro";
inline constexpr const char* model_unavailable_title = "Modello non disponibile";
inline constexpr const char* model_unavailable_text =
    "Il modello %1 non è più offerto dal servizio. È stato selezionato %2: salva per confermarlo.";
inline constexpr const char* only_drugs_checkbox = "Limita ricerche/riassunti a farmaci";
inline constexpr const char* ocr_checkbox = "Leggi le pagine scansionate (OCR)";
inline constexpr const char* save_button = "Salva Chiave e Modello";
inline constexpr const char* guidelines_tab = "Linee Guida";
inline constexpr const char* other_docs_tab = "Altri Doc.";
inline constexpr const char* upload_button = "➕ Carica Linee Guida";
inline constexpr const char* upload_other_button = "➕ Carica Altri Documenti";
inline constexpr const char* files_caption = "Linee Guida Caricate";
inline constexpr const char* other_files_caption = "Altri Documenti Caricati";
inline constexpr const char* clear_all_button = "🗑 Rimuovi Linee Guida";
inline constexpr const char* clear_other_button = "🗑 Rimuovi Altri Documenti";

// Main area.
inline constexpr const char* no_documents_title = "Nessun documento caricato";
inline constexpr const char* tab_documents = "Documenti";
inline constexpr const char* tab_references = "Riferimenti in Altri Doc";
inline constexpr const char* tab_trials = "Trial di Confronto";
inline constexpr const char* tab_recommendations = "Grado Raccomandazione";
inline constexpr const char* tab_recommendation_list = "Raccomandazioni";
inline constexpr const char* tab_cross = "Confronto Documenti";
inline constexpr const char* tab_qa = "Domande & Risposte";
inline constexpr const char* tab_limits = "Limiti API";

// Names a screen reader announces, where the visible text does not say what a control is.
inline constexpr const char* key_entry_name = "Chiave API Gemini";
inline constexpr const char* show_key_name = "Mostra o nascondi la chiave";
inline constexpr const char* model_menu_name = "Modello IA";
inline constexpr const char* open_row_name = "Apri %1";
inline constexpr const char* remove_row_name = "Rimuovi %1";
inline constexpr const char* overview_pane_name = "Panoramica dei documenti";
inline constexpr const char* result_pane_name = "Risultato: %1";
inline constexpr const char* chat_pane_name = "Conversazione";
inline constexpr const char* question_entry_name = "Domanda";
inline constexpr const char* find_entry_name = "Cerca in %1";
inline constexpr const char* find_previous_name = "Occorrenza precedente";
inline constexpr const char* find_next_name = "Occorrenza successiva";

// What a label that shows information is for: a screen reader reads the label's text as its name and
// this as its description.
inline constexpr const char* topic_description = "Argomento delle linee guida caricate";
inline constexpr const char* status_description = "Stato del programma";
inline constexpr const char* find_count_description = "Risultati della ricerca in %1";

// Status line.
inline constexpr const char* status_waiting = "In attesa...";
inline constexpr const char* status_key_loaded = "Pronto (Chiave API salvata caricata)";
inline constexpr const char* status_key_needed = "Configurazione richiesta: inserire Chiave API Gemini";
inline constexpr const char* stop_button = "⏹ Interrompi";
inline constexpr const char* stop_button_name = "Interrompi l'operazione in corso";
inline constexpr const char* status_request_stopped = "Richiesta interrotta.";

// Corpus size against the model's limit.
inline constexpr const char* corpus_tokens =
    "Corpus: %1 token (linee guida) · %2 token (altri documenti) · limite del modello %3 token";
inline constexpr const char* corpus_tokens_name = "Dimensione del corpus in token";
inline constexpr const char* estimated_mark = "≈";
inline constexpr const char* corpus_too_large_title = "Corpus troppo grande";
inline constexpr const char* corpus_too_large_text =
    "I documenti caricati contano circa %1 token, oltre il limite di %2 del modello %3. Rimuovi alcuni documenti e "
    "riprova.";

// The tokens one request may carry, and what is sent when a corpus is over them.
inline constexpr const char* request_budget_label = "Token per richiesta";
inline constexpr const char* request_budget_automatic = "Automatico";
inline constexpr const char* request_budget_invalid_text =
    "Scrivere un numero intero di token, almeno 1.000 (ad esempio 250.000), oppure scegliere \"Automatico\".";
inline constexpr const char* per_minute_limit_title = "Limite di token al minuto";
inline constexpr const char* per_minute_limit_text =
    "Il servizio limita i token al minuto per questa chiave: da ora le richieste troppo grandi saranno divise.";
inline constexpr const char* per_minute_retry_question =
    "La richiesta è stata rifiutata perché troppo grande per il limite al minuto. Ripeterla entro il limite di %1 "
    "token al termine della pausa?";
inline constexpr const char* chosen_pages_line =
    "Risposta basata su %1 pagine di %2 (le più pertinenti alla domanda): %3\n";
inline constexpr const char* limit_tpm_budget = " · per richiesta: %1";
inline constexpr const char* parts_progress = "Analisi in corso: parte %1 di %2…";
inline constexpr const char* parts_merging = "Unione dei risultati…";
inline constexpr const char* parts_pacing =
    "%1\nIn attesa dei limiti al minuto del servizio: la richiesta partirà tra circa %2 s.";
inline constexpr const char* parts_done_line = "Analisi svolta in %1 parti (%2 pagine in tutto) e poi unita.\n";
inline constexpr const char* parts_partial_line =
    "Analisi parziale: %1 parti di %2 completate. Premere di nuovo il pulsante per riprendere dalla parte %3.\n\n";

// Placeholder texts of the analysis panes.
inline constexpr const char* summary_placeholder = "Fai clic su 'Genera Riassunto' per avviare l'analisi del testo...";
inline constexpr const char* cross_placeholder = "Fai clic su 'Genera Sintesi' per avviare l'analisi comparativa...";
inline constexpr const char* references_placeholder =
    "Fai clic su 'Cerca Riferimenti in Altri Doc' per avviare la ricerca...";

// Analysis tabs.
inline constexpr const char* references_intro =
    "Cerca riferimenti, indicazioni corrispondenti e studi correlati negli altri documenti in base al tema principale "
    "delle linee guida.";
inline constexpr const char* trials_intro =
    "Esegui un'analisi per individuare la mancanza di trial clinici di confronto diretto per la stessa indicazione "
    "terapeutica.";
inline constexpr const char* recs_intro =
    "Esegui un'analisi per individuare farmaci che hanno lo stesso grado di raccomandazione per la stessa indicazione "
    "terapeutica.";
inline constexpr const char* cross_intro =
    "Esegui un'analisi comparativa per individuare corrispondenze, convergenze e punti di accordo tra i differenti "
    "documenti caricati.";
inline constexpr const char* references_button = "🔍 Cerca Riferimenti in Altri Doc";
inline constexpr const char* trials_button = "🔍 Genera Riassunto Trial di Confronto";
inline constexpr const char* recs_button = "🔍 Genera Riassunto Gradi di Raccomandazione";
inline constexpr const char* cross_button = "🔍 Genera Sintesi Corrispondenze";
inline constexpr const char* export_button = "💾 Esporta Risultati";
inline constexpr const char* references_file = "riferimenti_altri_doc.md";
inline constexpr const char* trials_file = "riassunto_trial.md";
inline constexpr const char* recs_file = "riassunto_raccomandazioni.md";
inline constexpr const char* cross_file = "sintesi_confronto.md";
inline constexpr const char* references_waiting =
    "Ricerca dei riferimenti correlati all'argomento '%1' in corso...\nAttendere prego.";
inline constexpr const char* trials_waiting =
    "Generazione del riassunto per la mancanza di trial di confronto in corso...\nAttendere prego.";
inline constexpr const char* recs_waiting =
    "Generazione del riassunto per i gradi di raccomandazione in corso...\nAttendere prego.";
inline constexpr const char* cross_waiting =
    "Generazione del confronto comparativo tra i documenti in corso...\nAttendere prego.";
inline constexpr const char* references_running = "Ricerca riferimenti in corso...";
inline constexpr const char* references_done = "Ricerca riferimenti completata.";
inline constexpr const char* trials_running = "Analisi trial di confronto in corso...";
inline constexpr const char* trials_done = "Analisi trial completata.";
inline constexpr const char* recs_running = "Analisi gradi di raccomandazione in corso...";
inline constexpr const char* recs_done = "Analisi gradi raccomandazione completata.";
inline constexpr const char* cross_running = "Analisi comparativa in corso...";
inline constexpr const char* cross_done = "Analisi comparativa completata.";

// Refusals before a request.
inline constexpr const char* cooldown_title = "Cooldown Attivo";
inline constexpr const char* cooldown_quota_text =
    "L'applicazione è in stato di cooldown per superamento quota API.\nAttendi il termine del conto alla rovescia (%1 "
    "secondi rimanenti) prima di riprovare.";
inline constexpr const char* missing_key_title = "API Key mancante";
inline constexpr const char* missing_key_text = "Inserisci e salva la tua Chiave API Gemini prima di procedere.";
inline constexpr const char* no_corpus_title = "Nessun documento";
inline constexpr const char* no_corpus_text = "Carica almeno un file PDF o Word prima di effettuare l'analisi.";
inline constexpr const char* cross_pair_title = "Confronto Documenti";
inline constexpr const char* cross_pair_text =
    "Per effettuare un confronto comparativo è necessario caricare almeno due documenti differenti.";
inline constexpr const char* no_other_corpus_title = "Nessun documento aggiuntivo";
inline constexpr const char* no_other_corpus_text =
    "Carica almeno un documento in 'Altri Documenti' prima di effettuare la ricerca.";
inline constexpr const char* no_topic_title = "Analisi Linee Guida mancante";
inline constexpr const char* no_topic_text =
    "È necessario che l'analisi delle linee guida abbia identificato l'argomento principale prima di procedere.";

// Export.
inline constexpr const char* export_title = "Esporta Risultati";
inline constexpr const char* export_suffix = "md";
inline constexpr const char* filter_markdown = "File Markdown";
inline constexpr const char* filter_text = "File di Testo";
inline constexpr const char* export_done_title = "Esportazione";
inline constexpr const char* export_done_text = "Risultati esportati con successo!";
inline constexpr const char* export_failed_title = "Errore Esportazione";
inline constexpr const char* export_failed_text = "Impossibile esportare il file:\n%1";
inline constexpr const char* filter_html = "Pagina web";
inline constexpr const char* filter_pdf_export = "Documento PDF";
inline constexpr const char* export_date = "Esportato il %1 alle %2";
inline constexpr const char* status_exporting = "Esportazione in corso...";
inline constexpr const char* status_exporting_pages = "Esportazione in corso... (pagine stampate: %1)";
inline constexpr const char* status_exported = "Esportazione completata.";
inline constexpr const char* status_export_stopped = "Esportazione interrotta: nessun file scritto.";
inline constexpr const char* status_export_failed = "Esportazione non riuscita.";

// Rendered answers and their citations.
inline constexpr const char* raw_view_checkbox = "Testo originale";
inline constexpr const char* raw_view_name = "Testo originale: %1";
inline constexpr const char* citation_summary = "Citazioni: %1 verificate, %2 non trovate";
inline constexpr const char* citation_not_found = "Fonte non trovata nei documenti caricati";
inline constexpr const char* claim_summary = " · Affermazioni: %1 confermate, %2 da controllare";
inline constexpr const char* claim_check_stopped =
    " · Verifica delle affermazioni interrotta: troppe citazioni, le restanti non sono verificate";
inline constexpr const char* claim_to_check = "Affermazione da controllare:";
inline constexpr const char* item_not_on_cited_page = "%1: non nella pagina citata; trovato in %2";
inline constexpr const char* item_not_at_cited_place = "%1: non nel punto citato; trovato in %2";
inline constexpr const char* item_not_found = "%1: non trovato nei documenti caricati";
// How the cited place says otherwise; "%1" the item, "%2" the kind, "%3" where the item was found.
inline constexpr const char* item_disagrees = "%1: %2";
inline constexpr const char* item_disagrees_found_in = "%1: %2; trovato in %3";
inline constexpr const char* disagreement_negation = "negazione opposta";
inline constexpr const char* disagreement_comparison = "confronto diverso: %1 contro %2";
inline constexpr const char* disagreement_other_drug = "dose riferita a un altro farmaco";
inline constexpr const char* disagreement_other_recommendation = "classe di un'altra raccomandazione";
inline constexpr const char* disagreement_absent_drug = "farmaco non presente nella pagina citata";
inline constexpr const char* no_comparison = "nessun confronto";
inline constexpr const char* source_items_name = "Elementi da controllare";
inline constexpr const char* source_title = "Fonte: %1, %2";
inline constexpr const char* pane_plain_name = "Testo";
inline constexpr const char* pane_rendered_name = "Risposta formattata";
inline constexpr const char* citation_summary_name = "Riepilogo citazioni";
inline constexpr const char* source_text_name = "Testo della fonte";
inline constexpr const char* source_heading_name = "Fonte mostrata";
inline constexpr const char* source_find_name = "Cerca nella fonte";
inline constexpr const char* source_count_name = "Risultati della ricerca nella fonte";
inline constexpr const char* source_previous_name = "Occorrenza precedente nella fonte";
inline constexpr const char* source_next_name = "Occorrenza successiva nella fonte";

// Chat.
inline constexpr const char* chat_intro =
    "Fai domande specifiche sui documenti caricati. Le risposte includeranno riferimenti alla fonte.";
inline constexpr const char* chat_header = R"(Clinical Veltaris Chat
Chiedi qualsiasi informazione inerente i documenti caricati in precedenza.
--------------------------------------
)";
inline constexpr const char* question_placeholder =
    "Scrivi la tua domanda qui... (es. Quali sono le indicazioni per il farmaco X?)";
inline constexpr const char* send_button = "Invia ➔";
inline constexpr const char* clear_chat_button = "Pulisci";
inline constexpr const char* question_line = "\n[Utente]: %1\n";
inline constexpr const char* chat_waiting_line = "[IA]: Elaborazione risposta in corso...\n";
inline constexpr const char* answer_so_far = "\n[IA]: %1\n";
inline constexpr const char* answer_block = "\n[IA]: %1\n--------------------------------------------------\n";
inline constexpr const char* status_question_running = "Elaborazione risposta Q&A...";
inline constexpr const char* status_question_done = "Risposta Q&A generata.";
inline constexpr const char* clear_chat_title = "Pulisci Chat";
inline constexpr const char* clear_chat_question = "Vuoi cancellare la cronologia della chat?";

// Configuration save.
inline constexpr const char* cooldown_text = R"(L'applicazione è in stato di cooldown.
Attendi il termine del conto alla rovescia (%1 secondi rimanenti) prima di riprovare.)";
inline constexpr const char* configuration_title = "Configurazione";
inline constexpr const char* empty_key_text = "La chiave API non può essere vuota.";
inline constexpr const char* status_validating = "Validazione chiave API in corso...";
inline constexpr const char* configuration_saved_text = "Configurazione salvata con successo!";
inline constexpr const char* status_configuration_saved = "Pronto (Configurazione salvata)";
inline constexpr const char* key_refused_title = "Errore API Key";
inline constexpr const char* key_refused_text = "Chiave API non valida:\n%1";
inline constexpr const char* status_key_refused = "Chiave API non valida o in cooldown";
inline constexpr const char* save_failed_title = "Errore Configurazione";
inline constexpr const char* save_failed_text =
    "La chiave API è valida, ma non è stato possibile salvare la configurazione.";
inline constexpr const char* status_save_failed = "Errore nel salvataggio della configurazione";

// Find bar.
inline constexpr const char* find_label = "🔍 Cerca:";
inline constexpr const char* find_placeholder = "Digita per cercare...";
inline constexpr const char* find_no_result = "Nessun risultato";

// Documents tab and document sets.
inline constexpr const char* doc_info_initial = "Nessun documento caricato. Clicca su 'Carica Documenti' a sinistra.";
inline constexpr const char* doc_info_reset = "Nessun documento caricato. Clicca su 'Carica Linee Guida' a sinistra.";
inline constexpr const char* doc_info_counts = "Linee Guida: %1 | Altri Doc: %2";
inline constexpr const char* preview_initial =
    "La sintesi e la struttura dei documenti appariranno qui dopo il caricamento.";
inline constexpr const char* open_guidelines_title = "Seleziona Documenti da Analizzare";
inline constexpr const char* open_other_title = "Seleziona Altri Documenti";
inline constexpr const char* filter_supported = "Documenti supportati";
inline constexpr const char* filter_pdf = "Documenti PDF";
inline constexpr const char* filter_word = "Documenti Word";
inline constexpr const char* filter_excel = "Fogli Excel";
inline constexpr const char* clear_guidelines_title = "Rimuovi Linee Guida";
inline constexpr const char* clear_guidelines_question = "Sei sicuro di voler rimuovere tutte le linee guida caricate?";
inline constexpr const char* clear_other_title = "Rimuovi Altri Documenti";
inline constexpr const char* clear_other_question = "Sei sicuro di voler rimuovere tutti gli altri documenti?";
inline constexpr const char* analysing_title = "Analisi in corso...";
inline constexpr const char* local_title_prefix = "Linee Guida: ";
inline constexpr const char* no_guidelines_title = "Documenti Linee Guida";
inline constexpr const char* other_documents_title = "Altri Documenti";
inline constexpr const char* loading_error_title = "Errore nel caricamento";
inline constexpr const char* guidelines_summary_pending =
    "Rilevamento dell'argomento principale e sintesi delle linee guida in corso...";
inline constexpr const char* other_summary_pending = "Sintesi degli altri documenti aggiuntivi in corso...";
inline constexpr const char* guidelines_extraction_failed = "Impossibile estrarre il testo dalle linee guida.";
inline constexpr const char* other_extraction_failed = "Impossibile estrarre il testo dagli altri documenti.";
inline constexpr const char* no_guidelines_loaded = "Nessuna linea guida caricata.";
inline constexpr const char* no_other_loaded = "Nessun altro documento caricato.";
inline constexpr const char* not_detected = "Non rilevato";
inline constexpr const char* date_not_detected = "Non rilevata";
inline constexpr const char* status_no_documents = "Nessun documento caricato.";
inline constexpr const char* status_extracting = "Estrazione del testo in corso...";
inline constexpr const char* status_extracting_pages = "Estrazione del testo in corso... (%1 di %2 pagine)";
inline constexpr const char* status_reading_scans = "Lettura OCR in corso... (%1 di %2 pagine scansionate)";
inline constexpr const char* status_loading_stopped = "Caricamento interrotto.";
inline constexpr const char* status_loaded = "Caricati con successo %1 documenti.";
inline constexpr const char* status_loading_failed = "Errore nel caricamento dei file";
inline constexpr const char* read_error_title = "Errore Lettura File";
inline constexpr const char* file_missing_title = "File non trovato";
inline constexpr const char* file_missing_text = "Il file non esiste nel percorso specificato:\n%1";
inline constexpr const char* open_failed_title = "Errore apertura";
inline constexpr const char* open_failed_text =
    "Impossibile aprire il file con l'applicazione predefinita del sistema:\n%1";
inline constexpr const char* row_info = "%1 • %2 car.\nPubbl./Agg.: %3";
inline constexpr const char* row_date_tooltip = "Data: %1";
// %1: the date; where it was found follows.
inline constexpr const char* date_of_the_file = "%1 (data del file)";
inline constexpr const char* date_from_page = "%1 (da: «%2», pagina %3)";
inline constexpr const char* date_from_words = "%1 (da: «%2»)";
inline constexpr const char* date_from_pdf_metadata = "%1 (dai metadati del PDF)";
inline constexpr const char* date_from_word_metadata = "%1 (dai metadati del documento Word)";
inline constexpr const char* date_from_file_name = "%1 (dal nome del file)";
// %5: the pages read by OCR, when there are any.
inline constexpr const char* overview_entry =
    "• Documento: %1\n  - Tipo: %2\n  - Dimensione: %3 caratteri%5\n  - Data: %4";
inline constexpr const char* other_overview_entry =
    "• Documento Aggiuntivo: %1\n  - Tipo: %2\n  - Dimensione: %3 caratteri%5\n  - Data: %4";
inline constexpr const char* overview_ocr_pages = " (OCR: %1 pagine)";
inline constexpr const char* overview_unread_pages = " (pagine scansionate non lette: %1)";
inline constexpr const char* ocr_unavailable_title = "OCR non disponibile";
inline constexpr const char* overview_pane = R"(======================================================================
SINTESI E STRUTTURA DELLE LINEE GUIDA CARICATE
======================================================================

%1

======================================================================
SINTESI E STRUTTURA DEGLI ALTRI DOCUMENTI CARICATI (PDF/Word/Excel)
======================================================================

%2)";

// Usage monitor.
inline constexpr const char* limits_title = "Monitoraggio Limiti e Quota API Gemini";
inline constexpr const char* limits_description =
    "Visualizza i limiti stimati del piano gratuito (Free Tier) per il modello selezionato e monitora le richieste "
    "in questa sessione.";
inline constexpr const char* limits_card_title = "Limiti Standard Modello";
inline constexpr const char* limit_model = "Modello: %1";
inline constexpr const char* limit_rpm = "RPM Massimo: %1 richieste/minuto";
inline constexpr const char* limit_tpm = "TPM Massimo: %1 token/minuto";
inline constexpr const char* limit_rpd = "RPD Massimo: %1 richieste/giorno";
inline constexpr const char* limit_model_initial = "Modello: --";
inline constexpr const char* limit_rpm_initial = "RPM Massimo: -- richieste/minuto";
inline constexpr const char* limit_tpm_initial = "TPM Massimo: -- token/minuto";
inline constexpr const char* limit_rpd_initial = "RPD Massimo: -- richieste/giorno";
inline constexpr const char* reset_info_title = "Informazioni sul reset dei limiti:";
inline constexpr const char* reset_info = R"(• I limiti RPM/TPM si azzerano dinamicamente ogni 60 secondi.
• Il limite RPD si resetta ogni 24 ore alle ore 09:00 italiane (mezzanotte PST).
• Se superi i limiti o ricevi un errore 429, l'app attiverà un cooldown temporaneo.)";
inline constexpr const char* session_card_title = "Attività Sessione Corrente";
inline constexpr const char* total_calls_label = "Richieste totali inviate in questa sessione:";
inline constexpr const char* rpm_label = "Richieste al minuto (RPM attuale):";
inline constexpr const char* tpm_label = "Token al minuto (TPM attuale):";
inline constexpr const char* rate_status_label = "Stato Rate Limit:";
inline constexpr const char* rate_normal = "Normale";
inline constexpr const char* rate_cooling = "Raffreddamento attivo: Attendi %1s";
inline constexpr const char* rate_limit_reached = "Limite RPM Raggiunto!";
inline constexpr const char* ai_studio_button = "Apri AI Studio Console ↗";
inline constexpr const char* quotas_button = "Apri GCP Quotas ↗";

// The recommendations the guidelines print, read from them without a request.
inline constexpr const char* recommendation_list_intro =
    "Le raccomandazioni stampate nelle linee guida caricate, con la loro classe e il loro livello, lette dai "
    "documenti stessi senza alcuna richiesta al servizio.";
inline constexpr const char* recommendation_column_guideline = "Linea guida";
inline constexpr const char* recommendation_column_page = "Pag.";
inline constexpr const char* recommendation_column_topic = "Argomento";
inline constexpr const char* recommendation_column_text = "Raccomandazione";
inline constexpr const char* recommendation_column_class = "Classe";
inline constexpr const char* recommendation_column_level = "Livello";
inline constexpr const char* recommendation_count = "%1 raccomandazioni in %2 linee guida";
inline constexpr const char* recommendation_filtered_count = "%1 di %2 raccomandazioni";
inline constexpr const char* recommendation_filter_placeholder = "Filtra (farmaco, parola)...";
inline constexpr const char* recommendation_empty = "Nessuna raccomandazione trovata nei documenti caricati.";
inline constexpr const char* recommendation_compare_button = "Confronta";
inline constexpr const char* recommendation_export_button = "Esporta";
inline constexpr const char* recommendation_filter_name = "Filtra le raccomandazioni";
inline constexpr const char* recommendation_class_name = "Mostra le raccomandazioni di classe %1";
inline constexpr const char* recommendation_classes_i = "Classe I, COR 1, raccomandazione forte a favore";
inline constexpr const char* recommendation_classes_iia = "Classe IIa, COR 2a, raccomandazione condizionata a favore";
inline constexpr const char* recommendation_classes_iib = "Classe IIb, COR 2b, raccomandazione condizionata contro";
inline constexpr const char* recommendation_classes_iii = "Classe III, COR 3, raccomandazione forte contro";
inline constexpr const char* recommendation_view_name = "Raccomandazioni delle linee guida";
inline constexpr const char* recommendation_count_description = "Numero delle raccomandazioni mostrate";
inline constexpr const char* recommendation_export_title = "Esporta Raccomandazioni";
inline constexpr const char* recommendation_export_suffix = "xlsx";
inline constexpr const char* recommendation_file = "raccomandazioni.xlsx";
inline constexpr const char* recommendation_sheet = "Raccomandazioni";
inline constexpr const char* filter_xlsx = "Foglio di calcolo";
inline constexpr const char* filter_csv = "File CSV";
inline constexpr const char* recommendation_compare_title = "Confronto delle raccomandazioni: %1";
inline constexpr const char* recommendation_compare_no_drug_title = "Confronta";
inline constexpr const char* recommendation_compare_no_drug_text =
    "Scrivi nel filtro il nome di un farmaco che le raccomandazioni nominano, poi premi Confronta.";
inline constexpr const char* recommendation_compare_name = "Raccomandazioni di %1 per linea guida";
inline constexpr const char* recommendation_compare_difference =
    "⚠ Classi diverse tra le linee guida per la stessa indicazione: %1";
inline constexpr const char* recommendation_compare_shared = "parole in comune: %1";

inline constexpr const char* ai_studio_url = "https://aistudio.google.com/app/apikey";
inline constexpr const char* quotas_url = "https://console.cloud.google.com/iam-admin/quotas";

}  // namespace texts
