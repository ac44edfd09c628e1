// The page layout over word lists written by dump_words: for each page, a line
// "=== PAGE N" and the page's text.
//
//   lay_out_words WORDS.json...

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "page_layout/page_layout.h"

int main(int argc, char** argv)
{
    for (int argument = 1; argument < argc; ++argument) {
        std::ifstream in(argv[argument]);
        const nlohmann::json file = nlohmann::json::parse(in);
        for (const auto& page : file.at("pages")) {
            page_layout::Page words;
            words.width = page.at("width").get<double>();
            words.height = page.at("height").get<double>();
            for (const auto& word : page.at("words")) {
                words.words.push_back(page_layout::Word{
                    word[0].get<std::string>(),
                    {word[1].get<double>(), word[2].get<double>(), word[3].get<double>(), word[4].get<double>()},
                    word[5].get<double>(),
                    word[6].get<bool>(),
                    word[7].get<bool>()});
            }
            std::cout << "=== PAGE " << page.at("page").get<int>() << "\n" << page_layout::lay_out(words).text;
        }
    }
    return 0;
}
