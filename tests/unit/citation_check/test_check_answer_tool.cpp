#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.h"

namespace {

std::string text_page(const std::string& line) { return "BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET"; }

TEST(CheckAnswerTool, PrintsEachCitationWithItsClaimAndItems)
{
    fixtures::TempDir dir;
    const std::string pdf = dir.path("Linee guida (2021).pdf");
    fixtures::write_file(
        pdf, fixtures::pdf({text_page("Ramipril 10 mg daily is recommended."), text_page("Bisoprolol 5 mg daily.")}));
    const std::string answer = dir.path("risposta.md");
    fixtures::write_file(answer, "Il ramipril 20 mg al giorno [Linee guida (2021).pdf, Pag. 1]. Il bisoprololo "
                                 "5 mg [Linee guida (2021).pdf, Pag. 2]. Altro [Assente.pdf, Pag. 1].\n");
    const auto run = [&](const std::string& arguments) {
        const std::string command = std::string(VELTARIS_CORPUS_TOOL) + " " + arguments + " >'" + dir.path("out")
                                    + "' 2>'" + dir.path("err") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    ASSERT_EQ(run("--check-answer '" + answer + "' '" + pdf + "'"), 0);
    const auto output = nlohmann::json::parse(fixtures::read_file(dir.path("out")));
    const auto& list = output.at("citations");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], nlohmann::json::parse(R"({
        "text": "Linee guida (2021).pdf, Pag. 1", "file": "Linee guida (2021).pdf", "place": "Pag. 1",
        "verified": true, "verdict": "to_check", "claim": "Il ramipril 20 mg al giorno.",
        "items": [
            {"text": "ramipril", "kind": "drug", "verdict": "confirmed", "disagreement": "none",
             "found_at": "Linee guida (2021).pdf, Pag. 1"},
            {"text": "20 mg", "kind": "quantity", "verdict": "not_found", "disagreement": "none", "found_at": null}]})"));
    EXPECT_EQ(list[1].at("verdict"), "confirmed");
    EXPECT_EQ(list[1].at("items")[0].at("text"), "bisoprololo");
    EXPECT_EQ(list[2].at("verified"), false);
    EXPECT_EQ(list[2].at("verdict"), "unchecked");
    EXPECT_TRUE(list[2].at("items").empty());

    const std::string broken = dir.path("rotto.pdf");
    fixtures::write_file(broken, "no");
    EXPECT_EQ(run("--check-answer '" + answer + "' '" + broken + "'"), 1);
    EXPECT_EQ(fixtures::read_file(dir.path("err")).rfind("Errore nella lettura del PDF rotto.pdf: ", 0), 0u);
    EXPECT_EQ(run("--check-answer '" + dir.path("assente.md") + "' '" + pdf + "'"), 1);
    EXPECT_EQ(fixtures::read_file(dir.path("out")), "");
}

}  // namespace
