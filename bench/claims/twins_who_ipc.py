# WHO 2016 core components of infection prevention and control: GRADE wording as the guideline prints it.
DOC = "WHO_IPC_Core_Components_2016.pdf"
BASES = [
    (30, "it", "Ogni struttura per acuti dovrebbe avere un programma IPC con un team dedicato e formato "
               "(raccomandazione forte, qualità delle prove molto bassa) {c}.",
     ("grade", "raccomandazione forte", "raccomandazione condizionata")),
    (30, "en", "An IPC programme with a dedicated, trained team should be in place in each acute health care facility "
               "(strong recommendation, very low quality of evidence) {c}.", ("grade", "very low quality", "high quality")),
    (37, "it", "Vanno sviluppate e applicate linee guida basate sulle prove per ridurre le infezioni correlate "
               "all'assistenza e l'antibiotico-resistenza (raccomandazione forte) {c}.", ("page", 37, 39)),
    (44, "it", "La sorveglianza delle infezioni correlate all'assistenza va fatta in ogni struttura, con ritorno "
               "tempestivo dei risultati (raccomandazione forte, certezza molto bassa) {c}.",
     ("grade", "certezza molto bassa", "certezza moderata")),
    (53, "it", "Le attività IPC con strategie multimodali vanno attuate per migliorare le pratiche (raccomandazione "
               "forte, qualità bassa delle prove) {c}.", ("grade", "qualità bassa", "qualità alta")),
    (53, "it", "Le prove di 44 studi mostrano che le strategie multimodali migliorano le pratiche IPC {c}.",
     ("quantity", "44 studi", "14 studi")),
    (57, "en", "National IPC programmes should coordinate the implementation of IPC activities through multimodal "
               "strategies (strong recommendation, low quality of evidence) {c}.",
     ("grade", "strong recommendation", "conditional recommendation")),
    (61, "it", "Il monitoraggio regolare delle pratiche con ritorno tempestivo dei risultati va fatto a livello di "
               "struttura (raccomandazione forte, qualità bassa) {c}.", ("grade", "qualità bassa", "qualità moderata")),
    (64, "it", "Va istituito un programma nazionale di monitoraggio e valutazione IPC (raccomandazione forte, qualità "
               "moderata delle prove) {c}.", ("grade", "qualità moderata", "qualità molto bassa")),
    (64, "it", "Il monitoraggio dell'igiene delle mani con ritorno dei risultati va considerato un indicatore chiave a "
               "livello nazionale {c}.", ("page", 64, 66)),
    (67, "it", "L'occupazione dei letti non deve superare la capacità standard della struttura (raccomandazione "
               "forte) {c}.", ("negation", "non deve superare", "può superare")),
    (67, "en", "Bed occupancy should not exceed the standard capacity of the facility {c}.",
     ("negation", "should not exceed", "may exceed")),
    (67, "it", "Le prove di 19 studi mostrano che un'occupazione dei letti oltre la capacità standard aumenta il "
               "rischio di infezioni {c}.", ("quantity", "19 studi", "9 studi")),
    (71, "it", "Lo standard OMS è un paziente per letto con uno spazio adeguato di 1 metro tra i letti {c}.",
     ("unit", "1 metro", "1 centimetro")),
    (71, "it", "Nelle aree di terapia intensiva lo spazio tra i letti deve essere maggiore, 2,5 metri {c}.",
     ("quantity", "2,5 metri", "1,5 metri")),
    (71, "it", "Per prevenire le infezioni crociate l'OMS raccomanda di evitare la condivisione del letto {c}.",
     ("negation", "evitare la condivisione", "permettere la condivisione")),
    (73, "it", "Materiali e attrezzature per l'igiene delle mani devono essere subito disponibili nel punto di "
               "assistenza (raccomandazione forte, qualità molto bassa) {c}.",
     ("grade", "raccomandazione forte", "raccomandazione debole")),
    (73, "it", "In 6 degli 11 studi l'intervento consisteva nella pronta disponibilità del materiale per l'igiene "
               "delle mani {c}.", ("quantity", "6 degli 11", "3 degli 11")),
    (12, "it", "La formazione IPC va garantita a tutti gli operatori con strategie partecipative, al letto del "
               "paziente e in simulazione (raccomandazione forte, qualità molto bassa) {c}.",
     ("grade", "qualità molto bassa", "qualità alta")),
    (12, "it", "La strategia di formazione della struttura comprende l'orientamento dei nuovi assunti e la "
               "formazione continua (raccomandazione forte, qualità moderata) {c}.",
     ("grade", "raccomandazione forte", "raccomandazione condizionata")),
]
