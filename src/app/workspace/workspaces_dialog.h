#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QDialog>

#include "workspace_store/workspace.h"

class QPushButton;
class QTreeWidget;

// The saved workspaces, newest change first, to open or delete one. It only shows and asks: the
// window does the opening and deleting through the two callbacks.
class WorkspacesDialog final : public QDialog {
public:
    explicit WorkspacesDialog(QWidget* parent);

    void show_rows(const std::vector<workspace_store::WorkspaceSummary>& rows);

    std::function<void(std::int64_t)> on_open;
    std::function<void(std::int64_t)> on_delete;

    QTreeWidget* list = nullptr;
    QPushButton* open_btn = nullptr;
    QPushButton* delete_btn = nullptr;
    QPushButton* close_btn = nullptr;

private:
    // The id of the selected row, or -1.
    std::int64_t selected() const;
    void update_buttons();
};
