#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.h"

namespace {

std::string page_of_lines(const std::vector<std::string>& lines)
{
    std::string content = "BT /F1 10 Tf 40 800 Td";
    for (const std::string& line : lines) {
        content += " (" + line + ") Tj 0 -14 Td";
    }
    return content + " ET";
}

TEST(RecommendationsTool, PrintsEachRecommendationOfTheDocumentsWithItsPlaceAndGrade)
{
    fixtures::TempDir dir;
    const std::string pdf = dir.path("ESC HF.pdf");
    fixtures::write_file(pdf, fixtures::pdf({page_of_lines({"Prose without a table."}),
                                             page_of_lines({"Recommendations for HFrEF | Classa | Levelb",
                                                            "Dapagliflozin is recommended.c | I | A"})}));
    const std::string docx = dir.path("PDTA.docx");
    fixtures::write_zip(docx, fixtures::docx_parts("<w:p><w:r><w:t>1.2.3 Do not offer bisoprolol to people with "
                                                   "asthma.</w:t></w:r></w:p>",
                                                   ""));
    const auto run = [&](const std::string& arguments) {
        const std::string command = std::string(VELTARIS_CORPUS_TOOL) + " " + arguments + " >'" + dir.path("out")
                                    + "' 2>'" + dir.path("err") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    ASSERT_EQ(run("--recommendations '" + pdf + "' '" + docx + "'"), 0) << fixtures::read_file(dir.path("err"));
    EXPECT_EQ(nlohmann::json::parse(fixtures::read_file(dir.path("out"))), nlohmann::json::parse(R"({
        "recommendations": [
            {"file": "ESC HF.pdf", "place": "Pag. 2", "topic": "Recommendations for HFrEF",
             "text": "Dapagliflozin is recommended.c", "class": "I", "level": "A", "scheme": "esc",
             "drugs": ["Dapagliflozin"]},
            {"file": "PDTA.docx", "place": "Sezione: 'Introduzione/Inizio Documento', Paragrafo 1",
             "topic": "Introduzione/Inizio Documento",
             "text": "1.2.3 Do not offer bisoprolol to people with asthma.", "class": "against", "level": "",
             "scheme": "wording", "drugs": ["bisoprolol"]}]})"));

    fixtures::write_file(dir.path("plain.pdf"), fixtures::pdf({page_of_lines({"No recommendation here."})}));
    ASSERT_EQ(run("--recommendations '" + dir.path("plain.pdf") + "'"), 0);
    EXPECT_EQ(nlohmann::json::parse(fixtures::read_file(dir.path("out"))),
              nlohmann::json::parse(R"({"recommendations": []})"));

    const std::string broken = dir.path("rotto.pdf");
    fixtures::write_file(broken, "no");
    EXPECT_EQ(run("--recommendations '" + broken + "'"), 1);
    EXPECT_EQ(fixtures::read_file(dir.path("err")).rfind("Errore nella lettura del PDF rotto.pdf: ", 0), 0u);
    EXPECT_EQ(fixtures::read_file(dir.path("out")), "");
}

}  // namespace
