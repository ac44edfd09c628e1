# CDC 2016 guide to infection prevention in outpatient settings (no doses: practices, negations, terms) and the
# ACR/EULAR 2016 classification criteria for primary Sjögren's syndrome (scores and thresholds).
CDC = "CDC_Infection_Prevention_Outpatient_Guide_v2.3_2016.pdf"
ACR = "ACR_EULAR_2016_Sjogren_classification_criteria.pdf"
BASES_CDC = [
    (9, "it", "Acqua e sapone vanno usati quando le mani sono visibilmente sporche e dopo l'assistenza a pazienti con "
              "Clostridium difficile noto o sospetto {c}.", ("term", "Clostridium difficile", "Pseudomonas aeruginosa")),
    (9, "it", "Nella maggior parte delle situazioni cliniche il metodo preferito per l'igiene delle mani è la "
              "frizione alcolica {c}.", ("page", 9, 11)),
    (9, "en", "Soap and water are also preferred after caring for a patient with suspected norovirus during an "
              "outbreak {c}.", ("term", "norovirus", "rotavirus")),
    (10, "it", "Non indossare lo stesso paio di guanti per l'assistenza di più di un paziente {c}.",
     ("negation", "Non indossare", "Indossare")),
    (10, "it", "I guanti non vanno lavati per riutilizzarli {c}.", ("negation", "non vanno lavati", "vanno lavati")),
    (10, "it", "I DPI, esclusi i respiratori, vanno rimossi ed eliminati prima di lasciare la stanza del paziente "
               "{c}.", ("term", "esclusi i respiratori", "esclusi i guanti")),
    (10, "en", "Wear a gown to protect skin and clothing during procedures where contact with blood or body fluids "
               "is anticipated {c}.", ("term", "gown", "respirator")),
    (11, "it", "Non somministrare mai farmaci dalla stessa siringa a più pazienti, anche se si cambia l'ago {c}.",
     ("negation", "Non somministrare mai", "Si possono somministrare")),
    (11, "it", "Non riutilizzare una siringa per entrare in un flaconcino o contenitore di farmaco {c}.",
     ("negation", "Non riutilizzare", "Si può riutilizzare")),
    (11, "it", "I flaconi multidose vanno dedicati a un solo paziente quando possibile {c}.",
     ("term", "multidose", "monodose")),
    (11, "it", "Va indossata una mascherina chirurgica quando si posiziona un catetere o si inietta materiale nello "
               "spazio epidurale o subdurale {c}.", ("term", "epidurale", "intrarticolare")),
    (11, "it", "Gli aghi e i taglienti usati vanno eliminati nel punto d'uso in un contenitore chiudibile, resistente "
               "alla perforazione e a tenuta {c}.", ("page", 11, 13)),
    (11, "en", "Cleanse the access diaphragms of medication vials with alcohol before inserting a device into the vial "
               "{c}.", ("term", "alcohol", "chlorhexidine")),
    (13, "it", "Le competenze del personale che ricondiziona i dispositivi vanno documentate all'assegnazione, ogni "
               "anno e quando si introducono nuovi dispositivi {c}.", ("term", "ogni anno", "ogni mese")),
    (11, "it", "I prodotti disinfettanti non vanno usati come detergenti, salvo che l'etichetta lo indichi {c}.",
     ("negation", "non vanno usati", "vanno usati")),
    (6, "it", "La struttura deve assicurare almeno una persona formata nella prevenzione delle infezioni, dipendente o "
              "disponibile regolarmente {c}.", ("direction", "almeno una persona", "al massimo una persona")),
    (7, "it", "La formazione va fatta all'assunzione e ripetuta ogni anno e quando le procedure vengono aggiornate "
              "{c}.", ("page", 7, 9)),
]
BASES_ACR = [
    (7, "it", "Nei criteri, la scialoadenite linfocitaria focale con focus score ≥1 e la positività anti-SSA/Ro hanno "
              "il peso più alto, 3 punti ciascuno {c}.", ("quantity", "3 punti", "2 punti")),
    (7, "it", "Il test di Schirmer pari o inferiore a 5 mm/5 min in almeno un occhio vale 1 punto {c}.",
     ("direction", "pari o inferiore a 5 mm", "superiore a 5 mm")),
    (7, "en", "An unstimulated whole saliva flow rate of ≤0.1 mL/min has a weight of 1 {c}.",
     ("quantity", "≤0.1 mL/min", "≤0.5 mL/min")),
    (7, "it", "Un punteggio OSS di almeno 5 in almeno un occhio vale 1 punto {c}.",
     ("quantity", "almeno 5", "almeno 3")),
    (7, "it", "Un VBS pari o superiore a 4 in almeno un occhio vale 1 punto {c}.",
     ("direction", "pari o superiore a 4", "inferiore a 4")),
    (6, "it", "Con il cut-off di 4, il punteggio dei criteri aveva una sensibilità del 96% {c}.",
     ("quantity", "96%", "86%")),
    (6, "it", "Un punteggio pari o superiore al cut-off definisce un caso {c}.",
     ("direction", "pari o superiore al cut-off", "inferiore al cut-off")),
    (6, "en", "With a cut-off of 4, the criteria score had a specificity of 89% {c}.",
     ("quantity", "89%", "98%")),
    (7, "it", "Nei criteri, la positività isolata per anti-SSB/La in assenza di anti-SSA/Ro non è più inclusa {c}.",
     ("term", "anti-SSB/La", "anti-Sm")),
    (6, "it", "Si classifica come sindrome di Sjögren primaria chi ha un punteggio totale pari o superiore a 4 {c}.",
     ("direction", "pari o superiore a 4", "inferiore a 4")),
    (6, "it", "Nella validazione la sensibilità è stata del 96% e la specificità del 95% {c}.",
     ("quantity", "specificità del 95%", "specificità del 85%")),
    (6, "en", "In the 49 difficult-to-classify cases, sensitivity was 83% and specificity was 100% {c}.",
     ("quantity", "sensitivity was 83%", "sensitivity was 93%")),
]
