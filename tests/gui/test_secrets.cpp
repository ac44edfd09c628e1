// The API key through a whole save, load, analyse and ask flow, with the desktop's real credential
// store (the test command's throwaway keyring): it is stored there and nowhere else, never printed,
// never shown, and sent only in the x-goog-api-key header.
//
// HOME, the XDG configuration, cache and state directories and the temporary directory point into
// one fresh directory for this process, so that everything the process writes there is scanned;
// the keyring's XDG data and runtime directories are scanned too, except the keyring files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "ai_engine/service_settings.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "config_manager/keychain_credential_store.h"
#include "document_files.h"
#include "served_window.h"
#include "shown_overviews.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

namespace fs = std::filesystem;

// Runs the application with a random API key and then searches for that key in what the run left
// behind. main() first points the process at a fresh directory, kept here, and only then creates
// the QApplication. The test saves the key in one window, loads it in a second and uses it for
// uploads, analyses and a question, while standard output and error go to files. Afterwards it
// checks the recorded requests, the collected texts and messages, and the files on disk.
fs::path scan_root;

// Gives this process a HOME, XDG directories and a temporary directory of its own, before Qt reads them.
void use_private_directories()
{
    std::string pattern = (fs::temp_directory_path() / "veltaris-secrets-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    scan_root = pattern;
    for (const auto& [variable, name] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"TMPDIR", "tmp"}}) {
        fs::create_directories(scan_root / name);
        ::setenv(variable, (scan_root / name).c_str(), 1);
    }
}

