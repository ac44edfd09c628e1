#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/event_stream.h"
#include "engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using fake_gemini::answer_piece;
using fake_gemini::last_answer_piece;
using fake_gemini::sse_event;

struct ParserCase {
    std::string name;
    std::string stream;
    std::vector<std::string> events;
};

void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }

class EventStream : public testing::WithParamInterface<ParserCase>, public testing::Test {
protected:
    // Uses a new parser for each call, so nothing carries over from one slicing to the next. slice
    // must be at least 1, as the loop would not advance with 0. The last slice may be shorter,
    // because substr stops at the end.
    static std::vector<std::string> parsed(const std::string& stream, std::size_t slice)
    {
        std::vector<std::string> events;
        // The callback copies the data into a string, so the result does not depend on how long
        // the viewed bytes live.
        ai_engine::EventStreamParser parser([&events](std::string_view data) { events.emplace_back(data); });
        for (std::size_t start = 0; start < stream.size(); start += slice) {
            parser.feed(std::string_view(stream).substr(start, slice));
        }
        return events;
    }
};

// However the bytes are sliced, down to one at a time, the events are the same.
TEST_P(EventStream, GivesTheSameEventsForEverySlicing)
{
    // Runs from single bytes up to the whole stream in one feed. With single bytes a "\r\n" is
    // split between two feeds and a field name arrives letter by letter, so the parser has to keep
    // an unfinished line across calls.
    for (std::size_t slice = 1; slice <= GetParam().stream.size(); ++slice) {
        EXPECT_EQ(parsed(GetParam().stream, slice), GetParam().events) << "slices of " << slice;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EventStream,
    testing::Values(ParserCase{"line_feeds", "data: {\"a\":1}\n\ndata: {\"b\":2}\n\n", {"{\"a\":1}", "{\"b\":2}"}},
                    ParserCase{"carriage_return_line_feeds", "data: uno\r\n\r\ndata: due\r\n\r\n", {"uno", "due"}},
                    ParserCase{"carriage_returns", "data: uno\r\rdata: due\r\r", {"uno", "due"}},
                    ParserCase{"data_lines_joined", "data: uno\ndata:due\ndata:  tre\n\n", {"uno\ndue\n tre"}},
                    ParserCase{"comments_and_other_fields_ignored",
                               ": keep-alive\nevent: message\nid: 7\ndata: x\nretry: 10\n\n",
                               {"x"}},
                    ParserCase{"blank_lines_without_data_dispatch_nothing", "\n\n\r\n: c\n\ndata: x\n\n", {"x"}},
                    ParserCase{"empty_data_line", "data:\n\n", {""}},
                    ParserCase{"unfinished_event_dropped", "data: uno\n\ndata: due\n", {"uno"}}),
    [](const auto& case_info) { return case_info.param.name; });

const std::string summary_prefix = "Errore durante la generazione del riassunto: ";
// Must stay below summary_prefix, because objects in one source file are initialised in the order
// of their definitions.
const std::string broken = summary_prefix + "connessione interrotta prima della risposta completa del servizio";

class StreamedRequest : public EngineTest {
protected:
    // The default argument sets neither a callback nor a stop flag, as for a caller that wants
    // just the finished text.
    ai_engine::TextOutcome trials(const ai_engine::AnswerStream& stream = {})
    {
        return ai_engine::generate_trials_summary("chiave", "gemini-2.5-pro", "corpus", false, stream);
    }
};

TEST_F(StreamedRequest, PiecesArriveInOrderAndJoinIntoTheAnswer)
{
    server.enqueue(fake_gemini::streamed_answer({"## Esito", "\n\nUno, ", "due, ", "tre."}, 20ms, 1234));
    std::vector<std::string> pieces;
    ai_engine::AnswerStream stream;
    stream.on_piece = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };

    const ai_engine::TextOutcome outcome = trials(stream);

    EXPECT_EQ(pieces, (std::vector<std::string>{"## Esito", "\n\nUno, ", "due, ", "tre."}));
    EXPECT_EQ(outcome.text, "## Esito\n\nUno, due, tre.");
    EXPECT_EQ(outcome.kind, ai_engine::ResultKind::answer);
    EXPECT_EQ(outcome.total_tokens, 1234);
}

