#include "config_manager/keychain_credential_store.h"

#include <future>
#include <utility>

#include <QObject>
#include <QThread>
#include <qt6keychain/keychain.h>

namespace config_manager {

namespace {

// Copy of what a finished job reports, needed because the job deletes itself. The text is filled
// for read jobs only.
struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString error_string;
    QString text;
};

// The library queues every job on one object that lives in the thread where the first job ran,
// so all jobs of the process run on one thread that lives until the process ends.
QObject* keychain_thread_context()
{
    // A static local is initialised once even when several threads arrive together. The object has
    // no parent, which moveToThread() requires.
    static QObject* const context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("credential-store"));
        auto* object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return context;
}

// Starts a job on the credential-store thread and waits for its end, at most `timeout`.
template <typename MakeJob>
std::optional<JobOutcome> run_job(QObject* context, std::chrono::milliseconds timeout, MakeJob make_job)
{
    // Shared with the queued lambda, so a job that ends after the caller gave up still has a live
    // promise to fulfil.
    auto promise = std::make_shared<std::promise<JobOutcome>>();
    auto outcome = promise->get_future();
    // Queued, so this returns at once and the wait below is what limits the caller's time.
    QMetaObject::invokeMethod(
        context,
        [context, promise, make_job]() {
            QKeychain::Job* job = make_job();
            job->setInsecureFallback(false);
            job->setAutoDelete(true);
            // With the context as receiver, the handler runs on the credential-store thread.
            QObject::connect(job, &QKeychain::Job::finished, context, [promise](QKeychain::Job* finished) {
                JobOutcome result{finished->error(), finished->errorString(), {}};
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished)) {
                    result.text = read->textData();
                }
                promise->set_value(std::move(result));
            });
            job->start();
        },
        Qt::QueuedConnection);
    if (outcome.wait_for(timeout) != std::future_status::ready) {
        return std::nullopt;
    }
    return outcome.get();
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, QString entry, std::chrono::milliseconds timeout)
    : service_(std::move(service)),
      entry_(std::move(entry)),
      timeout_(timeout)
{}

std::optional<std::string> KeychainCredentialStore::read_key()
{
    const auto outcome = run_job(keychain_thread_context(), timeout_, [this]() {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(entry_);
        return job;
    });
    // A timeout, an absent entry and a store error look the same to the caller.
    if (!outcome || outcome->error != QKeychain::NoError) {
        return std::nullopt;
    }
    return outcome->text.toStdString();
}

std::optional<std::string> KeychainCredentialStore::write_key(const std::string& key)
{
    const QString text = QString::fromStdString(key);
    // The return type is spelled out because the branches create different job classes.
    const auto outcome = run_job(keychain_thread_context(), timeout_, [this, text]() -> QKeychain::Job* {
        if (text.isEmpty()) {
            auto* job = new QKeychain::DeletePasswordJob(service_);
            job->setKey(entry_);
            return job;
        }
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(entry_);
        job->setTextData(text);
        return job;
    });
    if (!outcome) {
        // Whole seconds, cut off: a timeout of 1500 ms is reported as 1 s.
        return "credential store: no answer within " + std::to_string(timeout_.count() / 1000) + " s";
    }
    // Removing an entry that does not exist counts as success, since the wanted state already
    // holds.
    const bool removed_absent_entry = text.isEmpty() && outcome->error == QKeychain::EntryNotFound;
    if (outcome->error != QKeychain::NoError && !removed_absent_entry) {
        return "credential store: " + outcome->error_string.toStdString();
    }
    return std::nullopt;
}

}  // namespace config_manager
