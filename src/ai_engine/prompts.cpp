#include "ai_engine/prompts.h"

namespace ai_engine::prompts {

// Key probe.
const std::string_view empty_key = R"txt(La chiave API non può essere vuota.)txt";
const std::string_view key_quota_exhausted =
    R"txt(Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Riprova tra un minuto.)txt";
const std::string_view invalid_key = R"txt(Chiave API non valida. Verifica la chiave inserita.)txt";
const std::string_view connection_or_validation_error = R"txt(Errore di connessione o validazione: {message})txt";

// With code 404 and message "not found" this reads "Errore API (404): not found".
const std::string_view service_error = R"txt(Errore API ({code}): {message})txt";
// The two line breaks at the start belong to the text: they set this advice off as its own
// paragraph after the service error it follows. Without them it would run on in the same line.
const std::string_view model_retired = R"txt(

Il modello {model} non è più disponibile: scegline un altro nel menu e salva.)txt";

// Text requests.
const std::string_view analysis_quota_exhausted =
    R"txt(Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Attendere il ripristino o passare a un piano con fatturazione abilitata.)txt";
const std::string_view no_text = R"txt(Il modello non ha restituito alcun testo.)txt";
const std::string_view no_text_with_reason = R"txt(Il modello non ha restituito alcun testo (motivo: {reason}).)txt";
const std::string_view summary_failure_prefix = R"txt(Errore durante la generazione del riassunto: )txt";
const std::string_view cross_document_failure_prefix =
    R"txt(Errore durante la generazione della sintesi delle corrispondenze: )txt";
const std::string_view other_references_failure_prefix =
    R"txt(Errore durante la ricerca di riferimenti negli altri documenti: )txt";
const std::string_view question_failure_prefix = R"txt(Errore durante la risposta alla domanda: )txt";
const std::string_view stopped_after_part = R"txt([Risposta interrotta dall'utente])txt";
const std::string_view stopped_before_answer = R"txt(Richiesta interrotta dall'utente.)txt";

const std::string_view analysis_instruction =
    R"txt(Sei un assistente IA esperto nell'analisi di linee guida cliniche e documenti medici. Il tuo compito è analizzare i testi forniti ed estrarre le informazioni richieste in modo oggettivo e preciso, citando sempre la fonte esatta (nome del file e pagina/sezione) basandoti sui delimitatori presenti nel testo come '--- INIZIO PAGINA X DI nome_file ---' o '--- SEZIONE: ... ---'.)txt";

const std::string_view analysis_drugs_only =
    R"txt(Inoltre, devi limitare l'analisi ed i risultati ESCLUSIVAMENTE ai farmaci e trattamenti farmacologici, escludendo categoricamente qualsiasi intervento o trattamento non farmacologico (come stile di vita, chirurgia, dispositivi medici, ecc.).)txt";

const std::string_view trials_prompt =
    R"txt(Analizza il seguente testo estratto dalle linee guida o documenti medici. Identifica tutti i casi in cui viene menzionata o discussa la **mancanza di trial clinici di confronto diretto** (studi head-to-head, trial comparativi, studi di confronto diretto, assenza di dati comparativi diretti) tra farmaci o trattamenti diversi per la stessa indicazione terapeutica.

Per ogni caso rilevato, genera una scheda strutturata come segue:
### [Titolo del caso o farmaci coinvolti]
- **Farmaci / Trattamenti Coinvolti**: [Nomi dei farmaci o trattamenti comparati]
- **Indicazione Clinica / Contesto**: [Breve descrizione dell'indicazione terapeutica e del contesto clinico]
- **Sintesi del Contenuto**: [Spiega cosa dice il testo riguardo alla mancanza di questi trial clinici di confronto, quali sono i limiti o le incertezze decisionali evidenziate e quali conclusioni/suggerimenti vengono forniti]
- **Riferimento alla Fonte**: [Cita in modo specifico il nome del file e la pagina o sezione in cui si trova, ad es. 'Documento.pdf, Pagina X' o 'Documento.docx, Sezione: NomeSezione']

Se nel testo NON viene trovata alcuna menzione di mancanza di trial di confronto, rispondi esattamente con: 'Non sono stati trovati riferimenti alla mancanza di trial di confronto nei documenti caricati.'

Ecco il testo dei documenti da analizzare:

{corpus})txt";

const std::string_view recommendations_prompt =
    R"txt(Analizza il seguente testo estratto dalle linee guida o documenti medici. Identifica tutti i casi in cui viene segnalato lo **stesso grado o classe di raccomandazione** (o lo stesso livello di evidenza, o raccomandazione equivalente, o stessa classe terapeutica con pari raccomandazione) per **più farmaci differenti** indicati per la **stessa indicazione terapeutica**.

