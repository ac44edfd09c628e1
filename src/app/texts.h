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
inline constexpr const char* only_drugs_checkbox = "Limita ricerche/riassunti a farmaci";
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
inline constexpr const char* tab_cross = "Confronto Documenti";
inline constexpr const char* tab_qa = "Domande & Risposte";
inline constexpr const char* tab_limits = "Limiti API";

// Status line.
inline constexpr const char* status_waiting = "In attesa...";
inline constexpr const char* status_key_loaded = "Pronto (Chiave API salvata caricata)";
inline constexpr const char* status_key_needed = "Configurazione richiesta: inserire Chiave API Gemini";

// Placeholder texts of the analysis panes.
inline constexpr const char* summary_placeholder = "Fai clic su 'Genera Riassunto' per avviare l'analisi del testo...";
// Quotes the start of cross_button's label; the two have to change together, or the user is sent
// to look for a button that does not exist.
inline constexpr const char* cross_placeholder = "Fai clic su 'Genera Sintesi' per avviare l'analisi comparativa...";
inline constexpr const char* references_placeholder =
    "Fai clic su 'Cerca Riferimenti in Altri Doc' per avviare la ricerca...";

}  // namespace texts
