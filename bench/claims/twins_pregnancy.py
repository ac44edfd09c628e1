# ESC 2018 cardiovascular diseases during pregnancy: classes written beside the recommendation "(IIIC)", doses of
# drugs named together, limits written after the number.
DOC = "ESC_CVD_during_Pregnancy_2018.pdf"
BASES = [
    (8, "it", "Nel secondo e terzo trimestre fino alla 36ª settimana gli AVK sono raccomandati nelle donne che "
              "richiedono una dose bassa, cioè warfarin sotto 5 mg/die {c}.", ("dose_of_other_drug", "sotto 5 mg/die", "sotto 3 mg/die")),
    (8, "it", "Per dose bassa di AVK si intende acenocumarolo sotto 2 mg/die {c}.",
     ("dose_of_other_drug", "sotto 2 mg/die", "sotto 5 mg/die")),
    (8, "it", "La gravidanza non è raccomandata nella sindrome di Marfan con aorta oltre 45 mm (classe III, livello "
              "C) {c}.", ("quantity", "45 mm", "55 mm")),
    (8, "en", "Pregnancy is not recommended with a bicuspid aortic valve and an aorta of more than 50 mm (IIIC) {c}.",
     ("negation", "is not recommended", "is recommended")),
    (9, "it", "L'induzione del travaglio va considerata a 40 settimane in tutte le donne con cardiopatia (classe IIa, "
              "livello C) {c}.", ("class", "classe IIa", "classe I")),
    (9, "it", "La gravidanza non è raccomandata nella sindrome di Ehlers-Danlos vascolare {c}.",
     ("negation", "non è raccomandata", "è raccomandata")),
    (9, "it", "L'allattamento non è raccomandato nelle madri che assumono antiaggreganti diversi dall'aspirina a basse "
              "dosi (classe III, livello C) {c}.", ("class", "classe III", "classe IIb")),
    (10, "it", "Volume plasmatico e portata cardiaca raggiungono un massimo del 40-50% sopra il basale a 32 settimane "
               "{c}.", ("quantity", "a 32 settimane", "a 24 settimane")),
    (15, "it", "La vitamina K (5-10 mg e.v.) può richiedere fino a 8-12 ore per correggere l'INR {c}.",
     ("cut", "8-12 ore", "2-4 ore")),
    (15, "it", "Prima dell'intervento va somministrato alla madre un ciclo completo di due dosi di betametasone 12 mg "
               "per via intramuscolare a 12 ore di distanza {c}.", ("drug", "betametasone", "desametasone")),
    (15, "it", "Quando l'età gestazionale è di 28 settimane o più va considerato il parto prima dell'intervento {c}.",
     ("direction", "28 settimane o più", "meno di 28 settimane")),
    (19, "it", "Senza trattamento l'ipertensione polmonare idiopatica porta a morte in una mediana di 2,8 anni {c}.",
     ("quantity", "2,8 anni", "8,2 anni")),
    (19, "it", "La mortalità materna è alta, dal 20 al 50% {c}.", ("quantity", "dal 20 al 50%", "dal 5 al 10%")),
    (22, "it", "La gravidanza non è raccomandata nelle pazienti con ipertensione arteriosa polmonare {c}.",
     ("negation", "non è raccomandata", "è raccomandata")),
    (22, "it", "Le pazienti con saturazione sotto l'85% vanno sconsigliate dalla gravidanza {c}.",
     ("direction", "sotto l'85%", "sopra l'85%")),
    (27, "en", "VKA OACs are contraindicated throughout pregnancy {c}.", ("negation", "are contraindicated", "are indicated")),
    (31, "it", "La commissurotomia mitralica percutanea va considerata in gravidanza con sintomi severi o pressione "
               "sistolica polmonare oltre 50 mmHg nonostante la terapia medica {c}.",
     ("quantity", "50 mmHg", "30 mmHg")),
    (32, "it", "Nelle donne in gravidanza in terapia con AVK è raccomandato il controllo dell'INR settimanale o ogni "
               "2 settimane (classe I, livello C) {c}.", ("unit", "ogni 2 settimane", "ogni 2 mesi")),
    (32, "it", "Le EBPM non sono raccomandate quando non è disponibile il monitoraggio settimanale dell'anti-Xa {c}.",
     ("negation", "non sono raccomandate", "sono raccomandate")),
    (43, "it", "Un rapporto albumina/creatinina con cut-off di 30 mg/mmol identifica una proteinuria significativa {c}.",
     ("quantity", "30 mg/mmol", "300 mg/mmol")),
    (44, "it", "La Task Force considera un'emergenza una PAS di 170 mmHg o più o una PAD di 110 mmHg o più in "
               "gravidanza {c}.", ("quantity", "170 mmHg", "160 mmHg")),
    (44, "it", "ACE-inibitori, sartani e inibitori diretti della renina sono rigorosamente controindicati in "
               "gravidanza {c}.", ("negation", "sono rigorosamente controindicati", "sono indicati")),
    (47, "it", "Il fondaparinux (7,5 mg una volta al giorno nelle donne di peso normale) può essere considerato in "
               "caso di allergia alle EBPM {c}.", ("quantity", "7,5 mg", "2,5 mg")),
    (47, "it", "Nelle donne in EBPM a dose terapeutica il parto va programmato intorno alle 39 settimane {c}.",
     ("quantity", "39 settimane", "36 settimane")),
    (47, "it", "L'INR deve stare tra 2 e 3 con controlli ogni 1-2 settimane {c}.", ("quantity", "tra 2 e 3", "tra 3 e 4")),
    (49, "it", "Il rivaroxaban attraversa la placenta e non è raccomandato in gravidanza {c}.",
     ("drug", "rivaroxaban", "enoxaparina")),
    (49, "it", "Durante la trombolisi si omette il bolo di ENF e si inizia un'infusione a 18 U/kg/h {c}.",
     ("quantity", "18 U/kg/h", "28 U/kg/h")),
]