Per ogni caso rilevato, genera una scheda strutturata come segue:
### [Indicazione Clinica / Contesto]
- **Grado di Raccomandazione / Livello di Evidenza**: [Ad es. Classe I Livello A, Raccomandazione Forte, ecc.]
- **Farmaci Coinvolti**: [Elenco dei farmaci o trattamenti che hanno lo stesso grado]
- **Sintesi della Raccomandazione**: [Descrizione di cosa raccomanda il testo, se sono menzionati criteri di scelta tra questi farmaci equivalenti, preferenze di impiego o profili di tollerabilità]
- **Riferimento alla Fonte**: [Cita in modo specifico il nome del file e la pagina o sezione in cui si trova, ad es. 'Documento.pdf, Pagina X' o 'Documento.docx, Sezione: NomeSezione']

Se nel testo NON viene trovata alcuna menzione di più farmaci con lo stesso grado di raccomandazione per la stessa indicazione, rispondi esattamente con: 'Non sono stati trovati riferimenti a farmaci con lo stesso grado di raccomandazione per la stessa indicazione terapeutica nei documenti caricati.'

Ecco il testo dei documenti da analizzare:

{corpus})txt";

const std::string_view cross_document_instruction =
    R"txt(Sei un assistente IA esperto nell'analisi comparativa di linee guida cliniche e documenti medici. Il tuo compito è analizzare i testi di differenti documenti forniti, identificare le corrispondenze, convergenze o punti di accordo tra di essi, e strutturare una sintesi dettagliata delle corrispondenze indicando esplicitamente le fonti e le pagine per ciascun documento.)txt";

const std::string_view cross_document_drugs_only =
    R"txt(Inoltre, devi limitare l'analisi ed i risultati ESCLUSIVAMENTE ai farmaci e trattamenti farmacologici, escludendo categoricamente qualsiasi intervento o trattamento non farmacologico (chirurgia, stile di vita, pacemaker, ecc.).)txt";

const std::string_view cross_document_prompt =
    R"txt(Analizza il seguente testo estratto da differenti linee guida o documenti medici. Il tuo obiettivo è identificare i punti di convergenza, accordo o corrispondenza tra i diversi documenti esaminati. In particolare, individua:
1. Trattamenti o farmaci che vengono raccomandati con lo stesso ruolo clinico o indicazione in più documenti.
2. Casi in cui più documenti concordano sulla mancanza di trial clinici di confronto diretto per la stessa indicazione.
3. Altre raccomandazioni cliniche principali che si sovrappongono o corrispondono direttamente tra i vari testi.

