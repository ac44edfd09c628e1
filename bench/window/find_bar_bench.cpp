// How long the find bar takes on a large pane: from the key release to the highlighted first
// occurrence on screen, and for one step to the next occurrence.
//   bench_find_bar [RUNS]
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/text_pane.h"
#include "app/theme.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "temporary_directory.h"
#include "app/veltaris_app.h"

namespace {

double milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

void print(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s median %8.2f ms   worst %8.2f ms\n", what, samples[samples.size() / 2], samples.back());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    theme::apply(application);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory(directory.path());
    FakeCredentialStore store;
    FakeDesktop desktop;
    VeltarisApp window(desktop, store);
    window.show();
    QCoreApplication::processEvents();

    // 20,000 lines of 100 characters, each with one occurrence: 2 MB, 20,000 matches.
    QString text;
    const QString filler = QStringLiteral("Nei pazienti con insufficienza renale la dose va ridotta; vedi ");
    for (int line = 0; line < 20'000; ++line) {
        QString row = filler + QStringLiteral("Stenosi aortica %1").arg(line, 6, 10, QChar(u'0'));
        row = row.leftJustified(99, u'.') + u'\n';
        text += row;
    }
    TextPane* pane = window.doc_preview_text;
    SearchState& state = window.search_states.at(pane);

    std::vector<double> search_times;
    std::vector<double> step_times;
    for (int run = 0; run < runs; ++run) {
        window.update_textbox(pane, text);
        QCoreApplication::processEvents();
        state.entry->setText(QStringLiteral("stenosi"));

        QElapsedTimer timer;
        timer.start();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        QCoreApplication::sendEvent(state.entry, &release);
        pane->viewport()->repaint();
        search_times.push_back(milliseconds(timer));
        if (state.matches.size() != 20'000) {
            std::fprintf(stderr, "expected 20000 matches, found %zu\n", state.matches.size());
            return 1;
        }

        for (int step = 0; step < 5; ++step) {
            timer.restart();
            state.btn_next->click();
            pane->viewport()->repaint();
            step_times.push_back(milliseconds(timer));
        }
        timer.restart();
        state.btn_prev->click();
        state.btn_prev->click();
        pane->viewport()->repaint();
        step_times.push_back(milliseconds(timer) / 2);
    }

    std::printf("find bar on %lld characters, %zu matches, %d runs\n", static_cast<long long>(text.size()),
                state.matches.size(), runs);
    print("key release to highlighted first match", search_times);
    print("step to the next match", step_times);
    return 0;
}
