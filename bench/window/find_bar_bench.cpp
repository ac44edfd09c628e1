// How long the find bar takes on a large pane: from the key release to the highlighted first
// occurrence on screen, and for one step to the next occurrence; on a plain pane and on a model
// answer of the same size shown rendered, the latter also as a ratio to the former.
//   bench_find_bar [RUNS]
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "temporary_directory.h"
#include "app/frame/veltaris_app.h"
#include "window_widgets.h"
#include "bench_application.h"
#include "bench_window.h"

namespace {

double milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// With a baseline, the ratio of the medians.
void print(const char* what, std::vector<double> samples, const std::vector<double>* baseline = nullptr)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-50s median %8.2f ms   worst %8.2f ms", what, samples[samples.size() / 2], samples.back());
    if (baseline != nullptr) {
        std::printf("   (%.2f x plain)", samples[samples.size() / 2] / median(*baseline));
    }
    std::printf("\n");
}

struct Samples {
    std::vector<double> set_times;
    std::vector<double> search_times;
    std::vector<double> step_times;
};
using Figures = std::optional<Samples>;

// Puts the text into the pane, then searches it and steps through the matches, `runs` times.
template <typename SetText>
Figures measure(VeltarisApp& window, TextPane* pane, SetText set_text, int runs)
{
    FindBar& state = *window.find_bar_of(pane);
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        set_text(pane);
        pane->view()->viewport()->repaint();
        samples.set_times.push_back(milliseconds(timer));
        QCoreApplication::processEvents();
        state.entry()->setText(QStringLiteral("stenosi"));

        timer.restart();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        QCoreApplication::sendEvent(state.entry(), &release);
        pane->view()->viewport()->repaint();
        samples.search_times.push_back(milliseconds(timer));
        if (state.matches().size() != 20'000) {
            std::fprintf(stderr, "expected 20000 matches, found %zu\n", state.matches().size());
            return std::nullopt;
        }

        for (int step = 0; step < 5; ++step) {
            timer.restart();
            state.next_button()->click();
            pane->view()->viewport()->repaint();
            samples.step_times.push_back(milliseconds(timer));
        }
        timer.restart();
        state.previous_button()->click();
        state.previous_button()->click();
        pane->view()->viewport()->repaint();
        samples.step_times.push_back(milliseconds(timer) / 2);
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    TemporaryDirectory directory;
    BenchWindow bench(directory.path());
    VeltarisApp& window = bench.window;

    // 20,000 lines of 100 characters, each with one occurrence: 2 MB, 20,000 matches. As a model
    // answer, the same lines are items of a Markdown list with the name in bold.
    QString text;
    QString answer;
    const QString filler = QStringLiteral("Nei pazienti con insufficienza renale la dose va ridotta; vedi ");
    for (int line = 0; line < 20'000; ++line) {
        QString row = filler + QStringLiteral("Stenosi aortica %1").arg(line, 6, 10, QChar(u'0'));
        row = row.leftJustified(99, u'.') + u'\n';
        text += row;
        answer += QStringLiteral("- ")
                  + QString(row).replace(QStringLiteral("Stenosi aortica"), QStringLiteral("**Stenosi aortica**"));
    }

    const Figures plain = measure(
        window, find_widget<TextPane>(window, "doc_preview_text"),
        [&](TextPane* pane) { window.update_textbox(pane, text); }, runs);
    find_widget<QTabWidget>(window, "tabview")->setCurrentIndex(2);
    const Figures rendered = measure(
        window, find_widget<TextPane>(window, "trials_textbox"),
        [&](TextPane* pane) { window.show_answer(pane, answer, true); }, runs);
    if (!plain || !rendered) {
        return 1;
    }

    std::printf("find bar on %lld characters (plain pane) and on a %lld-character Markdown answer (rendered), "
                "20000 matches each, %d runs\n",
                static_cast<long long>(text.size()), static_cast<long long>(answer.size()), runs);
    print("plain: text into the pane", plain->set_times);
    print("plain: key release to highlighted first match", plain->search_times);
    print("plain: step to the next match", plain->step_times);
    print("rendered: answer into the pane", rendered->set_times, &plain->set_times);
    print("rendered: key release to highlighted first match", rendered->search_times, &plain->search_times);
    print("rendered: step to the next match", rendered->step_times, &plain->step_times);
    return 0;
}