Per ciascun punto di corrispondenza trovato, genera una scheda strutturata come segue:
### [Tema / Indicazione Clinica in comune]
- **Aspetto di Corrispondenza**: [Descrivi brevemente cosa hanno in comune i documenti (es. entrambi concordano sull'assenza di trial di confronto per X, o entrambi raccomandano Classe I per il farmaco Y)]
- **Dettagli della Corrispondenza**: [Fornisci i dettagli di ciò che viene riportato dai singoli testi, evidenziando le conferme reciproche o sfumature di accordo]
- **Documenti e Riferimenti Coinvolti**: [Elenca esplicitamente ciascun documento coinvolto e la relativa pagina o sezione in cui compare l'informazione, basandoti sui delimitatori di pagina/sezione nel testo, ad es. 'Doc1.pdf, Pag. X' e 'Doc2.pdf, Pag. Y'. Sii estremamente preciso!]

Se sono stati caricati meno di due documenti, rispondi segnalando che per questa analisi di confronto è necessario caricare almeno due file differenti.
Se nel testo non viene trovata alcuna corrispondenza o punto di convergenza tra i documenti, rispondi esattamente con: 'Non sono state trovate corrispondenze o punti di convergenza significativi tra i documenti caricati.'

Ecco il testo dei documenti da analizzare:

{corpus})txt";

const std::string_view other_references_instruction =
    R"txt(Sei un assistente IA medico esperto. Il tuo compito è analizzare i documenti aggiuntivi caricati e trovare tutti i riferimenti, studi clinici correlati, indicazioni corrispondenti o raccomandazioni inerenti l'argomento principale specificato dalle linee guida cliniche.)txt";

const std::string_view other_references_drugs_only =
    R"txt(Inoltre, devi limitare l'analisi ed i risultati ESCLUSIVAMENTE ai farmaci e trattamenti farmacologici, escludendo qualsiasi intervento non farmacologico (chirurgia, stile di vita, dispositivi, ecc.).)txt";

const std::string_view other_references_prompt =
    R"txt(L'argomento principale delle linee guida cliniche è: **{topic_title}**

Analizza il testo estratto dagli altri documenti di supporto caricati (il corpus di testo fornito sotto). Identifica tutte le informazioni, studi correlati, indicazioni terapeutiche corrispondenti o riferimenti che si collegano direttamente o indirettamente a questo argomento.

Presenta i risultati strutturati in modo chiaro ed elegante con le seguenti sezioni:
### 1. Indicazioni Corrispondenti e Trattamenti Rilevati
[Elenca i farmaci o i trattamenti e le indicazioni terapeutiche menzionati negli altri documenti che corrispondono al tema, indicando esplicitamente la fonte e la pagina/sezione in cui si trovano (es. '[Documento.pdf, Pag. X]').]

### 2. Studi Clinici e Ricerche Correlate
[Descrivi eventuali trial clinici, studi epidemiologici o ricerche menzionati negli altri documenti associati a questo tema, con riferimenti bibliografici o citazioni della fonte se disponibili. Includi il nome dello studio o autore e la fonte (es. '[Documento.xlsx, Foglio: Studi, Riga Y]').]

### 3. Altre Raccomandazioni e Note di Rilievo
[Inserisci eventuali altre informazioni importanti, dosaggi, avvertenze o raccomandazioni correlate trovate.]

Se nel corpus degli altri documenti NON viene trovata alcuna informazione o studio correlato all'argomento, rispondi esattamente con: 'Non sono stati trovati riferimenti o studi correlati all'argomento "{topic_title}" negli altri documenti caricati.'

Ecco il testo degli altri documenti da analizzare:

{corpus})txt";

const std::string_view question_instruction =
    R"txt(Sei un assistente medico IA altamente qualificato. Rispondi alla domanda dell'utente basandoti esclusivamente sul testo del documento fornito. Fornisci risposte chiare, precise e professionali.
IMPORTANTE: Per ogni affermazione o dato riportato, inserisci tra parentesi quadre il riferimento esatto alla fonte nel documento originale (ad esempio '[NomeDocumento.pdf, Pag. X]' o '[NomeDocumento.docx, Sezione Y]'), basandoti sui delimitatori di pagina/sezione nel testo. Se l'informazione per rispondere non è presente nei documenti forniti, dichiara onestamente che non puoi rispondere basandoti sul materiale fornito.)txt";

const std::string_view question_drugs_only =
    R"txt(IMPORTANTE: Limita la tua risposta ESCLUSIVAMENTE alle informazioni relative ai farmaci e ai trattamenti farmacologici. Non includere, non descrivere e non considerare terapie non farmacologiche (chirurgia, pacemaker, ICD, dieta, stile di vita, ecc.).)txt";

// The question stands before the corpus, so the model reads the text knowing what to look for. A
// question that itself contains "{corpus}" is inserted literally.
const std::string_view question_prompt = R"txt(Domanda dell'utente: {question}

Basati sul seguente testo dei documenti per rispondere:

{corpus})txt";

const std::string_view merge_prompt =
    R"txt(Le risposte parziali che seguono sono state ottenute applicando la stessa richiesta, una parte alla volta, a parti diverse degli stessi documenti. Uniscile in un'unica risposta, nel formato chiesto dalla richiesta originale riportata sotto:
- mantieni ogni citazione delle fonti (nome del file e pagina o sezione) esattamente come compare nelle risposte parziali;
- quando lo stesso punto compare in più risposte parziali, riportalo una sola volta, con tutte le sue citazioni;
- non aggiungere informazioni che non compaiano nelle risposte parziali;
- ignora le risposte parziali che dicono soltanto di non aver trovato nulla; se lo dicono tutte, rispondi come la richiesta originale prevede in quel caso.

RICHIESTA ORIGINALE:
{analysis_request}

RISPOSTE PARZIALI:
{partial_answers})txt";

const std::string_view merge_omitted_corpus = R"txt([testo dei documenti, analizzato per parti])txt";

const std::string_view merge_partial_answer = R"txt(--- RISPOSTA PARZIALE {number} DI {count} ---
{answer}
)txt";

// JSON overviews.
const std::string_view no_files = R"txt(Nessun file)txt";
// Fills the list of names when there are no records, while no_files takes the place of the blocks;
// the guideline prompt then reads "File Linee Guida caricati: Nessuno".
const std::string_view no_file_names = R"txt(Nessuno)txt";

// The file name appears in both the opening and the closing line, so the model can tell where each
// document ends among many. It is the same name that the prompt lists under {file_names}, which
// lets the two be matched.
const std::string_view guideline_block = R"txt(--- INIZIO LINEA GUIDA: {filename} ---
{text_start}
--- FINE LINEA GUIDA: {filename} ---)txt";

const std::string_view other_document_block = R"txt(--- INIZIO DOCUMENTO AGGIUNTIVO: {filename} ---
{text_start}
--- FINE DOCUMENTO AGGIUNTIVO: {filename} ---)txt";

