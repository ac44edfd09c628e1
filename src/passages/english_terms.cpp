#include "passages/english_terms.h"

namespace passages {

namespace {

struct Term {
    std::string_view italian;  // the start of every Italian form of the word
    std::string_view english[2];
};

// Clinical words whose Italian and English forms part before their fifth letter or so. Each entry's
// Italian start is long enough not to take in unrelated words.
constexpr Term terms[]{
    {"allatt", {"lactat", "breastfe"}},
    {"anestes", {"anaesthe", "anesthe"}},
    {"anzian", {"elderly", "older"}},
    {"antiaggreg", {"antiplatelet"}},
    {"aritmi", {"arrhythmi"}},
    {"bambin", {"children", "paediatr"}},
    {"cancr", {"cancer"}},
    {"chirurg", {"surg"}},
    {"contraccett", {"contracept"}},
    {"cuore", {"heart"}},
    {"decess", {"death"}},
    {"dimission", {"discharg"}},
    {"dispne", {"dyspnoe", "dyspne"}},
    {"domicil", {"home"}},
    {"donne", {"women"}},
    {"ecocardiogra", {"echocardiogra"}},
    {"emodinam", {"haemodynam", "hemodynam"}},
    {"emorrag", {"haemorrhag", "hemorrhag"}},
    {"eparin", {"heparin"}},
    {"epatic", {"hepatic", "liver"}},
    {"esercizi", {"exercis"}},
    {"estrogen", {"oestrogen", "estrogen"}},
    {"fattor", {"factor"}},
    {"fecondaz", {"fertili"}},
    {"fegat", {"liver"}},
    {"fetal", {"foetal", "fetal"}},
    {"feto", {"foetus", "fetus"}},
    {"fibrillaz", {"fibrillat"}},
    {"filtr", {"filter"}},
    {"frattur", {"fractur"}},
    {"giorn", {"day"}},
    {"giovan", {"young"}},
    {"gravid", {"pregnan"}},
    {"ictus", {"stroke"}},
    {"incuneam", {"wedge"}},
    {"infart", {"infarct"}},
    {"infezion", {"infect"}},
    {"infiammat", {"inflammat"}},
    {"insufficien", {"failure", "insufficien"}},
    {"intestin", {"bowel", "intestin"}},
    {"ipertens", {"hypertens"}},
    {"ipertrof", {"hypertroph"}},
    {"ipossi", {"hypoxi", "hypoxae"}},
    {"ipotens", {"hypotens"}},
    {"mammell", {"breast"}},
    {"ormon", {"hormon"}},
    {"ossigen", {"oxygen"}},
    {"parto", {"partum", "deliver"}},
    {"pediatr", {"paediatr", "pediatr"}},
    {"pelvic", {"pelvic"}},
    {"polmon", {"pulmonar", "lung"}},
    {"polmonit", {"pneumoni"}},
    {"prevenz", {"prevent"}},
    {"prevenir", {"prevent"}},
    {"profilass", {"prophyla"}},
    {"radiazion", {"radiation"}},
    {"raccomandaz", {"recommend"}},
    {"recidiv", {"recurren"}},
    {"rianimaz", {"resuscitat"}},
    {"ricover", {"hospitali", "admission"}},
    {"risonanz", {"resonance"}},
    {"sanguin", {"bleed"}},
    {"scintigraf", {"scintigraph"}},
    {"scompens", {"failure", "decompensat"}},
    {"settiman", {"week"}},
    {"sincop", {"syncop"}},
    {"sopravviv", {"surviv"}},
    {"terapi", {"therap", "treatment"}},
    {"tomograf", {"tomograph"}},
    {"trattament", {"treatment"}},
    {"trombectom", {"thrombectom"}},
    {"trombo", {"thromb"}},
    {"tumor", {"tumour", "tumor"}},
    {"valvol", {"valv"}},
    {"venograf", {"venograph"}},
    {"venos", {"venous"}},
    {"ventilaz", {"ventilat"}},
    {"ventricol", {"ventric"}},
};

}  // namespace

std::vector<std::string_view> english_stems(std::string_view italian_word)
{
    std::vector<std::string_view> stems;
    for (const Term& term : terms) {
        if (!italian_word.starts_with(term.italian)) {
            continue;
        }
        for (const std::string_view stem : term.english) {
            if (!stem.empty()) {
                stems.push_back(stem);
            }
        }
    }
    return stems;
}

}  // namespace passages
