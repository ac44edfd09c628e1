# Uganda Ministry of Health 2011 TB infection control: durations, thresholds and "or more" said in other words.
DOC = "Uganda_MoH_TB_Infection_Control_Guidelines_2011.pdf"
BASES = [
    (15, "it", "Una ventilazione adeguata richiede una stanza con almeno 12 ricambi d'aria all'ora {c}.",
     ("quantity", "almeno 12 ricambi", "almeno 6 ricambi")),
    (46, "en", "An adequately ventilated room is a room with at least 12 air changes per hour {c}.",
     ("direction", "at least 12", "at most 12")),
    (16, "it", "In Uganda la prevalenza nazionale dell'HIV è del 6,4% {c}.", ("quantity", "6,4%", "4,6%")),
    (16, "it", "Tra i pazienti HIV positivi la prevalenza della TB va dal 50 al 70% {c}.",
     ("quantity", "dal 50 al 70%", "dal 30 al 50%")),
    (23, "it", "Il personale deve individuare subito all'arrivo i pazienti con tosse da 2 settimane o più {c}.",
     ("direction", "da 2 settimane o più", "da meno di 2 settimane")),
    (27, "it", "La conferma della diagnosi di TB non deve richiedere più di 24 ore per l'esame microscopico "
               "dell'espettorato {c}.", ("quantity", "24 ore", "48 ore")),
    (27, "it", "Per la coltura la conferma della diagnosi richiede 2-6 settimane {c}.",
     ("unit", "2-6 settimane", "2-6 giorni")),
    (30, "it", "In una stanza poco ventilata i germi della TB possono restare sospesi nell'aria per 24 ore o più {c}.",
     ("direction", "24 ore o più", "meno di 24 ore")),
    (36, "it", "L'esposizione alla luce solare naturale per 12 ore o più uccide i germi della TB {c}.",
     ("quantity", "12 ore", "2 ore")),
    (37, "it", "I respiratori N95 hanno un'efficienza di filtrazione del 95% per particelle di 0,3 micron {c}.",
     ("quantity", "95%", "99%")),
    (37, "it", "I respiratori usati devono soddisfare o superare lo standard N95 o FFP2 {c}.",
     ("term", "FFP2", "FFP1")),
    (47, "it", "Il respiratore FFP2 ha un'efficienza di filtrazione pari o superiore al 94% contro particelle di "
               "0,4 μm {c}.", ("direction", "pari o superiore al 94%", "inferiore al 94%")),
    (47, "en", "The N95 respirator has a filter efficiency level of 95% or more against particulate aerosols free of "
               "oil {c}.", ("quantity", "95% or more", "90% or more")),
    (44, "it", "Un paziente con TB in trattamento efficace e aderente smette di essere contagioso dopo due settimane "
               "{c}.", ("unit", "due settimane", "due mesi")),
    (44, "it", "Non serve isolare un paziente con TB dopo due settimane di trattamento efficace {c}.",
     ("negation", "Non serve isolare", "Serve isolare")),
    (44, "it", "In famiglia, chi ha tosse da 2 settimane o più va considerato sospetto per TB {c}.",
     ("page", 44, 42)),
    (45, "it", "Il paziente va consigliato di limitare gli spostamenti almeno fino a due settimane di trattamento "
               "efficace {c}.", ("term", "limitare gli spostamenti", "aumentare gli spostamenti")),
    (49, "it", "Nello screening si chiede se il paziente ha febbre persistente da 3 settimane o più {c}.",
     ("quantity", "3 settimane", "1 settimana")),
    (56, "it", "La ventilazione è adeguata se le aperture sono almeno il 20% della superficie, di cui il 50% su due "
               "lati della stanza {c}.", ("quantity", "il 50% su due", "il 30% su due")),
    (12, "it", "Dove il rischio di trasmissione della TB è aumentato vanno usati respiratori antiparticolato {c}.",
     ("term", "respiratori antiparticolato", "mascherine chirurgiche")),
]
