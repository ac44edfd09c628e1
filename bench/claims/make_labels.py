#!/usr/bin/env python3
"""Writes labels.json: answer fragments over the pages of public guidelines, each labelled by hand.

Each base fragment below states what its cited page says (supported). Each of its variants seeds
one change that the page does not support: a number, a unit, a recommendation class, a drug, the
page, a negation or the direction of a comparison. The variants are written out here by hand, so
that every label is a reading of the page, not a rule.

    bench/claims/make_labels.py > bench/claims/labels.json
"""
import json

DOC = "ESC PE 2019.pdf"
WHO = "WHO EMRO Hypertension 2005.pdf"

# (page, language, text with {c} where the citation stands, [(change, from, to) ...]);
# a change "page" gives the page cited instead.
BASES = [
    (7, "it", "Dopo i primi 6 mesi di trattamento va considerata una dose ridotta di apixaban o rivaroxaban per "
              "l'anticoagulazione estesa {c}.",
     [("dose", "6 mesi", "12 mesi"), ("unit", "6 mesi", "6 settimane"), ("drug", "apixaban", "dabigatran"),
      ("page", 7, 6)]),
    (8, "it", "Una dose ridotta di apixaban o rivaroxaban dopo i primi 6 mesi va considerata (classe IIa) {c}.",
     [("class", "classe IIa", "classe III"), ("drug", "rivaroxaban", "enoxaparina"), ("dose", "6 mesi", "3 mesi")]),
    (8, "en", "Edoxaban or rivaroxaban should be considered as an alternative to LMWH in cancer, except "
              "gastrointestinal cancer (Class IIa) {c}.",
     [("class", "Class IIa", "Class IIb"), ("drug", "Edoxaban", "Dalteparin"), ("page", 8, 9)]),
    (24, "it", "Il warfarin può essere iniziato alla dose di 10 mg nei pazienti più giovani (età < 60 anni) {c}.",
     [("dose", "10 mg", "20 mg"), ("unit", "10 mg", "10 µg"), ("drug", "warfarin", "enoxaparina"),
      ("direction", "< 60 anni", "> 60 anni"), ("page", 24, 25)]),
    (24, "it", "Nei pazienti anziani il warfarin si inizia a una dose ≤ 5 mg {c}.",
     [("dose", "≤ 5 mg", "≤ 7,5 mg"), ("direction", "≤ 5 mg", "≥ 5 mg"), ("page", 24, 23)]),
    (24, "en", "Warfarin may be started at a dose of 10 mg in younger patients aged < 60 years {c}.",
     [("dose", "10 mg", "15 mg"), ("drug", "Warfarin", "Enoxaparin"), ("direction", "< 60 years", "> 60 years")]),
    (24, "it", "Con i VKA, l'anticoagulazione con fondaparinux va proseguita per almeno 5 giorni e finché l'INR è "
               "nel range per 2 giorni consecutivi {c}.",
     [("dose", "almeno 5 giorni", "almeno 10 giorni"), ("unit", "almeno 5 giorni", "almeno 5 settimane"),
      ("direction", "almeno 5 giorni", "al massimo 5 giorni")]),
    (24, "it", "Per la trombolisi si preferisce l'rtPA accelerato: 100 mg in 2 ore {c}.",
     [("dose", "100 mg", "50 mg"), ("unit", "2 ore", "2 giorni"), ("page", 24, 23)]),
    (25, "it", "L'rtPA si può dare anche a 0,6 mg/kg in 15 minuti, con una dose massima di 50 mg {c}.",
     [("dose", "0,6 mg/kg", "0,9 mg/kg"), ("unit", "0,6 mg/kg", "0,6 mg"), ("page", 25, 26)]),
    (25, "it", "La streptochinasi si somministra con un carico di 250.000 UI in 30 minuti {c}.",
     [("dose", "250.000 UI", "500.000 UI"), ("unit", "30 minuti", "30 ore"), ("drug", "streptochinasi", "reteplasi"),
      ("page", 25, 24)]),
    (25, "it", "L'urochinasi prevede un carico di 4400 UI/kg in 10 minuti {c}.",
     [("dose", "4400 UI/kg", "2200 UI/kg"), ("unit", "4400 UI/kg", "4400 UI"), ("page", 25, 26)]),
    (23, "it", "Una strategia con solo anticoagulanti orali usa dosi più alte di apixaban per 7 giorni o di "
               "rivaroxaban per 3 settimane {c}.",
     [("dose", "7 giorni", "14 giorni"), ("unit", "3 settimane", "3 mesi"), ("drug", "apixaban", "warfarin")]),
    (27, "it", "L'edoxaban va somministrato a 30 mg una volta al giorno nei pazienti con CrCl 15-50 mL/min {c}.",
     [("dose", "30 mg", "45 mg"), ("drug", "edoxaban", "enoxaparina"), ("unit", "30 mg", "30 µg"),
      ("page", 27, 28)]),
    (27, "it", "L'edoxaban non è raccomandato nei pazienti con CrCl < 15 mL/min {c}.",
     [("negation", "non è raccomandato", "è raccomandato"), ("direction", "< 15 mL/min", "> 15 mL/min")]),
    (27, "it", "Il dabigatran non è raccomandato con CrCl < 30 mL/min {c}.",
     [("negation", "non è raccomandato", "è raccomandato"), ("dose", "< 30 mL/min", "< 45 mL/min"),
      ("direction", "< 30 mL/min", "> 30 mL/min")]),
    (27, "en", "Dabigatran is not recommended in patients with CrCl < 30 mL/min {c}.",
     [("negation", "is not recommended", "is recommended"), ("dose", "< 30 mL/min", "< 60 mL/min")]),
    (27, "it", "Rivaroxaban e apixaban vanno usati con cautela con CrCl 15-29 mL/min {c}.",
     [("dose", "15-29 mL/min", "30-49 mL/min"), ("drug", "apixaban", "dalteparina")]),
    (27, "it", "Se l'anticoagulazione è iniziata per via parenterale, LMWH o fondaparinux sono raccomandati "
               "rispetto all'UFH (classe I, livello A) {c}.",
     [("class", "classe I, livello A", "classe IIb, livello A"), ("page", 27, 26)]),
    (27, "en", "Routine use of IVC filters is not recommended (Class III, Level A) {c}.",
     [("negation", "is not recommended", "is recommended"), ("class", "Class III", "Class I")]),
    (27, "en", "Rescue thrombolytic therapy is recommended for patients with haemodynamic deterioration on "
               "anticoagulation treatment (Class I, Level B) {c}.",
     [("class", "Class I, Level B", "Class IIb, Level B"), ("negation", "is recommended", "is not recommended")]),
    (27, "it", "La terapia trombolitica di salvataggio è raccomandata nei pazienti con deterioramento emodinamico "
               "(classe I, livello B) {c}.", []),
    (32, "it", "Tutti i pazienti con EP devono ricevere almeno 3 mesi di terapia anticoagulante {c}.",
     [("dose", "almeno 3 mesi", "almeno 9 mesi"), ("unit", "almeno 3 mesi", "almeno 3 settimane"),
      ("direction", "almeno 3 mesi", "al massimo 3 mesi"), ("page", 32, 31)]),
    (32, "en", "All patients with PE should receive at least 3 months of anticoagulant treatment {c}.",
     [("dose", "3 months", "9 months"), ("direction", "at least 3 months", "up to 3 months")]),
    (34, "it", "Il rivaroxaban 20 mg una volta al giorno ha ridotto le recidive di TEV dell'80% {c}.",
     [("dose", "80%", "50%"), ("unit", "20 mg", "20 µg"), ("direction", "ha ridotto", "ha aumentato"),
      ("page", 34, 33)]),
    (34, "it", "Il rivaroxaban a 20 o 10 mg è stato confrontato con l'aspirina 100 mg in 3365 pazienti {c}.",
     [("dose", "aspirina 100 mg", "aspirina 75 mg"), ("drug", "aspirina", "clopidogrel")]),
    (34, "it", "Entrambe le dosi di rivaroxaban hanno ridotto le recidive di TEV del 70% rispetto all'aspirina {c}.",
     [("dose", "70%", "40%"), ("direction", "hanno ridotto", "hanno aumentato"), ("drug", "rivaroxaban", "edoxaban")]),
    (34, "en", "Both doses of rivaroxaban reduced symptomatic recurrent VTE by 70% compared with aspirin {c}.",
     [("dose", "70%", "30%"), ("direction", "reduced", "increased")]),
    (34, "it", "Nello studio di estensione l'apixaban è stato dato a 2,5 o 5 mg due volte al giorno contro "
               "placebo {c}.",
     [("dose", "2,5 o 5 mg", "1,25 o 2,5 mg"), ("unit", "5 mg", "5 g"), ("page", 34, 33)]),
    (34, "it", "Con il rivaroxaban 20 mg il sanguinamento maggiore o CRNM era del 6,0% contro l'1,2% con "
               "placebo {c}.",
     [("dose", "6,0%", "16,0%"), ("drug", "rivaroxaban", "apixaban")]),
    (36, "it", "L'edoxaban si dà a 60 mg una volta al giorno, ridotti a 30 mg nell'insufficienza renale "
               "moderata {c}.",
     [("dose", "60 mg", "90 mg"), ("unit", "60 mg", "60 µg"), ("page", 36, 37)]),
    (36, "it", "Il sanguinamento maggiore si è verificato nel 6,9% dei pazienti con edoxaban e nel 4,0% con "
               "dalteparina {c}.",
     [("dose", "6,9%", "9,6%"), ("drug", "dalteparina", "enoxaparina"), ("page", 36, 35)]),
    (36, "en", "Major bleeding occurred in 6.9% of patients on edoxaban and 4.0% on dalteparin {c}.",
     [("dose", "6.9%", "2.9%"), ("drug", "edoxaban", "apixaban")]),
    (36, "it", "Il tasso cumulativo a 6 mesi di sanguinamento maggiore era 6% con rivaroxaban e 4% con "
               "dalteparina {c}.",
     [("dose", "6% con", "16% con"), ("drug", "rivaroxaban", "tinzaparina")]),
    (36, "it", "L'edoxaban è risultato non inferiore alla dalteparina su recidive o sanguinamenti a 12 mesi {c}.",
     [("dose", "12 mesi", "24 mesi"), ("unit", "12 mesi", "12 settimane")]),
    (39, "it", "Prima di un'anestesia neuroassiale devono essere trascorse almeno 24 ore dall'ultima dose "
               "terapeutica di LMWH {c}.",
     [("dose", "almeno 24 ore", "almeno 12 ore"), ("direction", "almeno 24 ore", "al massimo 24 ore"),
      ("page", 39, 38)]),
    (39, "it", "Nelle situazioni ad alto rischio si raccomanda di passare da LMWH a UFH almeno 36 ore prima del "
               "parto {c}.",
     [("dose", "36 ore", "72 ore"), ("unit", "36 ore", "36 giorni")]),
    (39, "it", "L'infusione di UFH va sospesa 4-6 ore prima del parto {c}.",
     [("dose", "4-6 ore", "10-12 ore"), ("unit", "4-6 ore", "4-6 giorni")]),
    (39, "it", "La terapia anticoagulante va proseguita per almeno 6 settimane dopo il parto, con una durata "
               "minima complessiva di 3 mesi {c}.",
     [("dose", "6 settimane", "2 settimane"), ("unit", "3 mesi", "3 settimane"), ("page", 39, 40)]),
    (39, "en", "Anticoagulant treatment should be administered for at least 6 weeks after delivery, with a minimum "
               "overall duration of 3 months {c}.",
     [("dose", "6 weeks", "4 weeks"), ("direction", "at least 6 weeks", "up to 6 weeks")]),
    (41, "it", "Dopo una EP l'incidenza cumulativa di CTEPH a 2 anni era dello 0,79% {c}.",
     [("dose", "0,79%", "7,9%"), ("page", 41, 40)]),
    (41, "it", "Una PAP > 30 mmHg era associata a una sopravvivenza peggiore {c}.",
     [("dose", "30 mmHg", "50 mmHg"), ("direction", "> 30 mmHg", "< 30 mmHg"), ("unit", "30 mmHg", "30%")]),
    (42, "it", "La diagnosi di CTEPH richiede una PAP media ≥ 25 mmHg con una pressione di incuneamento "
               "≤ 15 mmHg {c}.",
     [("dose", "≥ 25 mmHg", "≥ 20 mmHg"), ("direction", "≥ 25 mmHg", "≤ 25 mmHg"), ("page", 42, 43)]),
    (42, "it", "L'età mediana alla diagnosi di CTEPH è di 63 anni {c}.",
     [("dose", "63 anni", "53 anni"), ("page", 42, 41)]),
    (42, "it", "Nei centri esperti il tempo mediano tra l'esordio dei sintomi e la diagnosi di CTEPH è di "
               "14 mesi {c}.",
     [("dose", "14 mesi", "4 mesi"), ("unit", "14 mesi", "14 settimane")]),
    (42, "en", "The diagnosis of CTEPH is based on findings obtained after at least 3 months of effective "
               "anticoagulation {c}.",
     [("dose", "3 months", "6 months"), ("unit", "3 months", "3 weeks"), ("direction", "at least", "up to")]),
    (22, "it", "L'uso della noradrenalina va limitato ai pazienti in shock cardiogeno {c}.",
     [("drug", "noradrenalina", "dopamina")]),
    (24, "it", "Tenecteplase, reteplase e desmoteplase sono stati studiati come trombolitici {c}.",
     [("drug", "Tenecteplase", "Abciximab")]),
    (36, "it", "Nei pazienti con cancro l'edoxaban è stato confrontato con la dalteparina {c}.", []),
    (8, "it", "I NOAC non sono raccomandati in gravidanza o allattamento {c}.", []),
    (39, "it", "La LMWH è il trattamento di scelta dell'EP in gravidanza {c}.", []),
]

