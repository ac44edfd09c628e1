#include "app/workspace/workspaces_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/widgets/shown_name.h"
#include "app/workspace/workspace_texts.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

constexpr int id_role = Qt::UserRole;

}  // namespace

WorkspacesDialog::WorkspacesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(text(workspace_texts::dialog_title));
    setAccessibleName(text(workspace_texts::dialog_title));
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);

    list = new QTreeWidget(this);
    list->setAccessibleName(text(workspace_texts::list_name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({text(workspace_texts::column_name), text(workspace_texts::column_changed),
                           text(workspace_texts::column_documents)});
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    layout->addWidget(list, 1);

    auto* buttons = new QHBoxLayout;
    open_btn = new QPushButton(text(workspace_texts::open_button), this);
    delete_btn = new QPushButton(text(workspace_texts::delete_button), this);
    close_btn = new QPushButton(text(workspace_texts::close_button), this);
    open_btn->setDefault(true);
    buttons->addWidget(open_btn);
    buttons->addWidget(delete_btn);
    buttons->addStretch(1);
    buttons->addWidget(close_btn);
    layout->addLayout(buttons);

    connect(list, &QTreeWidget::itemSelectionChanged, this, &WorkspacesDialog::update_buttons);
    connect(list, &QTreeWidget::itemActivated, this, [this] {
        if (selected() >= 0 && on_open) {
            on_open(selected());
        }
    });
    connect(open_btn, &QPushButton::clicked, this, [this] {
        if (selected() >= 0 && on_open) {
            on_open(selected());
        }
    });
    connect(delete_btn, &QPushButton::clicked, this, [this] {
        if (selected() >= 0 && on_delete) {
            on_delete(selected());
        }
    });
    connect(close_btn, &QPushButton::clicked, this, &QDialog::reject);
    update_buttons();
}

void WorkspacesDialog::show_rows(const std::vector<workspace_store::WorkspaceSummary>& rows)
{
    list->clear();
    for (const workspace_store::WorkspaceSummary& row : rows) {
        const QString changed =
            QDateTime::fromSecsSinceEpoch(row.changed_at).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        auto* item = new QTreeWidgetItem(
            list, {shown_name(QString::fromStdString(row.name)), changed, QString::number(row.document_count)});
        item->setData(0, id_role, QVariant::fromValue<qlonglong>(row.id));
    }
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    update_buttons();
}

std::int64_t WorkspacesDialog::selected() const
{
    const QTreeWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? item->data(0, id_role).toLongLong() : -1;
}

void WorkspacesDialog::update_buttons()
{
    open_btn->setEnabled(selected() >= 0);
    delete_btn->setEnabled(selected() >= 0);
}