const std::string_view guidelines_overview_instruction =
    R"txt(Sei un assistente medico esperto nell'analizzare e riassumere linee guida cliniche. Devi generare un output JSON con due chiavi:
- 'topic_title': un titolo sintetico dell'argomento principale trattato nelle linee guida (es. 'Linee guida nel tumore della cervice') (massimo 10 parole).
- 'lg_details': descrizione strutturata per ciascuno dei file caricati come LINEE GUIDA, riportando per ciascuno: il titolo effettivo del documento, l'autore, la data di pubblicazione, e una breve descrizione della struttura sintetica.)txt";

const std::string_view guidelines_overview_prompt =
    R"txt(Analizza il testo iniziale di ciascuno dei documenti di linee guida forniti e compila le informazioni richieste.
File Linee Guida caricati: {file_names}
È FONDAMENTALE che tu fornisca la descrizione completa (Titolo, Autore, Pubblicazione, Struttura Sintetica) per TUTTI i documenti elencati.

Genera un oggetto JSON con questo schema esatto:
{
  "topic_title": "string",
  "lg_details": "string"
}

Nei valori di 'lg_details', usa una formattazione chiara a elenco, separando i documenti con linee vuote. Per ciascun documento indica:
• Titolo del Documento: ...
• Autore: ...
• Pubblicazione: ...
• Struttura Sintetica: ...

Ecco il testo delle Linee Guida:
{document_blocks})txt";

const std::string_view other_overview_instruction =
    R"txt(Sei un assistente medico esperto nell'analizzare e riassumere documenti clinici aggiuntivi. Devi generare un output JSON con una sola chiave:
- 'other_details': descrizione strutturata per ciascuno dei file caricati come DOCUMENTI AGGIUNTIVI, riportando per ciascuno: il titolo effettivo (o descrizione), l'autore (se presente, altrimenti 'Non rilevato'), la data di pubblicazione, e una breve descrizione della struttura sintetica.)txt";

const std::string_view other_overview_prompt =
    R"txt(Analizza il testo iniziale di ciascuno dei documenti aggiuntivi forniti e compila le informazioni richieste.
Altri File Aggiuntivi caricati: {file_names}
È FONDAMENTALE che tu fornisca la descrizione completa (Titolo, Autore, Pubblicazione, Struttura Sintetica) per TUTTI i documenti elencati.

Genera un oggetto JSON con questo schema esatto:
{
  "other_details": "string"
}

Nei valori di 'other_details', usa una formattazione chiara a elenco, separando i documenti con linee vuote. Per ciascun documento indica:
• Titolo del Documento: ...
• Autore: ...
• Pubblicazione: ...
• Struttura Sintetica: ...

Ecco il testo dei Documenti Aggiuntivi:
{document_blocks})txt";

// Failures of the client itself.
const std::string_view key_has_control_characters =
    R"txt(la chiave API contiene caratteri di controllo, che non si possono inviare)txt";
const std::string_view client_not_created = R"txt(impossibile creare il client HTTP)txt";
const std::string_view timed_out =
    R"txt(tempo di attesa scaduto (timeout) prima della risposta completa del servizio)txt";
const std::string_view host_not_found =
    R"txt(impossibile trovare l'indirizzo del servizio (nome del server non risolto))txt";
const std::string_view connection_refused = R"txt(impossibile connettersi al servizio)txt";
const std::string_view connection_broken = R"txt(connessione interrotta prima della risposta completa del servizio)txt";
const std::string_view certificate_not_verified =
    R"txt(connessione sicura rifiutata: il certificato del server non è verificabile)txt";
const std::string_view secure_connection_failed =
    R"txt(impossibile stabilire una connessione sicura (TLS) con il servizio)txt";
const std::string_view answer_too_large = R"txt(la risposta del servizio supera la dimensione massima accettata)txt";
const std::string_view out_of_memory =
    R"txt(memoria insufficiente per preparare la richiesta o riceverne la risposta)txt";
const std::string_view answer_not_an_object = R"txt(la risposta del servizio non è l'oggetto JSON atteso)txt";
const std::string_view answer_not_utf8 = R"txt(la risposta del servizio non è testo UTF-8 valido)txt";
const std::string_view error_in_answer = R"txt(il servizio ha segnalato un errore: {message})txt";
const std::string_view answer_unexpected_field =
    R"txt(la risposta del servizio ha un formato inatteso (campo '{field}'))txt";
const std::string_view unexpected_status = R"txt(risposta inattesa del servizio (stato HTTP {status}))txt";
const std::string_view no_service_message = R"txt(nessun messaggio dal servizio)txt";

}  // namespace ai_engine::prompts
