#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_test.h"

namespace {

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// What a screen reader announces for the widget.
QString spoken_name(QWidget* widget)
{
    QAccessibleInterface* interface = accessible(widget);
    // A widget without an interface yields an empty name, so the tests report it as unnamed
    // instead of crashing.
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

// A name made only of symbols ("📂", "◀") tells a listener nothing.
bool says_something(const QString& name)
{
    // An empty name fails too, because any_of over nothing is false. An emoji outside the basic
    // plane is stored as two surrogate QChars, and neither counts as a letter.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

// Where a widget sits, for a failure message: its ancestors' classes and object names, with the
// pages of tab views given by their tab titles.
QString place_of(const QWidget* widget)
{
    QStringList steps;
    for (const QWidget* step = widget; step != nullptr; step = step->parentWidget()) {
        const QWidget* holder = step->parentWidget();
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab view is the page's
        // grandparent, not its parent.
        const auto* tabs = holder != nullptr ? qobject_cast<const QTabWidget*>(holder->parentWidget()) : nullptr;
        if (qobject_cast<const QStackedWidget*>(holder) != nullptr && tabs != nullptr) {
            // A tab title writes a literal ampersand as "&&", since a single one marks a shortcut
            // key: "A && B" is reported as "A & B".
            const QString title = tabs->tabText(tabs->indexOf(step)).replace(QStringLiteral("&&"), QStringLiteral("&"));
            steps.prepend(QStringLiteral("tab \"%1\"").arg(title));
            // The loop's own step then moves from the stacked widget to the tab view, so the path
            // names the tab and its QTabWidget but leaves out the internal holder between them.
            step = holder;
            continue;
        }
        const QString name = step->objectName();
        steps.prepend(QString::fromLatin1(step->metaObject()->className())
                      + (name.isEmpty() ? QString() : QStringLiteral("#") + name));
    }
    return steps.join(QStringLiteral(" > "));
}

// One row in each list, so that the rows' buttons exist too: a document dropped on each.
bool add_one_document_to_each_list(WindowHarness& harness)
{
    const std::string dir = harness.directory.path().string();
    return load_documents(*harness.window, "files_scroll_frame",
                          {QString::fromStdString(write_pdf(dir, "linee_guida_esc.pdf", "Testo"))})
           && load_documents(*harness.window, "other_scroll_frame",
                             {QString::fromStdString(write_pdf(dir, "registro.pdf", "Testo"))});
}

// Shown, so that focus and names are as a person meets them, with the rows of both lists there.
bool show_with_one_document_in_each_list(WindowHarness& harness)
{
    if (!add_one_document_to_each_list(harness)) {
        return false;
    }
    harness.window->show();
    return QTest::qWaitForWindowExposed(harness.window.get());
}

// Needs a list with at least one row, since front() on an empty one is undefined. Call
// add_one_document_to_each_list first.
QPushButton* row_button(const ScrollableFrame* list, const char* object_name)
{
    return list->rows().front()->findChild<QPushButton*>(QString::fromLatin1(object_name));
}

using WidgetOf = QWidget* (*)(VeltarisApp&);

}  // namespace

// Lets a test table hold the function pointer in a column and QFETCH read it back. It stands
// outside the unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(WidgetOf)

class AccessibilityTest final : public ThemedWindowTest {
    Q_OBJECT

private slots:
    // Whatever a later change adds, a control that keyboard focus can reach needs a name.
    void every_focusable_widget_has_a_name()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        QVERIFY(show_with_one_document_in_each_list(harness));
        // The open list of the menu is reachable too.
        find_widget<OptionMenu>(window, "model_menu")->showPopup();

        int unnamed = 0;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // A widget with a focus proxy hands its focus on; the proxy is the one reached.
            if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr) {
                continue;
            }
            const QString name = spoken_name(widget);
            if (!says_something(name)) {
                qWarning().noquote() << "without a name:" << place_of(widget) << "reads" << name;
                ++unnamed;
            }
        }
        QVERIFY2(unnamed == 0, qPrintable(QStringLiteral("%1 focusable widgets have no name").arg(unnamed)));
    }

    // Tests and tools reach what a person can reach by its object name: a control without one is
    // part of a named widget of the window's own (a pane's views, a list's scroll area, a menu's
    // open list) and is reached through it.
    void every_focusable_widget_has_an_object_name()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        QVERIFY(show_with_one_document_in_each_list(harness));
        find_widget<OptionMenu>(window, "model_menu")->showPopup();

        QStringList unnamed;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr
                || !widget->objectName().isEmpty()) {
                continue;
            }
            bool in_named_whole = false;
            for (const QWidget* above = widget->parentWidget(); above != nullptr && !in_named_whole;
                 above = above->parentWidget()) {
                const bool whole = dynamic_cast<const TextPane*>(above) != nullptr
                                   || dynamic_cast<const ScrollableFrame*>(above) != nullptr
                                   || qobject_cast<const QComboBox*>(above) != nullptr;
                in_named_whole = whole && !above->objectName().isEmpty();
            }
            if (!in_named_whole) {
                unnamed << place_of(widget);
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    }

    // Tests and tools find the window's widgets by object name, and findChild gives the first of its
    // name: a name may stand twice only for the same part of rows that repeat (a document's row, a
    // pane's find bar, a card of the usage monitor).
    void every_object_name_stands_for_one_widget()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        QVERIFY(show_with_one_document_in_each_list(harness));

        QMap<QString, int> outside_repeated_parts;
        for (QObject* object : window.findChildren<QObject*>()) {
            const QString name = object->objectName();
            // Qt names the parts of its own widgets (qt_ names, the scroll buttons of a tab bar).
            const bool qt_part = name.startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar*>(object->parent());
            if (name.isEmpty() || qt_part || name == QLatin1String("card")) {
                continue;
            }
            bool in_repeated_part = false;
            for (QObject* above = object->parent(); above != nullptr; above = above->parent()) {
                in_repeated_part = in_repeated_part || qobject_cast<FindBar*>(above) != nullptr
                                   || dynamic_cast<ScrollableFrame*>(above) != nullptr;
            }
            if (!in_repeated_part) {
                ++outside_repeated_parts[name];
            }
        }
        QStringList repeated;
        for (auto name = outside_repeated_parts.cbegin(); name != outside_repeated_parts.cend(); ++name) {
            if (name.value() > 1) {
                repeated << name.key();
            }
        }
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral(", "))));
        // The names the tests use most are there.
        QVERIFY(outside_repeated_parts.contains(QStringLiteral("status_label")));
        QVERIFY(outside_repeated_parts.contains(QStringLiteral("trials_textbox")));
        QVERIFY(outside_repeated_parts.contains(QStringLiteral("recommendation_class_IIb")));
    }

    void controls_are_named_after_what_they_are_data()
    {
        QTest::addColumn<WidgetOf>("widget");
        QTest::addColumn<QString>("name");

        QTest::newRow("key field") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<QLineEdit>(w, "api_key_entry");
        }) << "Chiave API Gemini";
        QTest::newRow("show-key button") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<QPushButton>(w, "show_key_btn");
        }) << "Mostra o nascondi la chiave";
        QTest::newRow("guideline list") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<ScrollableFrame>(w, "files_scroll_frame")->findChild<QScrollArea*>();
        }) << "Linee Guida Caricate";
        QTest::newRow("open button of a row") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return row_button(find_widget<ScrollableFrame>(w, "files_scroll_frame"), "open_button");
        }) << "Apri linee_guida_esc.pdf";
        QTest::newRow("remove button of a row") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return row_button(find_widget<ScrollableFrame>(w, "other_scroll_frame"), "remove_button");
        }) << "Rimuovi registro.pdf";
        QTest::newRow("overview pane") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<TextPane>(w, "doc_preview_text");
        }) << "Panoramica dei documenti";
        QTest::newRow("documents find field") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return w.find_bar_of(find_widget<TextPane>(w, "doc_preview_text"))->entry();
        }) << "Cerca in Documenti";
        QTest::newRow("trials pane") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<TextPane>(w, "trials_textbox");
        }) << "Risultato: Trial di Confronto";
        QTest::newRow("references pane") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<TextPane>(w, "references_textbox");
        }) << "Risultato: Riferimenti in Altri Doc";
        QTest::newRow("cross find field") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return w.find_bar_of(find_widget<TextPane>(w, "cross_textbox"))->entry();
        }) << "Cerca in Confronto Documenti";
        QTest::newRow("previous match") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return w.find_bar_of(find_widget<TextPane>(w, "recs_textbox"))->previous_button();
        }) << "Occorrenza precedente";
        QTest::newRow("next match") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return w.find_bar_of(find_widget<TextPane>(w, "recs_textbox"))->next_button();
        }) << "Occorrenza successiva";
        QTest::newRow("chat pane") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<TextPane>(w, "chat_history");
        }) << "Conversazione";
        QTest::newRow("question field") << WidgetOf([](VeltarisApp& w) -> QWidget* {
            return find_widget<QLineEdit>(w, "question_entry");
        }) << "Domanda";
    }

    void controls_are_named_after_what_they_are()
    {
        QFETCH(WidgetOf, widget);
        QFETCH(QString, name);

        WindowHarness harness;
        QVERIFY(add_one_document_to_each_list(harness));
        QCOMPARE(spoken_name(widget(*harness.window)), name);
    }

    void model_menu_reads_the_value_shown_data()
    {
        QTest::addColumn<QString>("config_file");
        QTest::addColumn<QString>("value");

        QTest::newRow("one of the choices") << R"({"model": "gemini-2.5-pro"})"
                                            << "gemini-2.5-pro";
        QTest::newRow("outside the choices") << R"({"model": "gemini-3.0-experimental"})"
                                             << "gemini-3.0-experimental";
    }

    // Read as its text, and as its value, under the label that names it.
    void model_menu_reads_the_value_shown()
    {
        QFETCH(QString, config_file);
        QFETCH(QString, value);

        WindowHarness harness(config_file.toStdString());
        QAccessibleInterface* menu = accessible(find_widget<OptionMenu>(*harness.window, "model_menu"));
        QCOMPARE(menu->text(QAccessible::Name), value);
        QCOMPARE(menu->text(QAccessible::Value), value);
        const auto labels = menu->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("Modello IA:"));
    }

    // A label is read by what it shows; a name of its own would hide that. What the label is for
    // goes into its description.
    void every_label_reads_what_it_shows()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        QVERIFY(add_one_document_to_each_list(harness));
        window.use_citation_sources(
            citations::Sources({{QStringLiteral("linee_guida_esc.pdf"), QStringLiteral("Testo")}}));
        find_widget<TextPane>(window, "trials_textbox")
            ->set_answer(QStringLiteral("Vedi [linee_guida_esc.pdf, Pag. 1] e [Assente.pdf, Pag. 2]."));
        citations::Citation shown;
        shown.filename = QStringLiteral("linee_guida_esc.pdf");
        shown.pages = {{1, 1}};
        shown.verified = true;
        shown.document = 0;
        shown.source = {0, 5};
        window.open_citation(shown);

        int hidden = 0;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            const QString shown_text = QString(label->text()).remove(u'&');
            if (spoken_name(label) != shown_text) {
                qWarning().noquote() << place_of(label) << "shows" << shown_text << "but reads" << spoken_name(label);
                ++hidden;
            }
        }
        QVERIFY2(hidden == 0, qPrintable(QStringLiteral("%1 labels read something else than they show").arg(hidden)));

        const QList<std::pair<QLabel*, QString>> described{
            {find_widget<QLabel>(window, "corpus_tokens_lbl"), QStringLiteral("Dimensione del corpus in token")},
            {find_widget<TextPane>(window, "trials_textbox")->citation_summary(),
             QStringLiteral("Riepilogo citazioni: Trial di Confronto")},
            {find_widget<QLabel>(window, "source_view_title_lbl"), QStringLiteral("Fonte mostrata")},
            {window.find_bar_of(find_widget<TextPane>(window, "source_view_text"))->count_label(),
             QStringLiteral("Risultati della ricerca nella fonte")},
            {window.find_bar_of(find_widget<TextPane>(window, "cross_textbox"))->count_label(),
             QStringLiteral("Risultati della ricerca in Confronto Documenti")},
            {find_widget<QLabel>(window, "tpm_val_lbl"), QStringLiteral("Token al minuto (TPM attuale):")},
        };
        for (const auto& [label, description] : described) {
            QCOMPARE(accessible(label)->text(QAccessible::Description), description);
        }
    }

    // A screen reader opens the list with the menu's default action, and closes it the same way.
    void model_menu_opens_through_its_accessible_action()
    {
        WindowHarness harness;
        OptionMenu& menu = *find_widget<OptionMenu>(*harness.window, "model_menu");
        harness.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));

        QAccessibleInterface* interface = accessible(&menu);
        QAccessibleActionInterface* actions = interface->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(!actions->actionNames().isEmpty());
        const QString default_action = actions->actionNames().front();
        QVERIFY(interface->state().collapsed);

        actions->doAction(default_action);
        QTRY_VERIFY(menu.view()->isVisible());
        QVERIFY(interface->state().expanded);
        QCOMPARE(spoken_name(menu.view()), QStringLiteral("Modello IA"));

        actions->doAction(default_action);
        QTRY_VERIFY(!menu.view()->isVisible());
        QCOMPARE(menu.value(), QStringLiteral("gemini-2.5-flash"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
