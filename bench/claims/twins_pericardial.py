# ESC 2015 pericardial diseases: the Italian and English restatements of its pages, each with its twin.
DOC = "ESC_Pericardial_Diseases_2015.pdf"
BASES = [
    (9, "it", "L'aspirina o i FANS sono raccomandati come terapia di prima linea della pericardite acuta, con "
              "gastroprotezione (classe I, livello A) {c}.", ("class", "classe I, livello A", "classe IIa, livello A")),
    (9, "it", "La colchicina è raccomandata come terapia di prima linea della pericardite acuta in aggiunta "
              "all'aspirina o ai FANS (classe I, livello A) {c}.", ("class", "livello A", "livello C")),
    (9, "it", "I corticosteroidi non sono raccomandati come terapia di prima linea della pericardite acuta "
              "(classe III, livello C) {c}.", ("negation", "non sono raccomandati", "sono raccomandati")),
    (9, "en", "Corticosteroids are not recommended as first-line therapy for acute pericarditis (Class III, "
              "Level C) {c}.", ("class", "Class III", "Class IIa")),
    (9, "it", "Negli atleti la restrizione dell'attività fisica va considerata fino alla risoluzione dei sintomi e "
              "comunque per almeno 3 mesi {c}.", ("direction", "almeno 3 mesi", "al massimo 3 mesi")),
    (9, "it", "La dose di CRP sierica va considerata per guidare la durata del trattamento (classe IIa, "
              "livello C) {c}.", ("class", "classe IIa, livello C", "classe I, livello C")),
    (9, "it", "Il tasso di recidiva dopo un primo episodio di pericardite va dal 15 al 30% {c}.",
     ("quantity", "dal 15 al 30%", "dal 25 al 40%")),
    (9, "it", "Senza colchicina, dopo una prima recidiva, il tasso di recidiva può arrivare fino al 50% {c}.",
     ("direction", "fino al 50%", "oltre il 50%")),
    (8, "it", "Nella pericardite acuta l'aspirina si somministra a 750-1000 mg ogni 8 ore per 1-2 settimane {c}.",
     ("quantity", "750-1000 mg", "500-750 mg")),
    (8, "it", "L'ibuprofene si dà a 600 mg ogni 8 ore, riducendo poi di 200-400 mg ogni 1-2 settimane {c}.",
     ("dose_of_other_drug", "600 mg ogni 8 ore", "750 mg ogni 8 ore")),
    (8, "it", "Nella pericardite acuta la colchicina si dà per 3 mesi {c}.", ("unit", "3 mesi", "3 settimane")),
    (8, "en", "For acute pericarditis, colchicine is given as 0.5 mg once in patients under 70 kg {c}.",
     ("direction", "under 70 kg", "over 70 kg")),
    (8, "it", "Nella pericardite acuta il prednisone a basse dosi va usato a 0,2-0,5 mg/kg/die anziché a dosi alte "
              "{c}.", ("quantity", "0,2-0,5 mg/kg", "1,0-1,5 mg/kg")),
    (10, "it", "Nella pericardite recidivante la colchicina va proseguita per almeno 6 mesi {c}.",
     ("quantity", "almeno 6 mesi", "almeno 12 mesi")),
    (10, "it", "Nella pericardite recidivante l'indometacina si dà a 25-50 mg ogni 8 ore {c}.",
     ("drug", "indometacina", "naprossene")),
    (10, "it", "La soglia critica per le recidive è una dose di prednisone di 10-15 mg/die {c}.",
     ("quantity", "10-15 mg/die", "20-25 mg/die")),
    (10, "it", "Con dosi di prednisone oltre 50 mg si riduce di 10 mg/die ogni 1-2 settimane {c}.",
     ("quantity", "10 mg/die ogni", "5 mg/die ogni")),
    (10, "it", "A chi assume glucocorticoidi vanno offerti calcio 1.200-1.500 mg/die e vitamina D 800-1000 UI/die "
               "{c}.", ("unit", "800-1000 UI/die", "800-1000 mg/die")),
    (10, "en", "Prednisone 25 mg is equivalent to methylprednisolone 20 mg {c}.",
     ("dose_of_other_drug", "methylprednisolone 20 mg", "methylprednisolone 25 mg")),
    (10, "it", "Nella pericardite recidivante l'aspirina si dà a 500-1000 mg ogni 6-8 ore {c}.",
     ("page", 10, 12)),
    (27, "it", "Dove la tubercolosi non è endemica, una biopsia diagnostica è raccomandata nei pazienti con più di "
               "3 settimane di malattia senza diagnosi eziologica {c}.", ("direction", "più di 3 settimane", "meno di 3 settimane")),
    (27, "it", "Un trattamento di 9 mesi o più non dà risultati migliori {c}.", ("negation", "non dà", "dà")),
    (31, "it", "Un versamento pericardico post-infarto di spessore superiore a 10 mm va indagato per una possibile "
               "rottura subacuta {c}.", ("quantity", "10 mm", "5 mm")),
    (35, "it", "Per le cisti da echinococco è stato proposto il pretrattamento con albendazolo a 800 mg/die per "
               "4 settimane {c}.", ("unit", "4 settimane", "4 mesi")),
    (36, "it", "La colchicina è considerata controindicata in gravidanza e durante l'allattamento {c}.",
     ("negation", "è considerata controindicata", "è considerata indicata")),
    (36, "en", "Ibuprofen, indomethacin, naproxen and prednisone may be considered in women who are breastfeeding "
               "{c}.", ("drug", "naproxen", "colchicine")),
    (16, "it", "Nei versamenti idiopatici moderati il controllo ecocardiografico può essere fatto ogni 6 mesi {c}.",
     ("quantity", "ogni 6 mesi", "ogni 12 mesi")),
    (16, "it", "Nei versamenti severi il controllo ecocardiografico può essere fatto ogni 3-6 mesi {c}.",
     ("page", 16, 18)),
]
