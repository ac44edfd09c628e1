#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/frame/veltaris_app.h"
#include "app/widgets/shown_name.h"
#include "app/workspace/workspace_session.h"
#include "app/workspace/workspace_texts.h"
#include "app/workspace/workspaces_dialog.h"
#include "workspace_store/document_cache.h"
#include "workspace_store/storage_paths.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

void VeltarisApp::setup_workspace_menu()
{
    menuBar()->setAccessibleName(text(workspace_texts::menu_bar_name));
    workspace_menu = menuBar()->addMenu(text(workspace_texts::menu));
    workspace_menu->setObjectName(QStringLiteral("workspace_menu"));
    workspace_menu->setAccessibleName(text(workspace_texts::menu_name));
    const auto add = [this](const char* label, QKeySequence shortcut, void (VeltarisApp::*handler)()) {
        QAction* action = workspace_menu->addAction(text(label));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    new_workspace_action = add(workspace_texts::new_action, QKeySequence::New, &VeltarisApp::new_workspace);
    open_workspace_action = add(workspace_texts::open_action, QKeySequence::Open, &VeltarisApp::open_workspaces_dialog);
    rename_workspace_action = add(workspace_texts::rename_action, QKeySequence(Qt::Key_F2),
                                  &VeltarisApp::rename_workspace);
    workspace_menu->addSeparator();
    clear_cache_action = add(workspace_texts::clear_cache_action, QKeySequence(), &VeltarisApp::clear_document_cache);
    new_workspace_action->setObjectName(QStringLiteral("new_workspace_action"));
    open_workspace_action->setObjectName(QStringLiteral("open_workspace_action"));
    rename_workspace_action->setObjectName(QStringLiteral("rename_workspace_action"));
    clear_cache_action->setObjectName(QStringLiteral("clear_cache_action"));
}

bool VeltarisApp::workspace_switch_allowed()
{
    if (controls_locked() || documents_.processing()) {
        desktop_.show_warning(this, text(workspace_texts::busy_title), text(workspace_texts::busy_text));
        return false;
    }
    return true;
}

void VeltarisApp::new_workspace()
{
    // A change that cannot be saved stays in the window rather than being left behind.
    if (!workspace_switch_allowed() || !save_workspace_now()) {
        return;
    }
    begin_new_workspace();
}

void VeltarisApp::open_workspaces_dialog()
{
    if (!workspace_->store) {
        return;
    }
    if (workspaces_dialog == nullptr) {
        workspaces_dialog = new WorkspacesDialog(this);
        workspaces_dialog->setObjectName(QStringLiteral("workspaces_dialog"));
        workspaces_dialog->on_open = [this](std::int64_t id) {
            if (!workspace_switch_allowed()) {
                return;
            }
            workspaces_dialog->hide();
            if (id != workspace_->id) {
                if (!save_workspace_now()) {
                    return;
                }
                if (!open_workspace(id)) {
                    begin_new_workspace();
                }
            }
        };
        workspaces_dialog->on_delete = [this](std::int64_t id) { delete_workspace(id); };
    }
    // Saved first, so that the open workspace's row shows its last change.
    save_workspace_now();
    try {
        workspaces_dialog->show_rows(workspace_->store->list());
    } catch (const workspace_store::StorageError& failure) {
        desktop_.show_error(this, text(workspace_texts::dialog_title), QString::fromStdString(failure.reason()));
        return;
    }
    workspaces_dialog->open();
}

void VeltarisApp::delete_workspace(std::int64_t id)
{
    std::string name;
    try {
        for (const workspace_store::WorkspaceSummary& row : workspace_->store->list()) {
            if (row.id == id) {
                name = row.name;
            }
        }
    } catch (const workspace_store::StorageError&) {
        return;
    }
    if (!desktop_.ask_yes_no(this, text(workspace_texts::delete_title),
                             text(workspace_texts::delete_question).arg(shown_name(QString::fromStdString(name))))) {
        return;
    }
    if (id == workspace_->id && !workspace_switch_allowed()) {
        return;
    }
    // Another window's workspace stays: deleting it there would lose what that window saves next.
    const bool current = id == workspace_->id;
    if (!current && !workspace_store::WorkspaceLock::try_take(workspace_store::workspace_lock_folder(), id)) {
        desktop_.show_warning(this, text(workspace_texts::read_only_title),
                              text(workspace_texts::read_only_text).arg(shown_name(QString::fromStdString(name))));
        return;
    }
    try {
        workspace_->store->remove(id);
        if (current) {
            begin_new_workspace();
        }
        workspaces_dialog->show_rows(workspace_->store->list());
    } catch (const workspace_store::StorageError& failure) {
        desktop_.show_error(this, text(workspace_texts::delete_title), QString::fromStdString(failure.reason()));
    }
}

void VeltarisApp::rename_workspace()
{
    const auto name = desktop_.ask_text(this, text(workspace_texts::rename_title), text(workspace_texts::rename_label),
                                        QString::fromStdString(workspace_->name));
    if (!name || name->trimmed().isEmpty()) {
        return;
    }
    workspace_->name = name->trimmed().toStdString();
    update_window_title();
    if (workspace_->saving()) {
        try {
            workspace_->store->rename(workspace_->id, workspace_->name);
        } catch (const workspace_store::StorageError& failure) {
            // The next save writes the name with the rest.
            tell_save_failure(failure);
        }
    }
}

void VeltarisApp::clear_document_cache()
{
    set_status(text(workspace_texts::status_cache_clearing), true);
    clear_cache_action->setEnabled(false);
    run_in_background(
        this, background_posts_,
        [file = workspace_store::document_cache_file()]() -> QString {
            try {
                workspace_store::clear_document_cache(file);
            } catch (const std::exception& failure) {
                return QString::fromUtf8(failure.what());
            }
            return {};
        },
        [this](const QString& failure) {
            clear_cache_action->setEnabled(true);
            set_status(failure.isEmpty() ? text(workspace_texts::status_cache_cleared)
                                         : text(workspace_texts::status_cache_failed).arg(failure));
        });
}