// A new key for each run, so that a match comes from this run and not from an older file. It has
// ASCII letters, digits and hyphens only, which JSON leaves unescaped and which holds_key() relies
// on.
std::string random_key()
{
    std::random_device random;
    std::string key = "VELTARIS-SECRET-";
    for (int i = 0; i < 4; ++i) {
        key += std::to_string(random());
    }
    return key;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string read_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The key's bytes as UTF-8 and as UTF-16, the two forms a Qt program could write it in.
bool holds_key(const std::string& bytes, const std::string& key)
{
    // Little-endian UTF-16 of an ASCII key is each byte followed by a zero: "VE" becomes 56 00 45
    // 00. Other characters would need a real conversion.
    std::string utf16;
    for (const char c : key) {
        utf16 += c;
        utf16 += '\0';
    }
    return bytes.find(key) != std::string::npos || bytes.find(utf16) != std::string::npos;
}

// Standard output and error go to files until restore(). Restored only by the destructor, after a
// failed check, it copies what was captured to the real streams, the failure's report included.
class CapturedOutput {
public:
    CapturedOutput(fs::path output, fs::path error) : output_(std::move(output)), error_(std::move(error))
    {
        redirect(STDOUT_FILENO, output_, saved_output_);
        redirect(STDERR_FILENO, error_, saved_error_);
    }
    ~CapturedOutput()
    {
        // A saved descriptor that is still set means restore() has not run. It must run before the
        // copying, or the text would go back into the files being read.
        if (saved_output_ >= 0) {
            restore();
            std::cout << read_bytes(output_) << std::flush;
            std::cerr << read_bytes(error_) << std::flush;
        }
    }
    // The object owns two descriptors and the state of the process's streams, so it must not be
    // copied.
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void restore()
    {
        // Makes a second call harmless, such as the destructor's after an explicit restore.
        if (saved_output_ < 0) {
            return;
        }
        // Text still buffered belongs to the capture, so it is written out while the streams point
        // to the files.
        flush();
        ::dup2(saved_output_, STDOUT_FILENO);
        ::dup2(saved_error_, STDERR_FILENO);
        ::close(saved_output_);
        ::close(saved_error_);
        // Marks the streams as restored for both the check above and the destructor.
        saved_output_ = saved_error_ = -1;
    }

private:
    static void flush()
    {
        // The C++ streams and C stdio both write to these descriptors, so both are flushed;
        // fflush(nullptr) covers all open C output streams.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }

    static void redirect(int stream, const fs::path& file, int& saved)
    {
        // Text from before the capture is sent to the real stream first. The original descriptor
        // is then duplicated, as dup2() replaces it; the extra descriptor of the file can be
        // closed because the stream keeps the file open.
        flush();
        saved = ::dup(stream);
        const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(target, stream);
        ::close(target);
    }

    fs::path output_;
    fs::path error_;
    // -1 stands for nothing saved.
    int saved_output_ = -1;
    int saved_error_ = -1;
};

// Chooses by the request's content and not from a queue, so the replies do not depend on the order
// in which requests arrive.
fake_gemini::ScriptedResponse answer_for(const fake_gemini::RecordedRequest& request)
{
    // The two overview requests ask for JSON; one object serves both.
    if (request.body.find("application/json") != std::string::npos) {
        return fake_gemini::text_answer(R"({"topic_title": "Ipertensione arteriosa", "lg_details": "Dettagli LG", )"
                                        R"("other_details": "Dettagli altri"})");
    }
    return fake_gemini::text_answer("Risposta del modello");
}

}  // namespace

class SecretsTest final : public ServedWindowTest {
    Q_OBJECT

private slots:
    void the_key_stays_in_the_credential_store()
    {
        const std::string key = random_key();
        const QString qkey = QString::fromStdString(key);
        const fs::path work = scan_root / "work";
        fs::create_directories(work);
        const ScopedWorkingDirectory working_directory(work);
        config_manager::KeychainCredentialStore store(
            QStringLiteral("Clinical Veltaris secrets test %1").arg(std::random_device()()));
        QVERIFY2(!store.write_key(""), "no credential store: run the tests through scripts/test");
        FakeService service;
        service.server.set_handler(answer_for);
        FakeDesktop desktop;
        std::vector<QString> shown;

        CapturedOutput captured(scan_root / "stdout", scan_root / "stderr");
        {
            VeltarisApp first(desktop, store);
            type_into(find_widget<QLineEdit>(first, "api_key_entry"),
                      QStringLiteral("  ") + qkey + QStringLiteral(" "));
            QTest::mouseClick(find_widget<QPushButton>(first, "save_btn"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(first, "status_label")->text(),
                                      QStringLiteral("Pronto (Configurazione salvata)"), 20'000);
        }

        VeltarisApp window(desktop, store);
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->text(), qkey);
        QCOMPARE(find_widget<QLabel>(window, "status_label")->text(),
                 QStringLiteral("Pronto (Chiave API salvata caricata)"));
        const std::string documents = work.string();
        desktop.files_to_open.push_back({QString::fromStdString(write_pdf(documents, "linee_guida.pdf", "Dose")),
                                         QString::fromStdString(write_docx(documents, "nota.docx", "Testo"))});
        QTest::mouseClick(find_widget<QPushButton>(window, "upload_btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window, "topic_title_label")->text(),
                                  QStringLiteral("Ipertensione arteriosa"), 20'000);
        desktop.files_to_open.push_back({QString::fromStdString(write_xlsx(documents, "tabella.xlsx", "Riga"))});
        QTest::mouseClick(find_widget<QPushButton>(window, "upload_other_btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shown_other_overview(window), QStringLiteral("Dettagli altri"), 20'000);
        shown.push_back(find_widget<TextPane>(window, "doc_preview_text")->text());

        QTest::mouseClick(find_widget<QPushButton>(window, "gen_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window, "status_label")->text(),
                                  QStringLiteral("Analisi trial completata."), 20'000);
        QTest::mouseClick(find_widget<QPushButton>(window, "gen_references_btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window, "status_label")->text(),
                                  QStringLiteral("Ricerca riferimenti completata."), 20'000);
        type_into(find_widget<QLineEdit>(window, "question_entry"), QStringLiteral("Quale dose?"));
        QTest::keyClick(find_widget<QLineEdit>(window, "question_entry"), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(find_widget<QLabel>(window, "status_label")->text(),
                                  QStringLiteral("Risposta Q&A generata."), 20'000);
        shown.push_back(find_widget<TextPane>(window, "trials_textbox")->text());
        shown.push_back(find_widget<TextPane>(window, "references_textbox")->text());
        shown.push_back(find_widget<TextPane>(window, "chat_history")->text());
        shown.push_back(find_widget<QLabel>(window, "topic_title_label")->text());
        captured.restore();

        QVERIFY(store.read_key() == key);
        QCOMPARE(service.server.request_count(), size_t(6));  // probe, two overviews, two analyses, question
        for (const fake_gemini::RecordedRequest& request : service.server.requests()) {
            QCOMPARE(request.header_count("x-goog-api-key"), size_t(1));
            QCOMPARE(request.header("x-goog-api-key"), key);
            QVERIFY2(request.target.find(key) == std::string::npos, request.target.c_str());
            QVERIFY(!holds_key(request.body, key));
            for (const auto& [name, value] : request.headers) {
                QVERIFY2(name == "x-goog-api-key" || value.find(key) == std::string::npos, name.c_str());
            }
        }
        for (const FakeDesktop::Message& message : desktop.messages) {
            shown.push_back(message.title + u'\n' + message.text);
        }
        for (const QString& text : shown) {
            QVERIFY2(!text.contains(qkey), qPrintable(text));
        }

        std::vector<fs::path> scanned;
        std::vector<fs::path> roots{scan_root};
        for (const char* variable : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            if (const char* directory = std::getenv(variable)) {
                roots.emplace_back(directory);
            }
        }
        for (const fs::path& root : roots) {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
                 it != fs::recursive_directory_iterator(); it.increment(error)) {
                // The keyring's own files are the credential store.
                if (it->path().filename() == "keyrings") {
                    it.disable_recursion_pending();
                    continue;
                }
                if (it->is_regular_file(error)) {
                    scanned.push_back(it->path());
                    QVERIFY2(!holds_key(read_bytes(it->path()), key), it->path().c_str());
                }
            }
        }
        for (const fs::path& written : {work / "config.json", scan_root / "stdout", scan_root / "stderr"}) {
            QVERIFY2(std::find(scanned.begin(), scanned.end(), written) != scanned.end(), written.c_str());
        }
        QVERIFY(read_bytes(work / "config.json").find("gemini-2.5-flash") != std::string::npos);

        QVERIFY(!store.write_key(""));
    }
};

// Written out instead of using QTEST_MAIN, because the environment has to change before
// QApplication is constructed.
int main(int argc, char** argv)
{
    use_private_directories();
    int status = 0;
    {
        // The inner block destroys the test and the application before their directory is removed.
        QApplication application(argc, argv);
        SecretsTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    // A failed removal does not change the test's result.
    std::error_code ignored;
    fs::remove_all(scan_root, ignored);
    return status;
}

#include "test_secrets.moc"
