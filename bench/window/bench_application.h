#pragma once

#include <QApplication>

#include "app/frame/theme.h"

// Runs on the offscreen platform unless the caller chose one; the program's theme applied.
class BenchApplication final : public QApplication {
public:
    BenchApplication(int& argc, char** argv) : QApplication((run_offscreen_unless_chosen(), argc), argv)
    {
        theme::apply(*this);
    }

    // For the parts of a benchmark that run before the application object is made.
    static void run_offscreen_unless_chosen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
};
