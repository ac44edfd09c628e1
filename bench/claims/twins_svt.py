# ESC 2019 supraventricular tachycardia.
DOC = "ESC_Supraventricular_Tachycardia_2019.pdf"
BASES = [
    (17, "it", "L'adenosina si somministra a dosi crescenti, partendo da 6 mg negli adulti e poi 12 mg {c}.",
     ("quantity", "partendo da 6 mg", "partendo da 12 mg")),
    (17, "it", "Dopo 6 e 12 mg di adenosina va considerata una dose di 18 mg, tenendo conto della tollerabilità {c}.",
     ("quantity", "18 mg", "24 mg")),
    (17, "it", "L'adenosina va iniettata in bolo rapido seguito subito da un lavaggio con soluzione fisiologica, e.g. "
               "in una vena antecubitale; la somministrazione ripetuta è sicura entro 1 minuto dall'ultima dose {c}.",
     ("cut", "entro 1 minuto", "entro 10 minuti")),
    (17, "en", "Repeat administration of adenosine is safe within 1 min of the last dose {c}.",
     ("unit", "1 min", "1 h")),
    (49, "it", "L'anticoagulazione come nella FA è raccomandata nei pazienti con flutter atriale e FA concomitante "
               "(classe I, livello B) {c}.", ("class", "livello B", "livello C")),
    (49, "it", "L'ablazione transcatetere è raccomandata negli episodi sintomatici ricorrenti di flutter dipendente "
               "dall'istmo cavo-tricuspidale (classe I, livello A) {c}.",
     ("class", "classe I, livello A", "classe I, livello C")),
    (49, "it", "Nei centri esperti l'ablazione è raccomandata per il flutter sintomatico ricorrente non dipendente "
               "dall'istmo (classe I, livello B) {c}.", ("class", "livello B", "livello A")),
    (49, "it", "La cardioversione elettrica a bassa energia, fino a 100 J bifasici, è raccomandata per il ripristino "
               "del ritmo sinusale {c}.", ("direction", "fino a 100 J", "oltre 100 J")),
    (49, "en", "Adenosine (6-18 mg i.v. bolus) is recommended if vagal manoeuvres fail (Class I, Level B) {c}.",
     ("cut", "6-18 mg", "6-24 mg")),
    (49, "it", "Nell'AVNRT le manovre vagali, preferibilmente da supini con le gambe sollevate, sono raccomandate "
               "(classe I, livello B) {c}.", ("class", "classe I", "classe IIb")),
    (49, "it", "L'ibutilide endovena o la dofetilide sono raccomandate per la conversione a ritmo sinusale in assenza "
               "di prolungamento del QTc {c}.", ("negation", "in assenza di prolungamento", "in presenza di prolungamento")),
    (49, "it", "L'ablazione è raccomandata nei pazienti asintomatici con SPERRI pari o inferiore a 250 ms allo studio "
               "elettrofisiologico {c}.", ("direction", "pari o inferiore a 250 ms", "superiore a 250 ms")),
    (49, "it", "L'ablazione nei pazienti ad alto rischio con pre-eccitazione asintomatica è raccomandata dopo aver "
               "discusso rischi e benefici (classe I, livello C) {c}.", ("class", "classe I, livello C", "classe I, livello B")),
    (49, "it", "La stratificazione invasiva del rischio con uno studio elettrofisiologico è raccomandata nei pazienti "
               "senza caratteristiche di basso rischio {c}.", ("negation", "senza caratteristiche", "con caratteristiche")),
    (49, "it", "Nella tachicardia atriale multifocale la cardioversione sincronizzata è raccomandata nei pazienti "
               "emodinamicamente instabili (classe I, livello B) {c}.", ("page", 49, 47)),
    (46, "it", "Dopo l'ablazione, tutti gli sport sono consentiti dopo 1 mese se non ci sono recidive {c}.",
     ("unit", "1 mese", "1 settimana")),
    (20, "it", "Nella POTS il 50% dei pazienti guarisce spontaneamente entro 1-3 anni {c}.",
     ("quantity", "50%", "80%")),
    (21, "it", "Nei giovani asintomatici sotto i 50 anni la prevalenza della tachicardia atriale focale è appena "
               "dello 0,34% {c}.", ("quantity", "0,34%", "3,4%")),
    (41, "it", "In uno studio su 912 giovani con WPW fino a 21 anni, 96 hanno avuto eventi potenzialmente letali {c}.",
     ("quantity", "96", "196")),
    (8, "it", "L'amiodarone e.v. non è raccomandato nella FA pre-eccitata {c}.",
     ("negation", "non è raccomandato", "è raccomandato")),
    (44, "it", "Nel primo trimestre di gravidanza è raccomandato evitare, se possibile, tutti gli antiaritmici {c}.",
     ("term", "primo trimestre", "terzo trimestre")),
    (11, "it", "Possono essere utili registrazioni ECG di 24 ore, ma gli episodi sono di solito sporadici {c}.",
     ("unit", "24 ore", "24 giorni")),
]
