#pragma once

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

// Runs the event loop until `done` holds (and at least `minimum_ms` have passed), and gives the
// longest gap between the ticks of a 5 ms timer on the UI thread, in ms: how long the window
// could not answer the user.
template <typename Done>
double longest_gap(Done done, double minimum_ms = 0)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done() && static_cast<double>(now) / 1e6 >= minimum_ms) {
            QCoreApplication::quit();
        }
    });
    ticker.start(5);
    QCoreApplication::exec();
    return static_cast<double>(longest) / 1e6;
}
