/*
 * Provides the texts and version-check commands. texts runs the start-up without windows,
 * optionally with a language named on the command line, and warns when that language was not the
 * one loaded. It then writes the whole catalogue as language-file lines in one write.
 * version-check reads an optional server, queries it over HTTP through the curl-based getter, and
 * prints newer with the download page or none. It exits 0 after any query, answered or not.
 */
#include "Cli.h"
#include "CliStartup.h"
#include "platform/CurlHttpGet.h"
#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/LanguageFile.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"
#include "core/util/TextEscape.h"

#include <QDir>

namespace {

// The catalogue printed must not pass for the language asked for when it is
// not: say which texts stand in and why.
void report_language_used(CliEnv& env, const CommonState& state, const QString& asked, const QString& languageError)
{
    const QString english = join_path(state.LanguageDir, QStringLiteral("English.lng"));
    // Nothing is reported when the language asked for is the one loaded and its file was read
    // without error.
    if (state.LanguageName == asked && languageError.isEmpty()) return;
    QString why;
    // The name was taken but an error came back, so the file was there and failed to read.
    if (state.LanguageName == asked) {
        why = QStringLiteral("its file could not be read");
    } else if (is_entry_name(asked)) {
        why = QStringLiteral("there is no file \"%1\"")
                  .arg(QDir::toNativeSeparators(join_path(state.LanguageDir, asked + QStringLiteral(".lng"))));
    } else {
        why = QStringLiteral("it is no plain file name");
    }
    // A file that could not be read left the built-in texts in place.
    const QString used = languageError.isEmpty() && file_exists(english)
                             ? QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(english))
                             : QStringLiteral("the built-in English texts");
    // The name asked for is escaped, since it comes from the command line and may hold line
    // breaks.
    env.io.fail(QStringLiteral("warning: language \"%1\" not used (%2); %3 used instead")
                    .arg(escape_line(asked), why, used));
}

int run_texts(CliEnv& env, QStringList args, const CliCommand& self)
{
    std::optional<QString> language;
    bool bom = false;
    // Options may come in any order and may repeat; the last --language given wins.
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--language") {
            if (args.isEmpty()) return usage_error(env.io, self, QStringLiteral("--language needs a name"));
            language = args.takeFirst();
        } else if (a.startsWith(u"--language=")) {
            // 11 is the length of "--language=", so an empty value after '=' gives an empty
            // language name rather than a usage error.
            language = a.mid(11);
        } else if (a == u"--bom") {
            bom = true;
        } else {
            return usage_error(env.io, self, QStringLiteral("unexpected argument %1").arg(a));
        }
    }
    CommonState state;
    TextCatalogue catalogue;
    const QString languageError = start_headless_for_cli(env, state, catalogue, language);
    // Reported only when a language was asked for; a failed language from the settings was already
    // warned about during start-up.
    if (language) report_language_used(env, state, *language, languageError);
    QByteArray text;
    // With --bom, the byte-order mark goes before the first line.
    if (bom) text += "\xEF\xBB\xBF";
    // Every entry is written, empty ones included, so line i holds entry i; the whole text goes
    // out in one writeOut call.
    for (int i = 0; i < catalogue.count(); ++i) text += lang_line_for(i, catalogue[i]).toUtf8() + '\n';
    env.io.writeOut(text);
    return kExitOk;
}

int run_version_check(CliEnv& env, QStringList args, const CliCommand& self)
{
    // The default server is used unless --server is given; each --server replaces the one before.
    QString server = web_server_address();
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        QString url;
        if (a == u"--server") {
            if (args.isEmpty()) return usage_error(env.io, self, QStringLiteral("--server needs a URL"));
            url = args.takeFirst();
        } else if (a.startsWith(u"--server=")) {
            // 9 is the length of "--server=".
            url = a.mid(9);
        } else {
            return usage_error(env.io, self, QStringLiteral("unexpected argument %1").arg(a));
        }
        QString problem;
        // The URL is reduced to the server part. One that cannot be taken is a usage error, before
        // any request is made.
        const std::optional<QString> named = version_server_of(url, &problem);
        if (!named) return usage_error(env.io, self, problem);
        server = *named;
    }
    CurlHttpGet http;
    const VersionCheckResult result = query_version(http, server);
    // Standard output stays "none" for scripts; the reason goes to the person.
    if (!result.failure.isEmpty()) {
        // The reason goes to standard error, while standard output still reports none below.
        env.io.fail(QStringLiteral("warning: no answer from %1: %2")
                       .arg(version_query_address(server), result.failure));
    }
    if (result.newer) {
        env.io.out(QStringLiteral("newer"));
        env.io.out(download_page_address());
    } else {
        env.io.out(QStringLiteral("none"));
    }
    return kExitOk;
}

} // namespace

void add_texts_commands(std::vector<CliCommand>& commands)
{
    CliCommand texts;
    texts.name = QStringLiteral("texts");
    texts.synopsis = QStringLiteral("texts [--language NAME] [--bom]");
    texts.help = QStringLiteral(
        "Loads the text catalogue as the tool does at start-up (the language of Cantavo.xml,\n"
        "or NAME with --language) and prints all 1200 entries in index order, one line each:\n"
        "  STR<index> = \u00B6<text>\u00B6\n"
        "The output is UTF-8 with LF line ends and is itself a language file that gives the\n"
        "same catalogue. --bom starts it with a UTF-8 byte-order mark, so the file reads\n"
        "the same on a system of any code page. A language asked for with --language\n"
        "that has no file, or whose file cannot be read, is named on standard error\n"
        "with the texts used instead (English.lng, or the built-in English texts).");
    texts.run = [self = texts](CliEnv& env, const QStringList& args) { return run_texts(env, args, self); };
    commands.push_back(texts);

    CliCommand versionCheck;
    versionCheck.name = QStringLiteral("version-check");
    versionCheck.synopsis = QStringLiteral("version-check [--server URL]");
    versionCheck.help = QStringLiteral(
        "Asks the maker's web server whether a newer version than %1 exists, exactly as the\n"
        "options window and the main window's timer do (HTTP/1.0 GET of\n"
        "/home/download/GetversionSW.asp?nomesw=CS48213, 15 s at most, no proxy).\n"
        "Prints \"newer\" and the download page on a second line, or \"none\". A query that\n"
        "fails counts as no newer version: \"none\", with the reason on standard error.\n"
        "The exit code is 0 either way. The settings (internet allowed or not) are not\n"
        "looked at: the command is itself the request to ask.\n"
        "--server URL  ask this server instead of the maker's (%2).\n"
        "              Only scheme, host and port are taken (http or https),\n"
        "              e.g. http://127.0.0.1:8080. The download page printed stays\n"
        "              the maker's.")
                           .arg(kSoftwareVersion, web_server_address());
    versionCheck.run = [self = versionCheck](CliEnv& env, const QStringList& args) {
        return run_version_check(env, args, self);
    };
    commands.push_back(versionCheck);
}
