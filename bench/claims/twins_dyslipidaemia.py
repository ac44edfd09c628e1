# ESC/EAS 2019 dyslipidaemias.
DOC = "ESC_Dyslipidaemias_2019.pdf"
BASES = [
    (9, "it", "Nei pazienti con diabete di tipo 2 a rischio molto alto sono raccomandati una riduzione del colesterolo "
              "LDL di almeno il 50% dal basale e un obiettivo inferiore a 1,4 mmol/L {c}.",
     ("quantity", "inferiore a 1,4 mmol/L", "inferiore a 1,8 mmol/L")),
    (9, "it", "Nel diabete di tipo 2 ad alto rischio l'obiettivo di LDL-C è inferiore a 1,8 mmol/L (70 mg/dL) {c}.",
     ("direction", "inferiore a 1,8 mmol/L", "superiore a 1,8 mmol/L")),
    (9, "it", "La terapia con statine non è raccomandata nelle donne diabetiche in premenopausa che pensano a una "
              "gravidanza o non usano una contraccezione adeguata {c}.",
     ("negation", "non è raccomandata", "è raccomandata")),
    (9, "en", "Treatment with statins is recommended for primary prevention in older people aged ≤75 years, "
              "according to the level of risk {c}.", ("direction", "≤75 years", "≥75 years")),
    (9, "it", "Nell'ipercolesterolemia familiare a rischio molto alto che non raggiunge l'obiettivo con statina alla "
              "dose massima tollerata ed ezetimibe è raccomandata l'aggiunta di un inibitore di PCSK9 {c}.",
     ("drug", "inibitore di PCSK9", "fibrato")),
    (11, "it", "I fattori di rischio ideali comprendono colesterolo totale non oltre 4 mmol/L e PAS non oltre 120 "
               "mmHg {c}.", ("quantity", "120", "130")),
    (14, "it", "Con valori di HDL-C estremamente alti, oltre 2,3 mmol/L, il rischio di ASCVD sembra aumentare {c}.",
     ("quantity", "2,3 mmol/L", "3,2 mmol/L")),
    (20, "it", "Con trigliceridi oltre 4,5 mmol/L la formula non si può usare {c}.",
     ("direction", "oltre 4,5 mmol/L", "sotto 4,5 mmol/L")),
    (21, "it", "L'analisi dell'LDL-C è raccomandata come metodo principale per screening, diagnosi e gestione "
               "(classe I, livello C) {c}.", ("class", "classe I, livello C", "classe IIa, livello C")),
    (21, "it", "La misura della Lp(a) va considerata almeno una volta nella vita in ogni adulto (classe IIa, livello "
               "C) {c}.", ("class", "classe IIa", "classe I")),
    (21, "en", "ApoB analysis is recommended for risk assessment, particularly in people with high TG levels (Class I, "
               "Level C) {c}.", ("class", "Level C", "Level A")),
    (21, "it", "Chi ha Lp(a) oltre 180 mg/dL può avere un rischio di ASCVD nel corso della vita simile a quello "
               "dell'ipercolesterolemia familiare eterozigote {c}.", ("quantity", "180 mg/dL", "90 mg/dL")),
    (22, "it", "Nei pazienti a rischio CV molto alto sono raccomandati una riduzione di LDL-C pari o superiore al 50% "
               "e un obiettivo sotto 1,4 mmol/L {c}.", ("direction", "pari o superiore al 50%", "inferiore al 50%")),
    (23, "it", "Nei pazienti a rischio basso l'obiettivo di LDL-C è sotto 3,0 mmol/L (116 mg/dL) {c}.",
     ("quantity", "3,0 mmol/L", "2,6 mmol/L")),
    (23, "it", "Per i trigliceridi non c'è un obiettivo, ma un valore sotto 1,7 mmol/L indica un rischio più basso "
               "{c}.", ("negation", "non c'è un obiettivo", "c'è un obiettivo")),
    (23, "en", "ApoB secondary goals are <65, 80, and 100 mg/dL for very-high-, high-, and moderate-risk people, "
               "respectively {c}.", ("quantity", "<65, 80, and 100", "<80, 100, and 130")),
    (26, "it", "I grassi saturi devono essere meno del 10% delle calorie totali, e meno del 7% in caso di "
               "ipercolesterolemia {c}.", ("quantity", "meno del 7%", "meno del 5%")),
    (26, "it", "L'assunzione di colesterolo con la dieta va ridotta sotto 300 mg/die {c}.",
     ("quantity", "300 mg/die", "200 mg/die")),
    (26, "it", "Il consumo giornaliero di 2 g di fitosteroli può ridurre efficacemente colesterolo totale e LDL {c}.",
     ("unit", "2 g", "2 mg")),
    (29, "it", "Con rosuvastatina 80 mg la proteinuria è stata riportata con una frequenza del 12% {c}.", ("quantity", "12%", "2%")),
    (30, "it", "La dose raccomandata di ezetimibe è 10 mg/die, al mattino o alla sera, indipendentemente dal cibo {c}.",
     ("dose_of_other_drug", "10 mg/die", "20 mg/die")),
    (30, "it", "Alle dosi massime di 24 g di colestiramina o 20 g di colestipolo si è osservata una riduzione del "
               "LDL-C {c}.", ("dose_of_other_drug", "24 g di colestiramina", "4,5 g di colestiramina")),
    (31, "it", "Con evolocumab il colesterolo LDL mediano è sceso da 2,38 mmol/L a una media di 0,78 mmol/L a 48 "
               "settimane {c}.", ("unit", "48 settimane", "48 mesi")),
    (32, "it", "Con alirocumab il colesterolo LDL medio è sceso da 2,38 mmol/L a 1,24 mmol/L a 12 mesi {c}.",
     ("drug", "alirocumab", "evolocumab")),
    (34, "it", "Alte dosi di EPA (2 g due volte al giorno) rispetto al placebo hanno ridotto del 25% il rischio "
               "relativo di MACE {c}.", ("quantity", "25%", "35%")),
    (40, "it", "Nell'ipercolesterolemia familiare senza ASCVD né altri fattori di rischio maggiori l'obiettivo è una "
               "riduzione di almeno il 50% e un LDL-C sotto 1,8 mmol/L {c}.", ("quantity", "1,8 mmol/L", "2,6 mmol/L")),
    (40, "it", "L'ipercolesterolemia familiare va diagnosticata con criteri clinici e confermata, quando possibile, "
               "con l'analisi del DNA {c}.", ("page", 40, 38)),
]