# The same over a second guideline, whose tables (drug lists, dose columns) come out of the PDF
# apart from the rows they belong to.
WHO_BASES = [
    (33, "it", "Nel test al captopril, dopo 30 minuti da seduti si somministrano 50 mg di captopril per via orale {c}.",
     [("dose", "50 mg", "25 mg"), ("drug", "50 mg di captopril", "50 mg di enalapril"),
      ("unit", "30 minuti", "30 ore")]),
    (33, "it", "Il test è positivo con un'attività reninica stimolata ≥ 12 ng/mL per ora {c}.",
     [("dose", "≥ 12", "≥ 15"), ("direction", "≥ 12", "≤ 12"), ("page", 33, 32)]),
    (36, "it", "L'aldosteronismo primario è dovuto a un adenoma che produce aldosterone nel 70-80% dei casi {c}.",
     [("dose", "70-80%", "50-60%"), ("page", 36, 35)]),
    (37, "it", "Nell'iperplasia surrenalica si associa un diuretico, per esempio furosemide 80-160 mg/die, a "
               "spironolattone 100-200 mg/die {c}.",
     [("dose", "100-200 mg/die", "25-50 mg/die"), ("drug", "spironolattone", "eplerenone"),
      ("unit", "80-160 mg/die", "80-160 µg/die")]),
    (37, "en", "Medical therapy normalizes the blood pressure within 2–4 weeks {c}.",
     [("dose", "2–4 weeks", "6–8 weeks"), ("unit", "2–4 weeks", "2–4 months")]),
    (37, "it", "Prima della surrenectomia serve un trattamento farmacologico per almeno 8-10 settimane {c}.",
     [("dose", "8-10 settimane", "2-3 settimane"), ("direction", "almeno 8-10", "al massimo 8-10"),
      ("unit", "8-10 settimane", "8-10 giorni")]),
    (38, "it", "Nel test a basse dosi il desametasone si somministra a 0,5 mg per via orale ogni 6 ore per 48 ore {c}.",
     [("dose", "0,5 mg", "2 mg"), ("unit", "48 ore", "48 giorni"), ("page", 38, 39)]),
    (39, "it", "Nel test di soppressione si danno 0,3 mg di clonidina per via orale {c}.",
     [("dose", "0,3 mg", "0,1 mg"), ("drug", "clonidina", "moxonidina"), ("page", 39, 40)]),
    (39, "en", "The normal response is a suppression of plasma catecholamines by at least 50% from baseline {c}.",
     [("dose", "50%", "30%"), ("direction", "at least 50%", "up to 50%")]),
    (39, "en", "The glucagon test uses an intravenous injection of 2 mg glucagon, with levels obtained 3 minutes "
               "later {c}.",
     [("dose", "2 mg", "1 mg"), ("unit", "3 minutes", "3 hours")]),
    (50, "it", "Ridurre il sodio a non più di 2,4 g al giorno abbassa la sistolica di 2-8 mmHg {c}.",
     [("dose", "2,4 g", "4,8 g"), ("unit", "2,4 g", "2,4 mg"), ("direction", "non più di 2,4 g", "almeno 2,4 g"),
      ("page", 50, 51)]),
    (50, "it", "L'attività aerobica regolare di almeno 30 minuti al giorno riduce la sistolica di 4-9 mmHg {c}.",
     [("dose", "4-9 mmHg", "10-15 mmHg"), ("direction", "almeno 30 minuti", "al massimo 30 minuti"),
      ("unit", "30 minuti", "30 ore")]),
    (50, "en", "Blood pressure is lowered by 1.6/1.1 mmHg for every kilogram of weight loss {c}.",
     [("dose", "1.6/1.1 mmHg", "5/3 mmHg"), ("direction", "is lowered", "is increased")]),
    (53, "it", "Nel diabete l'obiettivo pressorio è < 130/80 mmHg {c}.",
     [("dose", "130/80", "140/90"), ("direction", "< 130/80", "> 130/80"), ("page", 53, 54)]),
    (53, "it", "Con GFR < 30 ml/min servono dosi maggiori di diuretici dell'ansa {c}.",
     [("dose", "< 30 ml/min", "< 60 ml/min"), ("direction", "< 30 ml/min", "> 30 ml/min")]),
    (53, "en", "In recent ischaemic stroke with systolic pressure > 220 mmHg, a cautious reduction of blood pressure "
               "by about 10%–15% is suggested {c}.",
     [("dose", "10%–15%", "25%–30%"), ("direction", "> 220 mmHg", "< 220 mmHg")]),
    (56, "it", "Le dosi giornaliere di idroclorotiazide sono scese da 200 mg a 6,25-12,8 mg {c}.",
     [("dose", "200 mg", "100 mg"), ("drug", "idroclorotiazide", "clortalidone")]),
    (56, "en", "The full antihypertensive effect of low thiazide doses may not become evident until after "
               "4 weeks {c}.",
     [("dose", "4 weeks", "8 weeks"), ("unit", "4 weeks", "4 days")]),
    (56, "it", "L'idroclorotiazide una volta al giorno riduce la pressione per più di 24 ore {c}.",
     [("direction", "più di 24 ore", "meno di 24 ore"), ("dose", "24 ore", "12 ore"),
      ("drug", "L'idroclorotiazide", "La furosemide")]),
    (58, "it", "Per evitare la sindrome da sospensione, la dose del beta-bloccante va dimezzata ogni 2-3 giorni {c}.",
     [("dose", "2-3 giorni", "7-10 giorni"), ("unit", "2-3 giorni", "2-3 settimane")]),
    (58, "en", "β-blockers decrease the cardiac output acutely by 15%–20% {c}.",
     [("dose", "15%–20%", "30%–40%"), ("direction", "decrease", "increase")]),
    (69, "it", "Il labetalol è sempre più preferito alla metildopa per i minori effetti collaterali {c}.",
     [("drug", "Il labetalol", "L'atenololo")]),
    (69, "it", "Il trattamento va ripreso quando la pressione raggiunge 160 mmHg di sistolica o 100 mmHg di "
               "diastolica {c}.",
     [("dose", "160 mmHg", "140 mmHg"), ("page", 69, 70)]),
    (69, "it", "Nella pre-eclampsia con parto imminente (entro 48 ore) l'idralazina endovenosa è la prima scelta {c}.",
     [("dose", "48 ore", "24 ore"), ("drug", "l'idralazina", "la nicardipina"), ("page", 69, 68)]),
    (72, "it", "La nifedipina sublinguale non deve essere usata nell'ipertensione acuta {c}.",
     [("negation", "non deve essere usata", "deve essere usata"), ("drug", "La nifedipina", "L'amlodipina")]),
    (72, "it", "Durante l'intervento un aumento acuto della pressione > 20% è considerato un'emergenza {c}.",
     [("dose", "20%", "10%"), ("direction", "> 20%", "< 20%")]),
    (77, "it", "Il nitroprussiato si infonde a 0,25-10 µg/kg/min {c}.",
     [("dose", "0,25-10", "0,5-20"), ("unit", "µg/kg/min", "mg/kg/min")]),
    (77, "it", "La nicardipina si somministra a 5-15 mg/h per via endovenosa {c}.",
     [("dose", "5-15 mg/h", "1-5 mg/h"), ("drug", "La nicardipina", "La nifedipina"), ("unit", "mg/h", "mg/min"),
      ("page", 77, 78)]),
    (77, "it", "Il labetalolo si dà a 20-80 mg in bolo endovenoso ogni 10 minuti, poi 2 mg/min in infusione {c}.",
     [("dose", "20-80 mg", "40-160 mg"), ("unit", "2 mg/min", "2 mg/h"), ("drug", "labetalolo", "esmololo")]),
    (77, "en", "Enalapril is given at 1.25–5 mg every 6 hours {c}.",
     [("dose", "1.25–5 mg", "10–20 mg"), ("unit", "6 hours", "6 days"), ("drug", "Enalapril", "Captopril")]),
    (77, "it", "Nelle crisi renali la pressione va ridotta di circa il 10% nella prima ora e di un ulteriore 10-15% "
               "nelle 1-3 ore successive {c}.",
     [("dose", "1-3 ore", "4-6 ore"), ("direction", "ridotta", "aumentata")]),
    (77, "it", "Nelle crisi renali il fenoldopam è preferito alla nicardipina o al nitroprussiato {c}.",
     [("drug", "nicardipina", "clevidipina")]),
    (64, "it", "L'amlodipina si usa a 2,5-10 mg/die in una somministrazione {c}.",
     [("dose", "2,5-10 mg/die", "20-40 mg/die")]),
    (97, "it", "Nell'elenco OMS dei farmaci essenziali l'atenololo è in compresse da 50 mg e 100 mg {c}.",
     [("dose", "50 mg e 100 mg", "25 mg e 50 mg")]),
    (97, "it", "Il nitroprussiato di sodio è in polvere per infusione da 50 mg in fiala {c}.",
     [("dose", "50 mg", "500 mg")]),
    (97, "it", "L'idralazina non è raccomandata nel trattamento dell'ipertensione essenziale {c}.",
     [("negation", "non è raccomandata", "è raccomandata")]),
]


def cite(document, page):
    return f"[{document}, Pag. {page}]"


def fragments():
    out = []
    for document, prefix, bases in ((DOC, "", BASES), (WHO, "W", WHO_BASES)):
        for number, (page, language, text, variants) in enumerate(bases, start=1):
            base = text.replace("{c}", cite(document, page))
            name = f"{prefix}{number:02d}"
            out.append({"id": name, "document": document, "language": language, "text": base, "cited_page": page,
                        "label": "supported", "change": "none"})
            for change, old, new in variants:
                if change == "page":
                    changed = text.replace("{c}", cite(document, new))
                else:
                    assert old in base, (name, old)
                    changed = base.replace(old, new, 1)
                out.append({"id": f"{name}-{change}", "document": document, "language": language, "text": changed,
                            "cited_page": new if change == "page" else page, "label": "unsupported",
                            "change": change})
    return out


if __name__ == "__main__":
    print(json.dumps({"documents": [DOC, WHO], "fragments": fragments()}, ensure_ascii=False, indent=1))
