# WHO 2010 treatment of tuberculosis, fourth edition: a GRADE guideline with dose tables.
DOC = "WHO_Treatment_of_Tuberculosis_4th_ed_2010.pdf"
BASES = [
    (14, "it", "I nuovi pazienti con TB polmonare devono ricevere un regime con 6 mesi di rifampicina, 2HRZE/4HR "
               "(raccomandazione forte, qualità delle prove alta) {c}.", ("grade", "raccomandazione forte", "raccomandazione condizionata")),
    (14, "en", "New patients with pulmonary TB should receive a regimen containing 6 months of rifampicin "
               "(Strong/High grade of evidence) {c}.", ("unit", "6 months", "6 weeks")),
    (14, "it", "Il regime 2HRZE/6HE va abbandonato progressivamente (raccomandazione forte, prove di qualità alta) "
               "{c}.", ("grade", "qualità alta", "qualità bassa")),
    (14, "it", "Dove possibile, la frequenza ottimale di somministrazione nei nuovi pazienti è giornaliera per tutto "
               "il trattamento (raccomandazione forte) {c}.", ("page", 14, 12)),
    (15, "it", "I nuovi pazienti con TB non devono ricevere la somministrazione due volte a settimana per tutto il "
               "trattamento, se non nell'ambito di una ricerca formale {c}.", ("negation", "non devono ricevere", "devono ricevere")),
    (15, "en", "Twice weekly dosing is not recommended on operational grounds {c}.",
     ("negation", "is not recommended", "is recommended")),
    (16, "it", "Dove la resistenza all'isoniazide è alta, i nuovi pazienti possono ricevere HRE nella fase di "
               "continuazione (raccomandazione debole, prove insufficienti) {c}.", ("grade", "raccomandazione debole", "raccomandazione forte")),
    (16, "it", "I pazienti con TB e HIV devono ricevere il trattamento giornaliero almeno durante la fase intensiva "
               "(raccomandazione forte, qualità alta) {c}.", ("negation", "devono ricevere", "non devono ricevere")),
    (17, "it", "I pazienti con TB che vivono con l'HIV devono ricevere una durata di trattamento almeno pari a quella "
               "dei pazienti HIV-negativi (raccomandazione forte) {c}.", ("grade", "raccomandazione forte", "raccomandazione condizionata")),
    (42, "it", "L'isoniazide si dà a 5 mg/kg al giorno, fino a un massimo di 300 mg {c}.",
     ("quantity", "massimo di 300 mg", "massimo di 600 mg")),
    (42, "it", "Tre volte a settimana l'isoniazide si dà a 10 mg/kg, con un massimo di 900 mg {c}.",
     ("dose_of_other_drug", "isoniazide si dà a 10 mg/kg", "isoniazide si dà a 25 mg/kg")),
    (42, "it", "La rifampicina si dà a 10 mg/kg (8-12 mg/kg) al giorno, al massimo 600 mg {c}.",
     ("quantity", "al massimo 600 mg", "al massimo 900 mg")),
    (42, "en", "Pyrazinamide is given at 25 mg/kg daily and 35 mg/kg three times per week {c}.",
     ("quantity", "35 mg/kg", "45 mg/kg")),
    (42, "it", "L'etambutolo si dà a 15 mg/kg al giorno {c}.", ("dose_of_other_drug", "15 mg/kg", "25 mg/kg")),
    (42, "it", "La streptomicina si dà a 15 mg/kg al giorno, al massimo 1000 mg {c}.",
     ("drug", "streptomicina", "rifampicina")),
    (42, "it", "I pazienti oltre i 60 anni possono non tollerare più di 500-750 mg al giorno di streptomicina {c}.",
     ("direction", "oltre i 60 anni", "sotto i 60 anni")),
    (42, "it", "I pazienti di peso inferiore a 50 kg possono non tollerare dosi oltre 500-750 mg al giorno {c}.",
     ("quantity", "50 kg", "70 kg")),
    (25, "it", "Questa edizione raccomanda etambutolo 15 mg/kg e pirazinamide 25 mg/kg tre volte a settimana {c}.", ("dose_of_other_drug", "pirazinamide 25 mg/kg", "pirazinamide 15 mg/kg")),
    (25, "it", "Nell'insufficienza renale la streptomicina è sconsigliata; se usata, va data a 15 mg/kg due o tre "
               "volte a settimana {c}.", ("negation", "è sconsigliata", "è consigliata")),
    (67, "it", "La fase intensiva finisce a 2 mesi nei nuovi pazienti e a 3 mesi nei pazienti già trattati con il "
               "regime di 8 mesi {c}.", ("quantity", "a 2 mesi nei nuovi", "a 4 mesi nei nuovi")),
    (71, "it", "Questi pazienti devono ricevere una profilassi con piridossina 10 mg/die insieme ai farmaci "
               "antitubercolari {c}.", ("quantity", "10 mg/die", "50 mg/die")),
    (71, "it", "Coltura e antibiogramma vanno eseguiti al rientro dei pazienti che hanno interrotto il trattamento "
               "per almeno 2 mesi consecutivi {c}.", ("direction", "almeno 2 mesi", "meno di 2 mesi")),
    (74, "it", "Se la rifampicina è coinvolta, un regime suggerito è di 2 mesi di isoniazide, etambutolo e "
               "streptomicina seguiti da 10 mesi di isoniazide ed etambutolo {c}.",
     ("list", "seguiti da 10 mesi", "seguiti da 4 mesi")),
    (74, "it", "Nell'epatopatia grave il regime non epatotossico con streptomicina, etambutolo e un fluorochinolone "
               "va proseguito per 18-24 mesi in tutto {c}.", ("quantity", "18-24 mesi", "9-12 mesi")),
    (82, "it", "L'efavirenz non va usato nelle donne in età fertile senza una contraccezione adeguata {c}.",
     ("negation", "non va usato", "va usato")),
    (82, "it", "Il trattamento della TB va iniziato per primo e l'ART entro le prime 8 settimane {c}.",
     ("unit", "8 settimane", "8 mesi")),
    (82, "en", "With an ART regimen containing a boosted protease inhibitor, a rifabutin-based TB treatment is "
               "recommended {c}.", ("drug", "rifabutin", "rifampicin")),
    (120, "it", "Negli adulti la pirazinamide si dà a 25 mg/kg (20-30 mg/kg) al giorno {c}.",
     ("quantity", "20-30 mg/kg", "30-40 mg/kg")),
]
