#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

void VeltarisApp::make_answer_pane(TextPane* pane, QWidget* row_parent, QBoxLayout* row, const QString& pane_name)
{
    pane->set_sources(citation_sources);
    pane->on_citation = [this](const citations::Citation& citation, const citations::Claim* claim) {
        open_citation(citation, claim);
    };
    pane->citation_summary()->setAccessibleDescription(text(texts::citation_summary_name) + QStringLiteral(": ")
                                                       + pane_name);

    auto* raw_view = new QCheckBox(text(texts::raw_view_checkbox), row_parent);
    raw_view->setObjectName(pane->objectName() + QStringLiteral("_raw_view"));
    raw_view->setAccessibleName(text(texts::raw_view_name).arg(pane_name));
    row->addWidget(raw_view);
    raw_view_checkboxes.insert_or_assign(pane, raw_view);
    connect(raw_view, &QCheckBox::toggled, this, [this, pane](bool raw) {
        pane->set_raw_view(raw);
        // The text shown has changed: the positions of the last search belong to the other one.
        if (FindBar* bar = find_bar_of(pane)) {
            bar->search();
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

void VeltarisApp::refresh_citation_sources() { use_citation_sources(citation_sources_of(doc_stats, other_stats)); }

void VeltarisApp::use_citation_sources(citations::Sources sources)
{
    citation_sources = std::make_shared<const citations::Sources>(std::move(sources));
    for (const auto& [pane, raw_view] : raw_view_checkboxes) {
        pane->set_sources(citation_sources);
    }
    // What it shows may be a document that is gone.
    if (source_view_window != nullptr) {
        source_view_window->hide();
    }
}

void VeltarisApp::build_source_view()
{
    source_view_window = new QWidget(this, Qt::Window);
    source_view_window->setObjectName(QStringLiteral("source_view_window"));
    source_view_window->resize(820, 640);
    auto* layout = new QVBoxLayout(source_view_window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    // The window title may not be drawn (no window manager, full screen): the place stands above too.
    source_view_title_lbl = new QLabel(source_view_window);
    source_view_title_lbl->setObjectName(QStringLiteral("source_view_title_lbl"));
    source_view_title_lbl->setFont(theme::font(14, true));
    source_view_title_lbl->setTextFormat(Qt::PlainText);
    source_view_title_lbl->setAccessibleDescription(text(texts::source_heading_name));
    layout->addWidget(source_view_title_lbl);
    source_view_items_lbl = new QLabel(source_view_window);
    source_view_items_lbl->setObjectName(QStringLiteral("source_view_items_lbl"));
    source_view_items_lbl->setFont(theme::font(13));
    source_view_items_lbl->setWordWrap(true);
    source_view_items_lbl->setTextFormat(Qt::RichText);
    source_view_items_lbl->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    source_view_items_lbl->setAccessibleDescription(text(texts::source_items_name));
    source_view_items_lbl->hide();
    connect(source_view_items_lbl, &QLabel::linkActivated, this, [this](const QString& link) {
        // "document:begin:end:place"
        const QStringList parts = link.split(u':');
        if (parts.size() >= 4) {
            open_found_item(parts[0].toInt(), citations::Range{parts[1].toLongLong(), parts[2].toLongLong()},
                            QStringList(parts.begin() + 3, parts.end()).join(u':'));
        }
    });
    layout->addWidget(source_view_items_lbl);
    source_view_text = new TextPane(source_view_window);
    source_view_text->setObjectName(QStringLiteral("source_view_text"));
    source_view_text->setFont(theme::font(13));
    layout->addWidget(create_search_bar(source_view_window, source_view_text));
    layout->addWidget(source_view_text, 1);

    const FindBar* bar = find_bar_of(source_view_text);
    bar->entry()->setAccessibleName(text(texts::source_find_name));
    bar->count_label()->setAccessibleDescription(text(texts::source_count_name));
    bar->previous_button()->setAccessibleName(text(texts::source_previous_name));
    bar->next_button()->setAccessibleName(text(texts::source_next_name));
    source_view_text->view()->setAccessibleName(text(texts::source_text_name));
}

namespace {

// The items of a claim that its cited place does not confirm, those found elsewhere as links.
QString items_to_check(const citations::Sources& sources, const citations::Claim& claim)
{
    QStringList lines;
    const bool pages = claim.citation.kind == citations::Citation::Kind::pages;
    for (const citations::ItemCheck& item : claim.items) {
        if (item.verdict == citations::ItemCheck::Verdict::confirmed) {
            continue;
        }
        const QString name = item.item.text.toHtmlEscaped();
        if (item.document < 0 || static_cast<std::size_t>(item.document) >= sources.documents().size()) {
            lines << text(texts::item_not_found).arg(name);
            continue;
        }
        const QString place = sources.documents()[static_cast<std::size_t>(item.document)].filename
                              + QStringLiteral(", ") + item.place;
        const QString link = QStringLiteral("%1:%2:%3:%4")
                                 .arg(item.document)
                                 .arg(item.found.begin)
                                 .arg(item.found.end)
                                 .arg(item.place)
                                 .toHtmlEscaped();
        lines << text(pages ? texts::item_not_on_cited_page : texts::item_not_at_cited_place)
                     .arg(name, QStringLiteral("<a href=\"%1\">%2</a>").arg(link, place.toHtmlEscaped()));
    }
    return lines.isEmpty() ? QString()
                           : text(texts::claim_to_check) + QStringLiteral("<br>") + lines.join(QStringLiteral("<br>"));
}

}  // namespace

void VeltarisApp::open_citation(const citations::Citation& citation, const citations::Claim* claim)
{
    const citations::Sources& sources = *citation_sources;
    if (!citation.verified || citation.document < 0
        || static_cast<std::size_t>(citation.document) >= sources.documents().size()) {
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
    update_textbox(source_view_text, sources.documents()[static_cast<std::size_t>(citation.document)].text);
    source_view_text->show_range(static_cast<int>(citation.source.begin), static_cast<int>(citation.source.end));
    std::vector<std::pair<int, int>> confirmed;
    const QString to_check = claim != nullptr ? items_to_check(sources, *claim) : QString();
    if (claim != nullptr) {
        for (const citations::ItemCheck& item : claim->items) {
            if (item.verdict == citations::ItemCheck::Verdict::confirmed && item.document == citation.document) {
                confirmed.emplace_back(static_cast<int>(item.found.begin), static_cast<int>(item.found.end));
            }
        }
    }
    source_view_text->set_marks(std::move(confirmed));
    source_view_items_lbl->setText(to_check);
    source_view_items_lbl->setVisible(!to_check.isEmpty());
}

void VeltarisApp::open_found_item(int document, citations::Range found, const QString& place)
{
    const citations::Sources& sources = *citation_sources;
    if (source_view_window == nullptr || document < 0
        || static_cast<std::size_t>(document) >= sources.documents().size()) {
        return;
    }
    const QString& filename = sources.documents()[static_cast<std::size_t>(document)].filename;
    const QString title = text(texts::source_title).arg(filename, place);
    source_view_window->setWindowTitle(title);
    source_view_window->setAccessibleName(title);
    source_view_title_lbl->setText(title);
    update_textbox(source_view_text, sources.documents()[static_cast<std::size_t>(document)].text);
    source_view_text->set_marks({{static_cast<int>(found.begin), static_cast<int>(found.end)}});
    source_view_text->show_range(static_cast<int>(found.begin), static_cast<int>(found.end));
}
