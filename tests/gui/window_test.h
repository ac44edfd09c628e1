#pragma once

#include <memory>

#include <QApplication>
#include <QObject>

#include "ai_engine/service_settings.h"
#include "app/frame/theme.h"
#include "served_window.h"

// The test object of a program whose windows wear the program's theme. QtTest runs the slots
// below for the test classes made from these, unless a test class has a slot of the same name.
class ThemedWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { theme::apply(*qApp); }
};

// ... whose windows talk to a fake service: the engine is started once, before the first window.
class ServedWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        theme::apply(*qApp);
        ai_engine::initialize();
    }
};

// ... whose every test function gets a fresh window on a fresh fake service.
class FreshServedWindowTest : public ServedWindowTest {
    Q_OBJECT

protected:
    std::unique_ptr<ServedWindow> served;

    VeltarisApp& window() { return served->window(); }

private slots:
    void init() { served = std::make_unique<ServedWindow>(); }
    void cleanup() { served.reset(); }
};