TEST_F(StreamedRequest, SlicedStreamWithCarriageReturnsGivesTheSameAnswer)
{
    // A part marked as a thought does not belong to the answer, so "piano" must be missing from
    // the result.
    nlohmann::json thought = answer_piece("piano");
    thought["candidates"][0]["content"]["parts"][0]["thought"] = true;
    // The comment between the pieces carries no data and must be taken neither for text nor for
    // the end of the answer.
    const std::string stream = sse_event(thought, "\r\n") + sse_event(answer_piece("Uno, "), "\r\n")
                               + ": keep-alive\r\n\r\n" + sse_event(last_answer_piece("due."), "\r\n");
    server.enqueue(fake_gemini::event_stream(stream, 7, 1ms));

    EXPECT_EQ(trials().text, "Uno, due.");
}

struct EndingCase {
    std::string name;
    // Raw bytes of the reply, not bare answer texts, so a case can stop in the middle of an event.
    std::vector<std::string> chunks;
    std::string expected;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class StreamEnding : public StreamedRequest, public testing::WithParamInterface<EndingCase> {};

// What arrived stays; a blank line and the sentence of the failure follow it.
TEST_P(StreamEnding, KeepsWhatArrivedAndSaysWhyItEnded)
{
    // Filled in by hand rather than with streamed_answer, so that the chunks can lack a final
    // piece or hold unreadable data.
    fake_gemini::ScriptedResponse response;
    response.content_type = "text/event-stream";
    response.chunks = GetParam().chunks;
    server.enqueue(response);

    EXPECT_EQ(trials().text, GetParam().expected);
}

const nlohmann::json overloaded = {{"error", {{"code", 503}, {"message", "The model is overloaded."}}}};

INSTANTIATE_TEST_SUITE_P(
    Endings, StreamEnding,
    testing::Values(
        EndingCase{
            "cut_short", {sse_event(answer_piece("Uno, ")), sse_event(answer_piece("due"))}, "Uno, due\n\n" + broken},
        EndingCase{"cut_inside_an_event",
                   {sse_event(answer_piece("Uno, ")), "data: {\"candidates\": [{\"finishReason\": \"STOP\""},
                   "Uno, \n\n" + broken},
        EndingCase{"cut_before_any_piece", {": keep-alive\n\n"}, broken},
        EndingCase{"error_event_mid_stream",
                   {sse_event(answer_piece("Uno, ")), sse_event(overloaded), sse_event(last_answer_piece("due"))},
                   "Uno, \n\nErrore API (503): The model is overloaded."},
        EndingCase{"quota_error_event_first",
                   {sse_event({{"error", {{"code", 429}, {"message", "Quota exceeded."}}}})},
                   "Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Attendere il ripristino o passare a "
                   "un piano con fatturazione abilitata."},
        EndingCase{"unreadable_event",
                   {sse_event(answer_piece("Uno, ")), "data: non JSON\n\n"},
                   "Uno, \n\n" + summary_prefix + "la risposta del servizio non è l'oggetto JSON atteso"}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(StreamedRequest, StopMidStreamKeepsWhatArrivedAndSaysSo)
{
    server.enqueue(fake_gemini::streamed_answer({"Uno, ", "due, ", "tre."}, 500ms));
    std::atomic<bool> stop{false};
    ai_engine::AnswerStream stream;
    stream.stop = &stop;
    stream.on_piece = [&stop](std::string_view) { stop = true; };

    const ai_engine::TextOutcome outcome = trials(stream);

    EXPECT_EQ(outcome.text, "Uno, \n\n[Risposta interrotta dall'utente]");
    EXPECT_EQ(outcome.kind, ai_engine::ResultKind::stopped);
    EXPECT_TRUE(outcome.answer_arrived);
}

TEST_F(StreamedRequest, StopBeforeTheFirstPieceSaysNothingArrived)
{
    server.enqueue(fake_gemini::never_answer());
    std::atomic<bool> stop{false};
    ai_engine::AnswerStream stream;
    stream.stop = &stop;
    std::thread stopper([this, &stop] {
        server.wait_for_requests(1, 10s);
        stop = true;
    });

    const ai_engine::TextOutcome outcome = trials(stream);
    stopper.join();

    EXPECT_EQ(outcome.text, "Richiesta interrotta dall'utente.");
    EXPECT_EQ(outcome.kind, ai_engine::ResultKind::stopped);
    EXPECT_FALSE(outcome.answer_arrived);
}

}  // namespace
