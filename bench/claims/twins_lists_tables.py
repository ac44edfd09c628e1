# Answers as models also write them: a list whose citation follows its last item, and table rows whose cells hold
# the class and level ("| IIa | B |").
import twins_dyslipidaemia
import twins_hf2023
import twins_pericardial
import twins_svt
import twins_who_tb

HEADER = "| Raccomandazione | Classe | Livello | Fonte |\n|---|---|---|---|\n"

TUNE_PERICARDIAL = [
    (8, "it", "Terapia della pericardite acuta:\n- aspirina 750-1000 mg ogni 8 ore;\n- ibuprofene 600 mg ogni 8 ore;\n"
              "- colchicina per 3 mesi {c}.", ("list", "aspirina 750-1000 mg", "aspirina 1500-2000 mg")),
    (10, "it", "Riduzione del prednisone:\n- oltre 50 mg: 10 mg/die ogni 1-2 settimane;\n- da 50 a 25 mg: 5-10 mg/die "
               "ogni 1-2 settimane;\n- sotto 15 mg: 1,25-2,5 mg/die ogni 2-6 settimane {c}.",
     ("list", "oltre 50 mg: 10 mg/die", "oltre 50 mg: 20 mg/die")),
    (9, "it", HEADER + "| Colchicina in prima linea nella pericardite acuta, con aspirina o FANS | I | A | {c} |",
     ("table", "| I | A |", "| IIa | B |")),
    (9, "it", HEADER + "| Corticosteroidi non raccomandati in prima linea nella pericardite acuta | III | C | {c} |",
     ("table", "| III | C |", "| IIa | C |")),
    (9, "en", HEADER + "| Serum CRP should be considered to guide the treatment length | IIa | C | {c} |",
     ("table", "| IIa | C |", "| I | A |")),
]
TUNE_CUT = [
    (8, "it", "In ADVOR si somministrava acetazolamide i.v. alla dose di 500 mg una volta al giorno {c}.",
     ("cut", "500 mg", "1000 mg")),
]
TUNE_PERICARDIAL_CUT = [
    (8, "it", "Nella pericardite acuta la colchicina si dà a 0,5 mg b.i.d. nei pazienti di almeno 70 kg {c}.",
     ("cut", "70 kg", "50 kg")),
]
TUNE_WHO_TB = [
    (42, "it", "Dosi giornaliere negli adulti:\n- isoniazide 5 mg/kg, massimo 300 mg;\n- rifampicina 10 mg/kg, massimo "
               "600 mg;\n- pirazinamide 25 mg/kg {c}.", ("list", "isoniazide 5 mg/kg", "isoniazide 10 mg/kg")),
    (42, "it", "| Farmaco | Dose giornaliera | Massimo | Fonte |\n|---|---|---|---|\n"
               "| Rifampicina | 10 mg/kg | 600 mg | {c} |", ("table", "| 600 mg |", "| 900 mg |")),
]
HELD_OUT_SVT = [
    (49, "it", HEADER + "| Ablazione nel flutter dipendente dall'istmo cavo-tricuspidale, sintomatico e ricorrente | I | "
               "A | {c} |", ("table", "| I | A |", "| I | B |")),
    (49, "it", HEADER + "| Adenosina (6-18 mg e.v. in bolo) se le manovre vagali falliscono | I | B | {c} |",
     ("table", "| I | B |", "| IIa | B |")),
    (49, "en", HEADER + "| Invasive risk stratification with an EPS without low-risk characteristics | I | C | {c} |",
     ("table", "| I | C |", "| IIb | C |")),
    (49, "it", "Nell'AVNRT emodinamicamente stabile:\n- manovre vagali con le gambe sollevate;\n- adenosina 6-18 mg e.v. "
               "se falliscono;\n- cardioversione sincronizzata se i farmaci falliscono {c}.",
     ("list", "adenosina 6-18 mg", "adenosina 6-36 mg")),
]
HELD_OUT_DYSLIPIDAEMIA = [
    (23, "it", "Obiettivi di LDL-C:\n- rischio molto alto: sotto 1,4 mmol/L;\n- rischio alto: sotto 1,8 mmol/L;\n"
               "- rischio basso: sotto 3,0 mmol/L {c}.", ("list", "rischio molto alto: sotto 1,4", "rischio molto alto: sotto 2,6")),
    (21, "it", HEADER + "| Misura della Lp(a) almeno una volta nella vita di ogni adulto | IIa | C | {c} |",
     ("table", "| IIa | C |", "| I | C |")),
    (21, "it", HEADER + "| Analisi dei trigliceridi nel profilo lipidico di routine | I | C | {c} |",
     ("table", "| I | C |", "| IIa | B |")),
    (23, "it", "Obiettivi secondari di ApoB:\n- rischio molto alto: sotto 65 mg/dL;\n- rischio alto: sotto 80 mg/dL;\n"
               "- rischio moderato: sotto 100 mg/dL {c}.", ("list", "sotto 65 mg/dL", "sotto 85 mg/dL")),
]

SETS = [
    ("tune", twins_pericardial.DOC, TUNE_PERICARDIAL),
    ("tune", twins_who_tb.DOC, TUNE_WHO_TB),
    ("tune", twins_hf2023.DOC, TUNE_CUT),
    ("tune", twins_pericardial.DOC, TUNE_PERICARDIAL_CUT),
    ("held_out", twins_svt.DOC, HELD_OUT_SVT),
    ("held_out", twins_dyslipidaemia.DOC, HELD_OUT_DYSLIPIDAEMIA),
]
