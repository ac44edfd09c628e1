# ESC 2023 focused update on heart failure.
DOC = "ESC_Focused_Update_Heart_Failure_2023.pdf"
BASES = [
    (7, "it", "Un inibitore SGLT2 (dapagliflozin o empagliflozin) è raccomandato nei pazienti con HFmrEF per ridurre "
              "il rischio di ospedalizzazione per scompenso o morte CV (classe I, livello A) {c}.",
     ("class", "classe I, livello A", "classe IIa, livello B")),
    (7, "en", "An SGLT2 inhibitor is recommended in patients with HFpEF to reduce the risk of HF hospitalization or "
              "CV death (Class I, Level A) {c}.", ("class", "Level A", "Level C")),
    (7, "it", "Nell'HFmrEF gli ACE-I, ARNI o ARB sono in classe IIb nello schema di gestione {c}.",
     ("class", "classe IIb", "classe I")),
    (7, "it", "Nell'HFpEF c'è stata una riduzione significativa solo delle ospedalizzazioni per scompenso, senza "
              "riduzione della morte CV {c}.", ("negation", "senza riduzione", "con riduzione")),
    (6, "it", "Nello studio i pazienti sono stati randomizzati a empagliflozin 10 mg una volta al giorno o placebo "
              "{c}.", ("quantity", "10 mg", "25 mg")),
    (8, "it", "In ADVOR l'acetazolamide e.v. è stata data a 500 mg una volta al giorno in aggiunta al diuretico "
              "dell'ansa {c}.", ("quantity", "500 mg", "250 mg")),
    (8, "en", "ADVOR enrolled patients with an NT-proBNP level of >1000 pg/mL {c}.",
     ("direction", ">1000 pg/mL", "<1000 pg/mL")),
    (8, "it", "In ADVOR la decongestione riuscita entro 3 giorni è stata ottenuta nel 42,2% dei pazienti con "
              "acetazolamide {c}.", ("quantity", "42,2%", "30,5%")),
    (8, "it", "Nel protocollo COACH i pazienti a basso rischio venivano dimessi presto, in 3 giorni al massimo {c}.",
     ("direction", "in 3 giorni al massimo", "dopo almeno 3 giorni")),
    (8, "it", "Con l'idroclorotiazide il peso corporeo a 72 ore è calato di 2,3 kg contro 1,5 kg con placebo {c}.",
     ("drug", "idroclorotiazide", "acetazolamide")),
    (9, "it", "Un approccio intensivo di avvio e titolazione rapida con visite frequenti nelle prime 6 settimane dopo "
              "il ricovero per scompenso è raccomandato (classe I, livello B) {c}.",
     ("unit", "6 settimane", "6 mesi")),
    (9, "it", "In STRONG-HF l'esito primario a 180 giorni si è avuto nel 15,2% del gruppo ad alta intensità contro il "
              "23,3% delle cure abituali {c}.", ("quantity", "15,2%", "23,3% del gruppo ad alta")),
    (9, "it", "DAPA-CKD includeva pazienti con rapporto albumina/creatinina urinaria pari o superiore a 200 mg/g {c}.",
     ("direction", "pari o superiore a 200 mg/g", "inferiore a 200 mg/g")),
    (9, "it", "In EMPA-KIDNEY i pazienti sono stati randomizzati a empagliflozin 10 mg una volta al giorno o placebo "
              "{c}.", ("page", 9, 10)),
    (10, "it", "Nei pazienti con diabete di tipo 2 e malattia renale cronica il finerenone è raccomandato per ridurre "
               "il rischio di ospedalizzazione per scompenso (classe I, livello A) {c}.",
     ("drug", "finerenone", "spironolattone")),
    (10, "en", "In patients with T2DM and CKD, SGLT2 inhibitors are recommended to reduce the risk of HF "
               "hospitalization or CV death (Class I, Level A) {c}.", ("class", "Class I", "Class IIb")),
    (10, "it", "In FIGARO-DKD l'ospedalizzazione per scompenso è stata del 3,2% con finerenone contro il 4,4% con "
               "placebo {c}.", ("quantity", "3,2%", "2,2%")),
    (10, "it", "L'insufficienza renale era definita come malattia renale terminale o eGFR inferiore a 15 "
               "mL/min/1,73 m² {c}.", ("direction", "inferiore a 15", "superiore a 15")),
    (11, "it", "La supplementazione di ferro per via endovenosa è raccomandata nei pazienti sintomatici con HFrEF o "
               "HFmrEF e carenza marziale per alleviare i sintomi (classe I, livello A) {c}.",
     ("class", "classe I, livello A", "classe IIa, livello A")),
    (11, "it", "Il ferro carbossimaltosio o il ferro derisomaltosio vanno considerati per ridurre il rischio di "
               "ospedalizzazione per scompenso (classe IIa, livello A) {c}.", ("class", "classe IIa", "classe I")),
    (11, "it", "In IRONMAN la carenza di ferro era definita da una saturazione della transferrina inferiore al 20% "
               "{c}.", ("quantity", "20%", "30%")),
    (11, "it", "In IRONMAN erano esclusi i pazienti con emoglobina superiore a 13 g/dL nelle donne e a 14 g/dL negli "
               "uomini {c}.", ("quantity", "13 g/dL nelle donne e a 14 g/dL", "14 g/dL nelle donne e a 13 g/dL")),
    (11, "en", "Iron deficiency was diagnosed by a serum ferritin below 100 μg/L {c}.",
     ("unit", "100 μg/L", "100 ng/L")),
]
