#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

void VeltarisApp::make_answer_pane(TextPane* pane, QWidget* row_parent, QBoxLayout* row, const QString& pane_name)
{
    pane->set_sources(&citation_sources);
    pane->on_citation = [this](const citations::Citation& citation) { open_citation(citation); };
    pane->citation_summary()->setAccessibleDescription(text(texts::citation_summary_name) + QStringLiteral(": ")
                                                       + pane_name);

    auto* raw_view = new QCheckBox(text(texts::raw_view_checkbox), row_parent);
    raw_view->setAccessibleName(text(texts::raw_view_name).arg(pane_name));
    row->addWidget(raw_view);
    raw_view_checkboxes.insert_or_assign(pane, raw_view);
    connect(raw_view, &QCheckBox::toggled, this, [this, pane](bool raw) {
        pane->set_raw_view(raw);
        // The text shown has changed: the positions of the last search belong to the other one.
        if (const auto found = search_states.find(pane); found != search_states.end()) {
            perform_search(found->second);
        }
    });
}

citations::Sources VeltarisApp::citation_sources_of(const std::vector<document_processor::DocumentStats>& guidelines,
                                                    const std::vector<document_processor::DocumentStats>& others)
{
    std::vector<citations::Document> documents;
    for (const auto* records : {&guidelines, &others}) {
        for (const document_processor::DocumentStats& record : *records) {
            documents.push_back({QString::fromStdString(record.filename), QString::fromStdString(record.text)});
        }
    }
    return citations::Sources(std::move(documents));
}

void VeltarisApp::refresh_citation_sources()
{
    use_citation_sources(citation_sources_of(doc_stats, other_stats));
}

void VeltarisApp::use_citation_sources(citations::Sources sources)
{
    citation_sources = std::move(sources);
    for (const auto& [pane, raw_view] : raw_view_checkboxes) {
        pane->set_sources(&citation_sources);
    }
    // What it shows may be a document that is gone.
    if (source_view_window != nullptr) {
        source_view_window->hide();
    }
}

void VeltarisApp::build_source_view()
{
    source_view_window = new QWidget(this, Qt::Window);
    source_view_window->resize(820, 640);
    auto* layout = new QVBoxLayout(source_view_window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    // The window title may not be drawn (no window manager, full screen): the place stands above too.
    source_view_title_lbl = new QLabel(source_view_window);
    source_view_title_lbl->setFont(theme::font(14, true));
    source_view_title_lbl->setAccessibleDescription(text(texts::source_heading_name));
    layout->addWidget(source_view_title_lbl);
    source_view_text = new TextPane(source_view_window);
    source_view_text->setFont(theme::font(13));
    layout->addWidget(create_search_bar(source_view_window, source_view_text));
    layout->addWidget(source_view_text, 1);

    const SearchState& bar = search_states.at(source_view_text);
    bar.entry->setAccessibleName(text(texts::source_find_name));
    bar.count_lbl->setAccessibleDescription(text(texts::source_count_name));
    bar.btn_prev->setAccessibleName(text(texts::source_previous_name));
    bar.btn_next->setAccessibleName(text(texts::source_next_name));
    source_view_text->view()->setAccessibleName(text(texts::source_text_name));
}

void VeltarisApp::open_citation(const citations::Citation& citation)
{
    if (!citation.verified || citation.document < 0
        || static_cast<std::size_t>(citation.document) >= citation_sources.documents().size()) {
        return;
    }
    if (source_view_window == nullptr) {
        build_source_view();
    }
    const QString title = text(texts::source_title).arg(citation.filename, citation.place());
    source_view_window->setWindowTitle(title);
    source_view_window->setAccessibleName(title);
    source_view_title_lbl->setText(title);
    source_view_window->show();
    source_view_window->raise();
    update_textbox(source_view_text,
                   citation_sources.documents()[static_cast<std::size_t>(citation.document)].text);
    source_view_text->show_range(static_cast<int>(citation.source.begin), static_cast<int>(citation.source.end));
}
