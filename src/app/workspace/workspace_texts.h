#pragma once

// The texts of saved workspaces and the document cache.
namespace workspace_texts {

inline constexpr const char* menu = "&Lavoro";
inline constexpr const char* menu_name = "Menu Lavoro";
inline constexpr const char* menu_bar_name = "Barra dei menu";
inline constexpr const char* new_action = "Nuovo lavoro";
inline constexpr const char* open_action = "Apri lavoro…";
inline constexpr const char* rename_action = "Rinomina lavoro…";
inline constexpr const char* clear_cache_action = "Svuota cache documenti";

// %1: the date, gg/mm/aaaa.
inline constexpr const char* new_name = "Lavoro del %1";
// %1: the window's own title, %2: the workspace's name.
inline constexpr const char* window_title = "%1 — %2";

// %1: date and time, gg/mm/aaaa hh:mm; %2: the model.
inline constexpr const char* answer_heading = "Risultato del %1 · %2\n\n";
inline constexpr const char* documents_changed = "I documenti sono cambiati dopo questo risultato.\n";
// %1: the file's name.
inline constexpr const char* missing_document = "Documento non più disponibile: %1";
// %1: the file's name.
inline constexpr const char* remove_missing_name = "Togli dall'elenco il documento non più disponibile %1";
// A listed document that is there but was not read when the workspace was opened. %1: the file's name.
inline constexpr const char* unread_document = "Documento non letto: %1";
// %1: the file's name.
inline constexpr const char* remove_unread_name = "Togli dall'elenco il documento non letto %1";

inline constexpr const char* damaged_title = "Archivio dei lavori";
// %1: where the damaged file now is.
inline constexpr const char* damaged_text =
    "Archivio dei lavori danneggiato: è stato messo da parte (%1) e ne è stato creato uno nuovo.";
// %1: why, in Italian.
inline constexpr const char* unavailable_text = "Impossibile aprire l'archivio dei lavori: %1";
inline constexpr const char* status_store_read_only =
    "Archivio dei lavori in sola lettura: i lavori si possono vedere e riaprire, ma nulla viene salvato.";

inline constexpr const char* read_only_title = "Lavoro aperto in un'altra finestra";
// %1: the workspace's name.
inline constexpr const char* read_only_text =
    "Il lavoro «%1» è aperto in un'altra finestra del programma: qui è in sola lettura e le modifiche non "
    "vengono salvate.";
inline constexpr const char* status_read_only = "Lavoro in sola lettura: aperto in un'altra finestra.";
inline constexpr const char* save_failed_title = "Salvataggio del lavoro";
// %1: why, in Italian.
inline constexpr const char* save_failed_text = "Il lavoro non è stato salvato: %1";
inline constexpr const char* status_saved_again = "Lavoro salvato.";
inline constexpr const char* close_unsaved_question = "Il lavoro non è stato salvato. Chiudere comunque?";
inline constexpr const char* close_retry = "Riprova";
inline constexpr const char* close_discard = "Chiudi senza salvare";
inline constexpr const char* close_cancel = "Annulla";

inline constexpr const char* busy_title = "Operazione in corso";
inline constexpr const char* busy_text = "Attendi la fine dell'operazione in corso prima di cambiare lavoro.";

inline constexpr const char* rename_title = "Rinomina lavoro";
inline constexpr const char* rename_label = "Nuovo nome del lavoro:";

inline constexpr const char* dialog_title = "Apri lavoro";
inline constexpr const char* column_name = "Nome";
inline constexpr const char* column_changed = "Ultima modifica";
inline constexpr const char* column_documents = "Documenti";
inline constexpr const char* list_name = "Elenco dei lavori salvati";
inline constexpr const char* open_button = "Apri";
inline constexpr const char* delete_button = "Elimina";
inline constexpr const char* close_button = "Chiudi";
inline constexpr const char* delete_title = "Elimina lavoro";
// %1: the workspace's name.
inline constexpr const char* delete_question =
    "Eliminare il lavoro «%1» con i suoi risultati e la sua chat? L'operazione non può essere annullata.";

inline constexpr const char* status_cache_clearing = "Svuotamento della cache dei documenti...";
inline constexpr const char* status_cache_cleared = "Cache dei documenti svuotata.";
// %1: what went wrong.
inline constexpr const char* status_cache_failed = "La cache dei documenti non è stata svuotata: %1";
// %1: the workspace's name.
inline constexpr const char* status_restored = "Lavoro «%1» ripreso.";

}  // namespace workspace_texts
